#pragma once
// View "Message S&tatistics...": what the source on show holds, in numbers:
// its messages, the personal ones, those to ALL, and each conference with
// its count. The counts are the ones the window's lists show, so the dialog
// and the conference selector never disagree.

#include <cstdint>
#include <string>
#include <vector>

namespace lp {

struct AppState;
class Ui;
class ViewDialogs;

struct ConferenceTally {
    std::string conference;  // CP437, "name - number" as the selector shows it
    int32_t messages = 0;
};

// What STATS shows.
struct MessageStatistics {
    int32_t messages = 0, personal = 0, toAll = 0;
    // In the conference selector's order; a conference the packet has in
    // several runs is one entry counted over all of them, as the selector
    // lists it.
    std::vector<ConferenceTally> conferences;
};

// The numbers of the source on show, taken from the lists the load (or the
// twit filter after it) built: a message the filter hides counts nowhere.
MessageStatistics MakeMessageStatistics(const AppState& state);

// The conferences as the rows of STATS's list, CP437: each name in one
// column as wide as the longest, then its count right-aligned in a column of
// its own, so the counts stand straight in the CP437 font.
std::vector<std::string> ConferenceRows(const MessageStatistics& statistics);

// The dialog's Help button.
void MessageStatisticsHelp(Ui& ui);

// Menu command 262: STATS over the source on show, until OK.
void ShowMessageStatistics(const AppState& state, ViewDialogs& dialogs);

}  // namespace lp
