#pragma once
// Writing the message files that share the packet's block layout: message
// databases ("folders") in the program directory and the outbox file in
// OUTBOX. Each file opens with a 128-byte name block; then messages of a
// header block and body blocks, the body's lines ended by byte 227 (by LF
// in a reply written in UTF-8).

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

#include "formats/long_fields.h"

namespace lp {

struct AppState;
class EditBox;
class Sound;
class Ui;

// The 128-byte name block of text: cut to 128 bytes, padded with blanks.
std::string NameBlock(std::string_view text);

// Creates (or replaces) the file at path with a name block of text, written
// whole or not at all. False after telling the user it failed.
[[nodiscard]] bool CreateDatabaseFile(const std::string& path, std::string_view nameText, Ui& ui);

// The body AppendMessage writes for the text of edit: every line, each
// ended by byte 227, blanks up to the next multiple of 128. A byte 227 inside
// a line (CP437 pi) is written as '*': it would end the line there.
std::string MessageBody(const EditBox& edit);
// The body of a reply written in UTF-8, as today's systems take one marked
// UTF-8: every line as UTF-8 (LineTextUtf8), each ended by LF, blanks up to
// the next multiple of 128. Byte 227 is no line end there (it begins
// characters); an LF inside a line is written as '*'.
std::string MessageBodyUtf8(const EditBox& edit);
// NumBlocks of a body of that many bytes before the padding.
int NumBlocksFor(int64_t bodyBytes);

// Appends one header (from state's HeaderFields copies, currentConference
// and now, as the outbox wants them) and the body of edit to the existing
// file at path, MessageBody, or MessageBodyUtf8 for body kUtf8; on success
// the num, date, time, blocks and netTag copies hold what was written.
// keepNumDateTime: a message copied into a database keeps its own number,
// date and time. A body of more than 32,767 blocks is refused. A failed
// write leaves the file as it was (cut back to its old length) and tells
// the user; returns false then.
[[nodiscard]] bool AppendMessage(AppState& state, const EditBox& edit, const std::string& path, const std::tm& now,
                                 bool keepNumDateTime, Ui& ui, Charset body = Charset::kCp437);

// Tells the user (after sound event 0) when the file's size is not a whole
// number of blocks. Without a Sound, nothing plays.
void CheckFileSize(const std::string& path, Ui& ui, Sound& sound);
void CheckFileSize(const std::string& path, Ui& ui);

// The reply into OUTBOX/msgFileName (made with the bbsId name block when
// missing), its body in the charset body. Refused with a message while no
// packet has ever been read.
[[nodiscard]] bool AppendToOutbox(AppState& state, const EditBox& edit, const std::tm& now, Ui& ui, Sound& sound,
                                  Charset body = Charset::kCp437);
[[nodiscard]] bool AppendToOutbox(AppState& state, const EditBox& edit, const std::tm& now, Ui& ui);
// The message on show into the database file fileName of the program
// directory (made with fileName as its name block when missing), with its
// own number, date and time.
[[nodiscard]] bool AppendToDatabase(AppState& state, const EditBox& edit, const std::string& fileName, const std::tm& now,
                      Ui& ui, Sound& sound);
[[nodiscard]] bool AppendToDatabase(AppState& state, const EditBox& edit, const std::string& fileName, const std::tm& now,
                      Ui& ui);

// Removes the message on show (currentPosition of the current ViewMode's
// list) from the current source's file, through a temporary of ours beside it, keeping the old
// file as a .bak copy; the new file takes the old one's place in one step.
// Blocks that hold no plausible header are dropped, each with a box (and
// sound event 0). False when nothing was removed: no such file (silently),
// the message no longer in it, or a failed read or write (told to the user,
// the file left as it was).
bool DeleteMessage(AppState& state, Ui& ui, Sound& sound);
bool DeleteMessage(AppState& state, Ui& ui);

// Button 506: sound event 10, the question, DeleteMessage, then reload (the
// caller's: load the source again and show the message at currentPosition),
// which runs whenever the user said Yes, also when nothing was removed.
void DeleteShownMessage(AppState& state, Ui& ui, Sound& sound, const std::function<void()>& reload);

// Writes the database newName: its name block, then every message of the
// database file of oldName, in one step. False when oldName has no file
// (silently), and after telling the user why it stopped: a damaged header in
// the old file, the new name's file belonging to another database, a failed
// write. The new file is then not touched; the old one never is.
[[nodiscard]] bool CopyDatabase(const AppState& state, std::string_view oldName, std::string_view newName, Ui& ui);

}  // namespace lp
