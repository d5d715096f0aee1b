#pragma once
// The commands on the text of the edit box as a whole: Import Ascii, Export
// Ascii and Print Buffer of the File menu, and Cut, Copy, Paste and Select
// All of the Edit menu (Undo has none and stays grayed).

namespace lp {

class CommandTable;
struct CommandContext;

void RegisterTextCommands(CommandTable& commands, const CommandContext& context);

}  // namespace lp
