#include "view/message_details.h"

#include <string_view>

#include "formats/cp437.h"
#include "formats/long_fields.h"
#include "platform/ui.h"
#include "state/app_state.h"
#include "view/view_dialogs.h"

namespace lp {

namespace {

// One byte as its PC glyph (a control byte too, so a value stays on its one
// line and shows every byte it holds), a zero byte as a blank.
void AppendGlyph(std::string& out, char byte) {
    if (byte == '\0') {
        out += ' ';
    } else {
        out += Cp437ToUtf8({&byte, 1});
    }
}

bool IsControl(char byte) {
    const auto b = static_cast<unsigned char>(byte);
    return b < 0x20 || b == 0x7F;
}

// Message bytes as the UTF-8 text the dialog shows: CP437 through the
// table; UTF-8 as it is, each part that is not well formed as U+FFFD and
// each control byte as its glyph (no byte of a longer character is one).
std::string Shown(std::string_view bytes, Charset charset) {
    std::string out;
    out.reserve(bytes.size());
    if (charset != Charset::kUtf8) {
        for (char byte : bytes) AppendGlyph(out, byte);
        return out;
    }
    for (char byte : WithReplacementCharacters(bytes)) {
        if (IsControl(byte)) {
            AppendGlyph(out, byte);
        } else {
            out += byte;
        }
    }
    return out;
}

std::string Line(std::string_view key, std::string_view value, Charset charset) {
    std::string line = Shown(key, charset) + ":";
    if (!value.empty()) line += " " + Shown(value, charset);
    return line;
}

}  // namespace

MessageDetails MakeMessageDetails(const AppState& state) {
    MessageDetails details;
    std::vector<std::string>& lines = details.lines;
    const bool hasSection = !state.extras.headerKeys.empty();
    const bool hasTopLines = !state.extras.top.lines.empty();
    if (!hasSection && !hasTopLines) {
        lines.emplace_back("This message carries no HEADERS.DAT section and no top lines.");
        return details;
    }
    if (hasSection) {
        lines.emplace_back("HEADERS.DAT section:");
        for (const auto& [key, value] : state.extras.headerKeys) lines.push_back(Line(key, value, state.extras.charset));
    } else {
        lines.emplace_back("This message carries no HEADERS.DAT section.");
    }
    lines.emplace_back();
    if (hasTopLines) {
        lines.emplace_back("Top lines of the body:");
        for (const TopLine& top : state.extras.top.lines) lines.push_back(Line(top.keyword, top.value, state.extras.charset));
    } else {
        lines.emplace_back("This message carries no top lines.");
    }
    return details;
}

void ShowMessageDetails(const AppState& state, Ui& ui, ViewDialogs& dialogs) {
    if (!state.messageOnShow) {
        ui.MessageBox("\r\nNo message to show details of.", kCaption, kBoxInformation);
        return;
    }
    dialogs.RunMessageDetails(MakeMessageDetails(state));
}

}  // namespace lp
