#include "view/header_panel.h"

#include <algorithm>
#include <string_view>

#include "formats/qwk_header.h"
#include "formats/text.h"
#include "formats/written_zone.h"
#include "platform/cell_grid.h"
#include "state/app_state.h"
#include "view/renderers.h"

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

struct Value {
    std::string text;
    bool utf8 = false;
};

// A field as the panel shows it: its long text while the field is still the
// copy it was resolved from and the long text says more than the copy.
Value FieldValue(const ShownField& shown, const std::string& resolvedFrom, const std::string& field) {
    if (field == resolvedFrom && (shown.utf8 || shown.text != TrailingBlanksTrimmed(field)))
        return {shown.text, shown.utf8};
    return {AsStored(field), false};
}

int Cells(const Value& value) { return render_detail::Cells(value.text, value.utf8); }

// The room the left column's values take up to the right-hand labels in
// the described layout: 25 cells, and a gap.
constexpr int kLeftValueCells = 25;

int Cells(const std::string& text) { return static_cast<int>(text.size()); }

// Cuts a long value to cells, its last cell an ellipsis ("..." in CP437,
// which has no ellipsis character).
void FitTo(Value& value, int cells) {
    if (Cells(value) <= cells || cells <= 0) return;
    if (!value.utf8) {
        value.text.resize(static_cast<size_t>(std::max(0, cells - 3)));
        value.text += "...";
        return;
    }
    value.text = std::string(render_detail::FirstCells(value.text, cells - 1, true)) + "\u2026";
}

}  // namespace

HeaderPanel HeaderPanelFor(const AppState& state, int clientWidth) {
    HeaderPanel panel;
    panel.rect = {0, 0, clientWidth - kHeaderPanelMargin, kHeaderPanelBottom};
    auto add = [&panel](int x, int y, std::string text, Rgb color, bool utf8 = false) {
        panel.texts.push_back({x, y, std::move(text), color, utf8});
    };
    const HeaderFields& h = state.settings.header;
    const bool values = state.totalCount > 0 && state.messageOnShow;
    const ShownHeader& shown = state.shownHeader;
    Value to, from, subj;
    int shift = 0;
    std::string number, conference, ref, status;
    if (values) {
        to = FieldValue(shown.to, state.shownToCopy, h.to);
        from = FieldValue(shown.from, state.shownFromCopy, h.from);
        subj = FieldValue(shown.subject, state.shownSubjCopy, h.subj);
        number = NumberText(state);
        conference = AsStored(state.conferenceName);
        // The number of the message answered, as the threads found it.
        ref = h.ref == state.shownRefCopy && !state.answeredNumber.empty() ? state.answeredNumber : AsStored(h.ref);
        status = StatusWords(h.status.empty() ? ' ' : h.status[0]);
        // Long texts push the right-hand column over as far as the panel
        // leaves it room; what still does not fit ends in an ellipsis.
        const int rightCells = std::max({Cells(number), Cells(conference), Cells(ref), Cells(status)});
        const int room = std::max(0, (panel.rect.right - kRightValueColumn) / kCellWidth - rightCells);
        shift = std::clamp(std::max({Cells(to), Cells(from), Cells(subj)}) - kLeftValueCells, 0, room);
        for (Value* value : {&to, &from, &subj}) FitTo(*value, kLeftValueCells + shift);
        shift *= kCellWidth;
    }
    add(kLabelColumn, kRows[0], "Date", kHeaderLabel);
    add(kLabelColumn, kRows[1], "To", kHeaderLabel);
    add(kLabelColumn, kRows[2], "From", kHeaderLabel);
    add(kLabelColumn, kRows[3], "Subj", kHeaderLabel);
    const int rightLabel = kRightLabelColumn + shift, rightValue = kRightValueColumn + shift;
    add(rightLabel, kRows[0], "Num", kHeaderLabel);
    add(rightLabel, kRows[1], "Conf", kHeaderLabel);
    add(rightLabel, kRows[2], "Ref", kHeaderLabel);
    add(rightLabel, kRows[3], "Status", kHeaderLabel);
    if (!values) return panel;

    add(kValueColumn, kRows[0], AsStored(h.date), kHeaderValue);
    std::string time = AsStored(h.time);
    const std::optional<int>& zone = state.extras.zoneMinutes;
    if (zone && h.time == state.shownTimeCopy) time += " " + ZoneText(*zone);
    add(kTimeColumn, kRows[0], std::move(time), kHeaderValue);
    add(kValueColumn, kRows[1], std::move(to.text), kHeaderValue, to.utf8);
    add(kValueColumn, kRows[2], std::move(from.text), kHeaderSender, from.utf8);
    add(kValueColumn, kRows[3], std::move(subj.text), kHeaderValue, subj.utf8);
    add(rightValue, kRows[0], std::move(number), kHeaderValue);
    add(rightValue, kRows[1], std::move(conference), kHeaderValue);
    add(rightValue, kRows[2], std::move(ref), kHeaderValue);
    add(rightValue, kRows[3], std::move(status), kHeaderValue);
    return panel;
}

HeaderClick HeaderClickAt(PointerButton button, int y) {
    if (button == PointerButton::kOther) return HeaderClick::kNone;
    if (y >= kFirstBodyRow) return HeaderClick::kToggleLineMark;
    return button == PointerButton::kLeft ? HeaderClick::kShowEditBox : HeaderClick::kShowColorText;
}

}  // namespace lp
