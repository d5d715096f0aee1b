#pragma once
// The packet's own text files in the message view: the welcome, news,
// new-files and goodbye screens and the bulletins, read from WORK in place of
// a message. The header panel and the navigation stay with the message last
// shown, so Next goes on from there.

#include <optional>
#include <string>
#include <string_view>

namespace lp {

struct AppState;
struct Reading;
class ViewDialogs;

// The first file in WORK whose name matches pattern (without regard to
// case, in name order), as a path; nothing when none does.
std::optional<std::string> FindWorkFile(const AppState& state, std::string_view pattern);

// Puts the text file at path into the edit box, line by line (each cut to
// 255 characters, a Ctrl-Z ending the text, a zero byte shown as a blank),
// from its first line, and draws it when draw is set. A file that cannot be
// read is named in a message and leaves the view as it was; false then.
bool ShowTextFile(Reading& r, const std::string& path, bool draw);

// Menu commands 252, 257, 254 and 255. Welcome and Goodbye without a file do
// nothing at all; News and New Files say that there is none.
void ShowWelcome(Reading& r);
void ShowNews(Reading& r);
void ShowNewFiles(Reading& r);
void ShowGoodbye(Reading& r);
// Menu command 253: BULLETINS, then the chosen bulletin.
void ShowBulletin(Reading& r, ViewDialogs& dialogs);

}  // namespace lp
