#include "view/header_panel.h"

#include <string_view>

#include "formats/qwk_header.h"
#include "formats/text.h"
#include "state/app_state.h"

namespace lp {

namespace {

constexpr int kLabelColumn = 10, kValueColumn = 75, kTimeColumn = 150;
constexpr int kRightLabelColumn = 300, kRightValueColumn = 365;
// Four rows 13 pixels apart, so the 12-pixel cells keep a blank row between them.
constexpr int kRows[] = {4, 17, 30, 43};
// The panel's pixels end at row 58; the main window's rows below it belong to the body.
constexpr int kFirstBodyRow = kHeaderPanelBottom + 1;

// A field ends at its terminator; everything before it shows, trailing
// blanks included.
std::string AsStored(const std::string& field) {
    return field.substr(0, std::string_view(field).find('\0'));
}

int32_t CountOfMode(const AppState& state) {
    switch (state.viewMode) {
        case ViewMode::kPersonal: return state.personalCount;
        case ViewMode::kAll: return state.allCount;
        default: return state.totalCount;
    }
}

// num keeps its seven characters, so the position lines up after it. The
// twit filter's messages are not in any list, so they are told apart.
std::string NumberText(const AppState& state) {
    std::string text = AsStored(state.settings.header.num) + DecimalText(state.settings.currentPosition) + " of " +
                       DecimalText(CountOfMode(state));
    if (state.hiddenCount > 0) text += " (" + DecimalText(state.hiddenCount) + " hidden)";
    return text;
}

}  // namespace

HeaderPanel HeaderPanelFor(const AppState& state, int clientWidth) {
    HeaderPanel panel;
    panel.rect = {0, 0, clientWidth - kHeaderPanelMargin, kHeaderPanelBottom};
    auto add = [&panel](int x, int y, std::string text, Rgb color) {
        panel.texts.push_back({x, y, std::move(text), color});
    };
    add(kLabelColumn, kRows[0], "Date", kHeaderLabel);
    add(kLabelColumn, kRows[1], "To", kHeaderLabel);
    add(kLabelColumn, kRows[2], "From", kHeaderLabel);
    add(kLabelColumn, kRows[3], "Subj", kHeaderLabel);
    add(kRightLabelColumn, kRows[0], "Num", kHeaderLabel);
    add(kRightLabelColumn, kRows[1], "Conf", kHeaderLabel);
    add(kRightLabelColumn, kRows[2], "Ref", kHeaderLabel);
    add(kRightLabelColumn, kRows[3], "Status", kHeaderLabel);
    if (state.totalCount <= 0 || !state.messageOnShow) return panel;

    const HeaderFields& h = state.settings.header;
    add(kValueColumn, kRows[0], AsStored(h.date), kHeaderValue);
    add(kTimeColumn, kRows[0], AsStored(h.time), kHeaderValue);
    add(kValueColumn, kRows[1], AsStored(h.to), kHeaderValue);
    add(kValueColumn, kRows[2], AsStored(h.from), kHeaderSender);
    add(kValueColumn, kRows[3], AsStored(h.subj), kHeaderValue);
    add(kRightValueColumn, kRows[0], NumberText(state), kHeaderValue);
    add(kRightValueColumn, kRows[1], AsStored(state.conferenceName), kHeaderValue);
    add(kRightValueColumn, kRows[2], AsStored(h.ref), kHeaderValue);
    add(kRightValueColumn, kRows[3], StatusWords(h.status.empty() ? ' ' : h.status[0]), kHeaderValue);
    return panel;
}

HeaderClick HeaderClickAt(PointerButton button, int y) {
    if (button == PointerButton::kOther) return HeaderClick::kNone;
    if (y >= kFirstBodyRow) return HeaderClick::kToggleLineMark;
    return button == PointerButton::kLeft ? HeaderClick::kShowEditBox : HeaderClick::kShowColorText;
}

}  // namespace lp
