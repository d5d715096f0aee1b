// The search over MessageSelector lines made as the loader makes them, and
// the logic of the SEARCH and RESULTS dialogs.
#include "databases/search.h"

#include <gtest/gtest.h>

#include "formats/header_fields.h"
#include "formats/settings.h"
#include "intake/loader.h"
#include "state/app_state.h"
#include "support/scripted_ui.h"

namespace lp {
namespace {

struct Line {
    std::string from, to, subj;
};

std::string Pad(std::string text) {
    text.resize(25, ' ');
    return text;
}

std::string SelectorLine(const Line& m) {
    HeaderFields header;
    header.from = Pad(m.from);
    header.to = Pad(m.to);
    header.subj = Pad(m.subj);
    return MessageLine(header);
}

class SearchTest : public ::testing::Test {
protected:
    void Load(const std::vector<Line>& lines) {
        for (const Line& m : lines) state.MessageSelector.Insert(SelectorLine(m), -1);
        state.totalCount = static_cast<int32_t>(lines.size());
    }
    void Query(std::string from, std::string to, std::string subject) {
        state.settings.searchFromText = std::move(from);
        state.settings.searchToText = std::move(to);
        state.settings.searchSubjectText = std::move(subject);
    }
    std::vector<int32_t> Matches() { return FindMatches(state.MessageSelector, state.settings); }
    SearchFlags& flags() { return state.settings.searchFlags; }

    AppState state;
    test::ScriptedUi ui;
};

const std::vector<Line> kMeeting = {
    {"JOE USER", "ALL", "Meeting"},        // 0
    {"ANN SMITH", "ALLEN KEY", "Lunch"},   // 1
    {"BOB BROWN", "CAROL", "Meeting notes"},  // 2
    {"JOE USERS", "DAVE", "Other"},        // 3
    {"joe user", "ERIC", "Misc"},          // 4
    {"FRED", "GINA", "Hello"},             // 5
};

TEST_F(SearchTest, StartUpQueryOfTheShownMessageFindsEachFieldOnItsOwn) {
    Load(kMeeting);
    SearchQuerySetup setup(state.settings, ui);
    state.settings.header.from = Pad("JOE USER");
    state.settings.header.to = Pad("ALL");
    state.settings.header.subj = Pad("Meeting");
    setup.SetUp();
    EXPECT_EQ(setup.fromText(), "JOE USER");
    setup.Ok();
    // JOE USER, ALL and ALLEN, Meeting and Meeting notes, JOE USERS; not the
    // lower-case joe user.
    EXPECT_EQ(Matches(), (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST_F(SearchTest, AndOrAndTheEmptyText) {
    Load(kMeeting);
    struct Case {
        const char* name;
        SearchFlags flags;
        Line query;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {"And with the shown texts", {true, true, true, false, false, true}, {"JOE USER", "ALL", "Meeting"}, {0}},
        {"And with nothing checked", {false, false, false, false, false, true}, {"", "", ""}, {0, 1, 2, 3, 4, 5}},
        {"Or with nothing checked", {false, false, false, false, false, false}, {"JOE", "ALL", "M"}, {}},
        {"empty from, Or", {true, false, false, false, false, false}, {"", "ALL", "Meeting"}, {}},
        {"empty from, And", {true, false, false, false, false, true}, {"", "ALL", "Meeting"}, {}},
        {"case counts", {true, false, false, false, false, false}, {"joe", "", ""}, {4}},
        {"to ALL exactly", {false, true, false, false, false, false}, {"", "> ALL ", ""}, {0}},
        {"a text across a cut", {true, true, true, false, false, false}, {"USER > ALL", "USER > ALL", ""}, {}},
        {"body and ALL are not matched on", {false, false, false, true, true, false}, {"JOE", "ALL", "M"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flags() = c.flags;
        Query(c.query.from, c.query.to, c.query.subj);
        EXPECT_EQ(Matches(), c.expected);
    }
}

TEST_F(SearchTest, SendersHoldingSeparatorsAreStillFoundByToAndSubject) {
    Load({{"1:234/5", "ALL", "Nodelist"}, {"<a@b>", "SYSOP", "Hi: there"}, {"x>y:z", "ALL", "Nodelist"}});
    flags() = {false, true, false, false, false, false};
    Query("", "ALL", "");
    EXPECT_EQ(Matches(), (std::vector<int32_t>{0, 2}));
    Query("", "SYSOP", "");
    EXPECT_EQ(Matches(), (std::vector<int32_t>{1}));
    flags() = {false, false, true, false, false, false};
    Query("", "", "Hi: there");
    EXPECT_EQ(Matches(), (std::vector<int32_t>{1}));
    Query("", "", "234");  // the sender's digits are not in the subject part
    EXPECT_TRUE(Matches().empty());
    flags() = {true, false, false, false, false, false};
    Query("<a@b>", "", "");
    EXPECT_EQ(Matches(), (std::vector<int32_t>{1}));
}

TEST_F(SearchTest, QueryOkStoresCutTextsAndFlagsCancelStoresNothing) {
    state.settings.header.from = Pad("JOE USER");
    state.settings.header.subj = std::string(25, ' ');
    {
        SearchQuerySetup setup(state.settings, ui);
        setup.SetUp();
        EXPECT_EQ(setup.flags().useFrom, true);
        EXPECT_EQ(setup.flags().matchAll, false);
        EXPECT_EQ(setup.subjectText(), " ");  // an all-blank field trims to one blank
        setup.SetToText("nobody");
        // A setup that is not closed with OK changes nothing.
    }
    EXPECT_EQ(state.settings.searchToText, "");

    SearchQuerySetup setup(state.settings, ui);
    setup.SetUp();
    setup.SetFlags({false, true, false, true, true, true});
    setup.SetToText(std::string(30, 'T'));
    setup.Ok();
    EXPECT_EQ(state.settings.searchToText, std::string(25, 'T'));
    EXPECT_EQ(state.settings.searchFromText, "JOE USER");
    EXPECT_TRUE(state.settings.searchFlags.useBody && state.settings.searchFlags.searchAll &&
                state.settings.searchFlags.matchAll && !state.settings.searchFlags.useFrom);

    setup.Help();
    ASSERT_EQ(ui.helpShown.size(), 1u);
    EXPECT_EQ(ui.helpShown[0].front(), "SEARCH QUERY lets you search the present");
    EXPECT_EQ(ui.helpShown[0].size(), 5u);
}

TEST_F(SearchTest, TheQueryTextsSurviveLpCfgWithTheSubjectCutTo19) {
    Query("JOE USER", "ALL", "A subject of 25 chars....");
    flags().matchAll = true;
    Settings back;
    DecodeSettings(EncodeSettings(state.settings), back);
    EXPECT_EQ(back.searchFromText, "JOE USER");
    EXPECT_EQ(back.searchToText, "ALL");
    EXPECT_EQ(back.searchSubjectText, "A subject of 25 cha");
    EXPECT_FALSE(back.searchFlags.matchAll);  // every run starts with Or
}

TEST_F(SearchTest, ResultsChooseTheVeryMessageEvenAmongEqualLines) {
    Load({{"JOE", "ALL", "Same"}, {"ANN", "BOB", "Other"}, {"JOE", "ALL", "Same"}});
    Query("JOE", "", "");
    SearchResults results(state, ui);
    results.SetUp();
    ASSERT_EQ(results.count(), 2);
    EXPECT_EQ(results.selected(), 0);
    EXPECT_EQ(results.Line(1), state.MessageSelector.Line(2));
    results.Select(1);
    results.Select(7);  // out of range: the selection stays
    ASSERT_EQ(results.TakeChoice(), 2);

    state.viewMode = ViewMode::kPersonal;
    EXPECT_TRUE(TakeSearchResult(state, *results.TakeChoice()));
    EXPECT_EQ(state.settings.currentPosition, 3);
    EXPECT_EQ(state.viewMode, ViewMode::kOther);
    EXPECT_EQ(state.MessageSelector.GetSelIndex(), 2);

    results.Help();
    ASSERT_EQ(ui.helpShown.size(), 1u);
    EXPECT_EQ(ui.helpShown[0], (std::vector<std::string>{"", "This dialog shows the results of the last database query.",
                                                          "If it is blank, you need to use the query button first.",
                                                          "To go to a message, click on it and select OK.", ""}));
}

TEST_F(SearchTest, NoMatchOffersNoChoiceAndNoMessagesShowNothing) {
    Load({{"JOE", "ALL", "Same"}});
    Query("NOBODY", "", "");
    SearchResults results(state, ui);
    results.SetUp();
    EXPECT_EQ(results.count(), 0);
    EXPECT_EQ(results.TakeChoice(), std::nullopt);
    state.totalCount = 0;
    EXPECT_FALSE(TakeSearchResult(state, 0));
}

}  // namespace
}  // namespace lp
