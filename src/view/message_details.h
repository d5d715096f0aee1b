#pragma once
// View "Message &Details..." (Ctrl+D): everything the message on show
// carries beside its text, so no part of the packet stays hidden: its
// HEADERS.DAT section, key by key as written, and the top lines its body
// began with, which the view leaves out.

#include <string>
#include <vector>

namespace lp {

struct AppState;
class Ui;
class ViewDialogs;

// What DETAILS shows: whole lines of UTF-8 text, none cut, whatever the
// message's charset.
struct MessageDetails {
    std::vector<std::string> lines;
};

// The details of the message on show: a heading and one "Key: value" line
// per HEADERS.DAT key in file order, then a heading and one
// "Keyword: value" line per top line in body order. A part the message
// lacks is said in one line, both at once in one line too.
MessageDetails MakeMessageDetails(const AppState& state);

// Menu command 261: DETAILS, or a box saying there is no message on show.
void ShowMessageDetails(const AppState& state, Ui& ui, ViewDialogs& dialogs);

}  // namespace lp
