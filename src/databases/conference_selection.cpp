#include "databases/conference_selection.h"

#include <optional>

#include "formats/text.h"
#include "platform/ui.h"
#include "state/app_state.h"

namespace lp {

namespace {

// A moved entry keeps this many characters, and a group name shows as many
// in the questions about it.
constexpr size_t kMovedLength = 14;
constexpr int kGroupNameLength = 20, kNewGroupNameLength = 50, kRangeLength = 20;
constexpr int kHighestConference = 65535;

std::string Cut(std::string_view text, size_t length) { return std::string(text.substr(0, length)); }

std::string Selected(const StringList& list) {
    std::string text;
    list.GetSelString(text, 255);
    return text;
}

// A conference number standing alone: digits only.
std::optional<int> Number(std::string_view text) {
    if (text.empty() || text.size() > 5) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    const int n = ParseInt(text).value;
    if (n > kHighestConference) return std::nullopt;
    return n;
}

// The conference number an entry ("name - number") ends with.
std::optional<int> EntryNumber(std::string_view entry) {
    const size_t dash = entry.rfind(" - ");
    if (dash == std::string_view::npos) return std::nullopt;
    return Number(BlanksTrimmed(entry.substr(dash + 3)));
}

}  // namespace

const std::vector<std::string>& ConferenceSelectionHelpLines() {
    static const std::vector<std::string> lines = {
        "With this dialog you can select and deselect conferences offline!",
        "Right now this only works if you are using the Cam-Mail door.",
        "Select which conferences you want to add or drop and Larkpost will",
        "generate add or drop messages for you, and put them in the OUTBOX.",
        "You can also optionally define networks (or groups) of conferences.",
    };
    return lines;
}

ConferenceRanges ParseConferenceRanges(std::string_view text) {
    ConferenceRanges result;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == ',')) ++at;
        size_t end = at;
        while (end < text.size() && text[end] != ' ' && text[end] != ',') ++end;
        if (end == at) break;
        const std::string_view part = text.substr(at, end - at);
        const size_t dash = part.find('-');
        std::optional<int> low = Number(part.substr(0, dash));
        std::optional<int> high = dash == std::string_view::npos ? low : Number(part.substr(dash + 1));
        if (!low || !high || *low > *high) return {{}, std::string(part)};
        result.ranges.emplace_back(*low, *high);
        at = end;
    }
    return result;
}

void ConferenceSelection::SetUp() {
    groups_.Clear();
    unselected_.Clear();
    selected_.Clear();
    groups_.Add("All");
    for (int i = 0; i < state_.ConferenceNames.Count(); ++i) unselected_.Add(state_.ConferenceNames.At(i));
    for (int i = 0; i < state_.ConferenceSelector.Count(); ++i) selected_.Add(state_.ConferenceSelector.At(i));
    groups_.SetSelIndex(0);
    unselected_.SetSelIndex(0);
    selected_.SetSelIndex(0);
    rangeField_ = "0-10000";
}

void ConferenceSelection::NewGroup() {
    std::optional<std::string> name = ui_.InputLine(kCaption, "Enter new group name:", "", kGroupNameLength);
    if (!name) return;
    groups_.Add(*name);
    groups_.SelectPrefix(*name);
}

void ConferenceSelection::RenameGroup() {
    if (groups_.GetSelIndex() < 0) return;
    const std::string old = Cut(Selected(groups_), kMovedLength);
    std::optional<std::string> name = ui_.InputLine(kCaption, "Enter new name for " + old, "", kNewGroupNameLength);
    if (!name) return;
    groups_.Delete(groups_.GetSelIndex());
    groups_.Add(*name);
    groups_.SelectPrefix(*name);
}

void ConferenceSelection::DeleteGroup() {
    const int index = groups_.GetSelIndex();
    if (index < 0) return;
    if (groups_.Count() <= 1) return void(ui_.MessageBox("Can't delete the last group!", "", kBoxOk));
    const std::string name = Cut(Selected(groups_), kMovedLength);
    if (ui_.MessageBox("Delete group " + name + " ?", kCaption, kBoxOkCancel) != kAnswerOk) return;
    groups_.Delete(index);
    groups_.SetSelIndex(index > 0 ? index - 1 : 0);
}

void ConferenceSelection::Move(StringList& from, StringList& to) {
    if (from.Count() == 0) return void(ui_.MessageBox("No More Items to Move!", "", kBoxOk));
    const int index = from.GetSelIndex();
    if (index < 0) return;
    const std::string moved = Cut(from.At(index), kMovedLength);
    to.Add(moved);
    from.Delete(index);
    from.SetSelIndex(index < from.Count() ? index : from.Count() - 1);
    to.SelectPrefix(moved);
}

void ConferenceSelection::Range() {
    std::optional<std::string> text =
        ui_.InputLine(kCaption, "Input Range to Select. Example: 100-200 350", "", kRangeLength);
    if (!text) return;
    const ConferenceRanges parsed = ParseConferenceRanges(*text);
    if (!parsed.badPart.empty())
        return void(
            ui_.MessageBox("\r\n\"" + parsed.badPart + "\" is not a conference number or a range such as 100-200.",
                           kCaption, kBoxOk));
    auto inRange = [&](std::string_view entry) {
        std::optional<int> n = EntryNumber(entry);
        if (!n) return false;
        for (const auto& [low, high] : parsed.ranges)
            if (*n >= low && *n <= high) return true;
        return false;
    };
    std::string last;
    for (int i = 0; i < unselected_.Count();) {
        if (!inRange(unselected_.At(i))) {
            ++i;
            continue;
        }
        last = Cut(unselected_.At(i), kMovedLength);
        selected_.Add(last);
        unselected_.Delete(i);
    }
    unselected_.SetSelIndex(unselected_.Count() > 0 ? 0 : -1);
    if (!last.empty()) selected_.SelectPrefix(last);
}

void ConferenceSelection::Help() { ui_.ShowHelpLines(ConferenceSelectionHelpLines()); }

}  // namespace lp
