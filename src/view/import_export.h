#pragma once
// Text files into and out of the edit box: File menu's Import Ascii and
// Export Ascii, and the two routines under them. Lines go in and come out
// whole, however long; a failure names the file and the reason and leaves
// the box as it was.

#include <string>
#include <string_view>

#include "platform/result.h"

namespace lp {

struct AppState;
class EditBox;
struct Reading;

// Inserts the lines of the text file at path at the caret, each followed by
// CR LF, with the typing rules kept out. CR LF, LF and CR end a line, a
// Ctrl-Z ends the text, an empty file is one empty line. The bytes stay as
// they are, except that a file which is valid UTF-8 and holds bytes of 0x80
// or above (a text made on Linux) comes in through the CP437 table, a
// character the table lacks as '?'.
Result ImportFile(AppState& state, EditBox& edit, const std::string& path);

// Writes every line of the box, each followed by CR LF, to path (replacing
// a file there by safe replace). The CP437 bytes go out unchanged.
Result ExportFile(const EditBox& edit, const std::string& path);

// The pattern the next import or export dialog offers after the user chose
// path: "*" and the extension of its base name from the last "." on, kept
// to 5 bytes (its lp.cfg field holds 6); current when the name has no ".".
std::string NextImportPattern(std::string_view path, std::string_view current);

// Menu commands 102 and 103: the file dialogs on the import pattern, in the
// program directory.
void ImportAscii(Reading& r);
void ExportAscii(Reading& r);

}  // namespace lp
