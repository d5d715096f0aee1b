#pragma once
// The Run menu: the desktop's accessories, the user's terminal program and
// the user's editor on the text of the edit box. Every program starts in the
// program directory, without a shell, and runs on its own: "failed" means it
// could not be found or started, never how it ended.

#include <string>
#include <string_view>

#include "platform/program_aliases.h"

namespace lp {

struct AppState;
class CommandTable;
struct CommandContext;
class EditBox;
class Processes;
struct Reading;
class Ui;

// The exchange file of the user editor, in the program directory.
inline constexpr const char* kUserEditFile = "useredit.txt";

// Menu commands 801 to 807: the accessory, or its failure message.
void RunAccessory(int command, const AppState& state, Ui& ui, Processes& processes, const ProgramLookup& lookup);
// Menu command 810: the terminal command line of the paths setup.
void RunUserTelecom(const AppState& state, Ui& ui, Processes& processes, const ProgramLookup& lookup);

// The text of the box as the editor gets it: every line whole with CR LF,
// in UTF-8 (CP437 through the table; a tab stays a tab).
std::string UserEditText(const EditBox& edit);
// The box's text from what the editor left: UTF-8 when the bytes are valid
// UTF-8 (a character outside CP437 becomes "?"), else CP437 bytes; CR LF,
// LF or CR end a line, a Ctrl-Z the text, and the last line break closes
// the last line, so an unchanged file gives back exactly the text written.
std::string TextFromUserEdit(std::string_view bytes);

// Menu command 811: writes useredit.txt, starts the editor command line,
// waits for the user's OK and puts the edited text into the box. The text
// is replaced only when the file was written, the editor started and the
// file read back; otherwise a message says why and the text stays.
void RunUserEditor(Reading& r, Processes& processes, const ProgramLookup& lookup);

void RegisterRunCommands(CommandTable& commands, const CommandContext& context);

}  // namespace lp
