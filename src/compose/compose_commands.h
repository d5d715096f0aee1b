#pragma once
// The commands of writing: New, Reply and Send.

namespace lp {

class CommandTable;
struct CommandContext;

void RegisterComposeCommands(CommandTable& commands, const CommandContext& context);

}  // namespace lp
