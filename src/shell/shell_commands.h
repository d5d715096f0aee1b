#pragma once
// The commands of the program itself: File "Exit".

namespace lp {

class CommandTable;
struct CommandContext;

void RegisterShellCommands(CommandTable& commands, const CommandContext& context);

}  // namespace lp
