#include "view/sync_selectors.h"

#include <gtest/gtest.h>

#include "state/app_state.h"

namespace lp {
namespace {

// Three messages at 128, 1024 and 1280; the second is personal, the first
// and third are to ALL. Conferences 1 (absent from control.dat) and 12.
AppState StateWithMessages() {
    AppState s;
    for (const char* offset : {"128", "1024", "1280"}) {
        s.MessageOffsets.Insert(offset, -1);
        s.MessageSelector.Insert(std::string("line ") + offset, -1);
    }
    s.PersonalOffsets.Insert("1024", -1);
    s.AllOffsets.Insert("128", -1);
    s.AllOffsets.Insert("1280", -1);
    s.ConferenceNumbers.Insert("12", -1);
    s.ConferenceNames.Insert("TWELVE - 12", -1);
    s.ConferenceSelector.Add("1 : 2");
    s.ConferenceSelector.Add("TWELVE - 12 : 1");
    s.totalCount = 3;
    return s;
}

struct LineCase {
    const char* name;
    ViewMode mode;
    int position;
    int line;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class SyncSelectorsLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(SyncSelectorsLine, FindsTheLineOfTheMessageOnShowInEveryView) {
    const LineCase& c = GetParam();
    AppState s = StateWithMessages();
    s.viewMode = c.mode;
    s.settings.currentPosition = c.position;
    SyncSelectors(s);
    EXPECT_EQ(s.MessageSelector.GetSelIndex(), c.line) << int(c.mode) << " " << c.position;
}

INSTANTIATE_TEST_SUITE_P(Views, SyncSelectorsLine,
                         ::testing::Values(LineCase{"EveryMessage", ViewMode::kOther, 2, 1},
                                           LineCase{"PersonalMail", ViewMode::kPersonal, 1, 1},
                                           LineCase{"FirstMessageToAll", ViewMode::kAll, 1, 0},
                                           LineCase{"SecondMessageToAll", ViewMode::kAll, 2, 2}),
                         ::testing::PrintToStringParamName());

TEST(SyncSelectors, ConferenceByExactNumberNeverByPrefix) {
    AppState s = StateWithMessages();
    s.viewMode = ViewMode::kOther;
    s.currentConference = 12;
    SyncSelectors(s);
    EXPECT_EQ(s.ConferenceSelector.GetSelIndex(), 1);
    s.currentConference = 1;  // "1 : 2", not TWELVE
    SyncSelectors(s);
    EXPECT_EQ(s.ConferenceSelector.GetSelIndex(), 0);
    s.currentConference = 99;  // not listed: the selector stays
    SyncSelectors(s);
    EXPECT_EQ(s.ConferenceSelector.GetSelIndex(), 0);
}

TEST(SyncSelectors, OffsetLookupIsExact) {
    AppState s = StateWithMessages();
    EXPECT_EQ(MessageIndexOfOffset(s, "1024"), 1);
    EXPECT_EQ(MessageIndexOfOffset(s, "12"), std::nullopt);
    EXPECT_EQ(MessageIndexOfOffset(s, "1280"), 2);
    EXPECT_EQ(MessageIndexOfOffset(s, "x"), std::nullopt);
}

}  // namespace
}  // namespace lp
