#pragma once
// The commands of the program itself: File "Exit".

namespace lp {

class CommandTable;
struct CommandContext;

void RegisterShellCommands(CommandTable& commands, const CommandContext& context);

// Every subsystem's commands, as the main window has them; the menu table's
// test registers the same to check that each is reached. A new subsystem
// adds its registrar here.
void RegisterProgramCommands(CommandTable& commands, const CommandContext& context);

}  // namespace lp
