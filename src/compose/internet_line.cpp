#include "compose/internet_line.h"

#include <optional>

#include "compose/compose_dialogs.h"
#include "platform/edit_box.h"
#include "state/app_state.h"

namespace lp {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kToPrefix = "@TO: ";

// Everything after a line break would land on a line of its own.
std::string OneLineAddress(const std::string& text) {
    std::string address = text.substr(0, kInternetAddressLimit);
    for (char& c : address)
        if (c == '\r' || c == '\n') c = ' ';
    return address;
}

}  // namespace

InternetRows InternetStartRows() {
    return {{
        {"", true},
        {"subj", true},
        {"group", true},
        {"ref", false},
        {"fol", false},
        {"sum", false},
        {"key", false},
        {"dist", false},
    }};
}

const std::vector<std::string>& InternetHelpLines() {
    static const std::vector<std::string> lines = {
        "If the system you call supports interenet and internet type addresses,",
        "check off and fill out the fields you wish placed at top of message.",
        "",
        "Click on OK to save and place checked fields at top of message,",
        "or click Cancel to abort saving and placing.",
    };
    return lines;
}

std::string InternetHeaderText(const InternetRows& rows) {
    std::string text;
    const InternetRow& to = rows[kInternetToRow];
    if (to.checked) {
        text += kToPrefix;
        text += OneLineAddress(to.text);
        text += kCrLf;
    }
    text += kCrLf;
    return text;
}

void PlaceInternetHeader(AppState& state, EditBox& edit, ComposeDialogs& dialogs) {
    std::optional<InternetRows> rows = dialogs.RunInternet(InternetStartRows());
    if (!rows) return;
    // Put in at once, under the program's own name: the typing rules would
    // otherwise indent or wrap the line the caret ends on.
    SystemInsertion insertion(state);
    edit.SetSelection(0, 0);
    edit.ReplaceSelection(InternetHeaderText(*rows));
}

}  // namespace lp
