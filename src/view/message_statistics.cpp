#include "view/message_statistics.h"

#include <algorithm>
#include <string_view>

#include "formats/text.h"
#include "platform/ui.h"
#include "state/app_state.h"
#include "view/view_dialogs.h"

namespace lp {

namespace {

// A selector entry is the conference, " : " and its count (the loader's
// EndConferenceRuns); a name may hold " : " itself, so the last one splits.
ConferenceTally TallyOf(std::string_view entry) {
    constexpr std::string_view kSeparator = " : ";
    const size_t at = entry.rfind(kSeparator);
    if (at != std::string_view::npos) {
        const ParsedInt count = ParseInt(entry.substr(at + kSeparator.size()));
        if (count.ok() && count.value >= 0)
            return {std::string(entry.substr(0, at)), static_cast<int32_t>(count.value)};
    }
    return {std::string(entry), 0};
}

}  // namespace

MessageStatistics MakeMessageStatistics(const AppState& state) {
    MessageStatistics statistics;
    statistics.messages = state.totalCount;
    statistics.personal = state.personalCount;
    statistics.toAll = state.allCount;
    for (int i = 0; i < state.ConferenceSelector.Count(); ++i)
        statistics.conferences.push_back(TallyOf(state.ConferenceSelector.At(i)));
    return statistics;
}

std::vector<std::string> ConferenceRows(const MessageStatistics& statistics) {
    size_t nameWidth = 0, countWidth = 0;
    for (const ConferenceTally& tally : statistics.conferences) {
        nameWidth = std::max(nameWidth, tally.conference.size());
        countWidth = std::max(countWidth, DecimalText(tally.messages).size());
    }
    std::vector<std::string> rows;
    rows.reserve(statistics.conferences.size());
    for (const ConferenceTally& tally : statistics.conferences) {
        const std::string count = DecimalText(tally.messages);
        std::string row = tally.conference;
        row.append(nameWidth - tally.conference.size() + 2 + countWidth - count.size(), ' ');
        rows.push_back(row + count);
    }
    return rows;
}

void MessageStatisticsHelp(Ui& ui) {
    ui.ShowHelpLines({
        "The numbers of the packet or database on show: all its messages,",
        "those addressed to you (Personal) and those to ALL.",
        "Below, each conference and its messages, as its list counts them.",
        "Messages the twit filter hides are not counted.",
        "Click on OK to close.",
    });
}

void ShowMessageStatistics(const AppState& state, ViewDialogs& dialogs) {
    dialogs.RunMessageStatistics(MakeMessageStatistics(state));
}

}  // namespace lp
