// View "Message Statistics": the numbers STATS shows for the source on show,
// as a load leaves them, the twit filter after it, and the rows of its
// conference list.
#include "view/message_statistics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "formats/packet_info.h"
#include "intake/loader.h"
#include "platform/load_progress.h"
#include "state/app_state.h"
#include "support/fake_ports.h"
#include "support/program_directory.h"
#include "support/qwk_writer.h"
#include "support/scripted_ui.h"
#include "view/view_dialogs.h"

namespace lp {

bool operator==(const ConferenceTally& a, const ConferenceTally& b) {
    return a.conference == b.conference && a.messages == b.messages;
}
void PrintTo(const ConferenceTally& t, std::ostream* out) { *out << '{' << t.conference << ", " << t.messages << '}'; }

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

test::TestMessage Msg(std::string to, uint16_t conference, std::string from = "SYSOP") {
    test::TestMessage m;
    m.to = std::move(to);
    m.from = std::move(from);
    m.conference = conference;
    return m;
}

// Keeps what each run of STATS was given; every other dialog is the port's own.
class StatisticsDialogs : public ViewDialogs {
public:
    void RunMessageStatistics(const MessageStatistics& statistics) override { shown.push_back(statistics); }
    std::vector<MessageStatistics> shown;
};

class MessageStatisticsTest : public test::ProgramDirectoryTest {
protected:
    MessageStatisticsTest() {
        state.packetInfo().userName = "JOHN SMITH";
        ParseControlFile(test::ControlDat([] {
                             test::TestControl c;
                             c.conferences = {{"5", "FIVE"}, {"7", "SEVEN"}, {"12", "TWELVE"}};
                             return c;
                         }()),
                         state.packetInfo(), state.ConferenceNumbers, state.ConferenceNames);
        // Five comes in two runs; conference 1 is not in control.dat.
        dir.Write("WORK/MESSAGES.DAT",
                  test::MessageFile({Msg("JOHN SMITH", 5), Msg("ALL", 5), Msg("BOB", 7), Msg("ALL", 5, "TWIT"),
                                     Msg("john smith", 1), Msg("BOB", 12)}));
    }
    void Load() { LoadMessages(state, ui, sound, progress); }

    test::ScriptedUi ui;
    test::RecordingSound sound;
    NoProgress progress;
};

TEST_F(MessageStatisticsTest, CountsTheSourceAndEachConferenceAsItsSelectorDoes) {
    Load();
    const MessageStatistics statistics = MakeMessageStatistics(state);
    EXPECT_EQ(statistics.messages, 6);
    EXPECT_EQ(statistics.personal, 2);
    EXPECT_EQ(statistics.toAll, 2);
    // In the selector's order, five counted over both its runs.
    EXPECT_THAT(statistics.conferences,
                ElementsAre(ConferenceTally{"1", 1}, ConferenceTally{"FIVE - 5", 3}, ConferenceTally{"SEVEN - 7", 1},
                            ConferenceTally{"TWELVE - 12", 1}));
    ASSERT_EQ(state.ConferenceSelector.Count(), 4);
    EXPECT_EQ(state.ConferenceSelector.At(1), "FIVE - 5 : 3");
}

TEST_F(MessageStatisticsTest, AMessageTheTwitFilterHidesCountsNowhere) {
    state.twitFilter = {{{TwitField::kFrom, "TWIT"}}, true};
    Load();
    const MessageStatistics statistics = MakeMessageStatistics(state);
    EXPECT_EQ(statistics.messages, 5);
    EXPECT_EQ(statistics.personal, 2);
    EXPECT_EQ(statistics.toAll, 1);
    EXPECT_THAT(statistics.conferences,
                ElementsAre(ConferenceTally{"1", 1}, ConferenceTally{"FIVE - 5", 2}, ConferenceTally{"SEVEN - 7", 1},
                            ConferenceTally{"TWELVE - 12", 1}));
}

TEST_F(MessageStatisticsTest, NothingLoadedIsAllZeroAndTheCommandShowsIt) {
    StatisticsDialogs dialogs;
    ShowMessageStatistics(state, dialogs);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].messages, 0);
    EXPECT_EQ(dialogs.shown[0].personal, 0);
    EXPECT_EQ(dialogs.shown[0].toAll, 0);
    EXPECT_THAT(dialogs.shown[0].conferences, IsEmpty());

    Load();
    ShowMessageStatistics(state, dialogs);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].messages, 6);
    EXPECT_EQ(dialogs.shown[1].conferences.size(), 4u);
    EXPECT_TRUE(ui.boxes.empty());
}

// A name may hold " : " itself: the count is behind the last one.
TEST(MessageStatistics, TheCountIsBehindTheLastSeparator) {
    AppState state;
    state.ConferenceSelector.Add("Q : A - 3 : 14");
    EXPECT_THAT(MakeMessageStatistics(state).conferences, ElementsAre(ConferenceTally{"Q : A - 3", 14}));
}

struct RowsCase {
    const char* name;
    std::vector<ConferenceTally> conferences;
    std::vector<std::string> rows;
};

void PrintTo(const RowsCase& c, std::ostream* out) { *out << c.name; }

class ConferenceRowsOf : public ::testing::TestWithParam<RowsCase> {};

TEST_P(ConferenceRowsOf, StandInColumns) {
    MessageStatistics statistics;
    statistics.conferences = GetParam().conferences;
    EXPECT_EQ(ConferenceRows(statistics), GetParam().rows);
}

// The names and counts are CP437, a byte a column.
INSTANTIATE_TEST_SUITE_P(Rows, ConferenceRowsOf,
                         ::testing::Values(RowsCase{"None", {}, {}},
                                           RowsCase{"OneRow", {{"Main - 0", 7}}, {"Main - 0  7"}},
                                           RowsCase{"NamesPaddedCountsRightAligned",
                                                    {{"1", 1}, {"FIVE - 5", 30}, {"TWELVE - 12", 1200}},
                                                    {"1               1", "FIVE - 5       30", "TWELVE - 12  1200"}},
                                           RowsCase{"HighBytesAreOneColumnEach",
                                                    {{"Caf\x82 - 2", 5}, {"Bar - 30", 12}},
                                                    {"Caf\x82 - 2   5", "Bar - 30  12"}}),
                         ::testing::PrintToStringParamName());

TEST(MessageStatistics, HelpShowsItsFiveLines) {
    test::ScriptedUi ui;
    MessageStatisticsHelp(ui);
    ASSERT_EQ(ui.helpShown.size(), 1u);
    EXPECT_THAT(ui.helpShown[0],
                ElementsAre("The numbers of the packet or database on show: all its messages,",
                            "those addressed to you (Personal) and those to ALL.",
                            "Below, each conference and its messages, as its list counts them.",
                            "Messages the twit filter hides are not counted.", "Click on OK to close."));
}

}  // namespace
}  // namespace lp
