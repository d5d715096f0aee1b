#include "databases/conference_selection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui.h"
#include "state/app_state.h"
#include "support/scripted_ui.h"

namespace lp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::string> Entries(const StringList& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.Count(); ++i) entries.emplace_back(list.At(i));
    return entries;
}

std::string Selected(const StringList& list) {
    return list.GetSelIndex() < 0 ? "(none)" : std::string(list.At(list.GetSelIndex()));
}

class ConferenceSelectionTest : public ::testing::Test {
protected:
    // The packet: conferences 0 MAIN and 7 GENERAL, its mail all in GENERAL.
    ConferenceSelectionTest() {
        for (const char* entry : {"MAIN - 0", "GENERAL - 7"}) state.ConferenceNames.Insert(entry, -1);
        state.ConferenceSelector.Insert("GENERAL - 7 : 12", -1);
        selection.SetUp();
    }
    void Conferences(const std::vector<std::string>& entries) {
        state.ConferenceNames.Clear();
        state.ConferenceSelector.Clear();
        for (const std::string& entry : entries) state.ConferenceNames.Insert(entry, -1);
        selection.SetUp();
    }

    AppState state;
    test::ScriptedUi ui;
    ConferenceSelection selection{state, ui};
};

TEST_F(ConferenceSelectionTest, OpensWithThePacketsConferencesAndOneGroup) {
    EXPECT_THAT(Entries(selection.groups()), ElementsAre("All"));
    EXPECT_THAT(Entries(selection.unselected()), ElementsAre("GENERAL - 7", "MAIN - 0"));
    EXPECT_THAT(Entries(selection.selected()), ElementsAre("GENERAL - 7 : 12"));
    EXPECT_EQ(Selected(selection.unselected()), "GENERAL - 7");
    EXPECT_EQ(selection.rangeField(), "0-10000");
}

TEST_F(ConferenceSelectionTest, MovesCutTheEntryAndSelectItInTheTarget) {
    Conferences({"PROGRAMMING LANGUAGES - 123", "MAIN - 0"});
    selection.SelectUnselected(1);
    selection.Select();
    EXPECT_THAT(Entries(selection.selected()), ElementsAre("PROGRAMMING LA"));
    EXPECT_EQ(Selected(selection.selected()), "PROGRAMMING LA");
    EXPECT_EQ(Selected(selection.unselected()), "MAIN - 0");  // the last, as the index passed the end
    selection.Select();
    selection.Select();
    EXPECT_THAT(ui.Texts(), ElementsAre("No More Items to Move!"));
    EXPECT_EQ(ui.boxes[0].caption, "");
    EXPECT_THAT(Entries(selection.selected()), ElementsAre("MAIN - 0", "PROGRAMMING LA"));
}

TEST_F(ConferenceSelectionTest, AMoveNeedsASelectedEntry) {
    selection.SelectUnselected(-1);
    selection.Select();
    EXPECT_THAT(Entries(selection.unselected()), ElementsAre("GENERAL - 7", "MAIN - 0"));
    EXPECT_THAT(ui.boxes, IsEmpty());
}

TEST_F(ConferenceSelectionTest, GroupsAreMadeRenamedAndDeletedDownToTheLast) {
    ui.AnswerInput("Science");
    selection.NewGroup();
    ui.AnswerInput("");
    selection.NewGroup();  // an empty answer adds an empty entry
    EXPECT_THAT(Entries(selection.groups()), ElementsAre("", "All", "Science"));
    selection.SelectGroup(2);
    ui.AnswerInput("Sciences and arts");
    selection.RenameGroup();
    EXPECT_THAT(Entries(selection.groups()), ElementsAre("", "All", "Sciences and arts"));
    EXPECT_EQ(Selected(selection.groups()), "Sciences and arts");
    EXPECT_THAT(ui.prompts, ElementsAre("Larkpost|Enter new group name:||20", "Larkpost|Enter new group name:||20",
                                        "Larkpost|Enter new name for Science||50"));

    // Each delete selects the entry before: "All", then the empty one.
    selection.DeleteGroup();
    EXPECT_EQ(Selected(selection.groups()), "All");
    ui.Answer(kAnswerCancel);
    selection.DeleteGroup();
    EXPECT_THAT(Entries(selection.groups()), ElementsAre("", "All"));
    selection.DeleteGroup();
    EXPECT_THAT(Entries(selection.groups()), ElementsAre(""));
    selection.DeleteGroup();
    EXPECT_EQ(ui.Texts().back(), "Can't delete the last group!");
    EXPECT_EQ(ui.boxes[0].text, "Delete group Sciences and a ?");
    EXPECT_EQ(ui.boxes[0].style, kBoxOkCancel);
    EXPECT_THAT(Entries(selection.groups()), ElementsAre(""));
}

TEST_F(ConferenceSelectionTest, RangeMovesEveryConferenceWhoseNumberItNames) {
    Conferences({"MAIN - 0", "GENERAL - 7", "LINUX - 100", "BSD - 150", "AMIGA - 201", "ATARI - 350"});
    ui.AnswerInput("100-200 350,7");
    selection.Range();
    EXPECT_THAT(Entries(selection.selected()), ElementsAre("ATARI - 350", "BSD - 150", "GENERAL - 7", "LINUX - 100"));
    EXPECT_THAT(Entries(selection.unselected()), ElementsAre("AMIGA - 201", "MAIN - 0"));
    EXPECT_THAT(ui.prompts, ElementsAre("Larkpost|Input Range to Select. Example: 100-200 350||20"));
}

TEST_F(ConferenceSelectionTest, ARangeItCannotReadIsNamedAndMovesNothing) {
    for (const char* text : {"100-", "abc", "7 200-100", "1-99999", "-5"}) {
        ui.AnswerInput(text);
        selection.Range();
        EXPECT_THAT(Entries(selection.selected()), ElementsAre("GENERAL - 7 : 12")) << text;
    }
    EXPECT_EQ(ui.Texts()[0], "\r\n\"100-\" is not a conference number or a range such as 100-200.");
    EXPECT_EQ(ui.Texts()[2], "\r\n\"200-100\" is not a conference number or a range such as 100-200.");
    EXPECT_EQ(ui.boxes.size(), 5u);
}

TEST(ConferenceRanges, ReadsNumbersAndRangesBetweenBlanksAndCommas) {
    EXPECT_THAT(ParseConferenceRanges("100-200 350").ranges, ElementsAre(std::pair{100, 200}, std::pair{350, 350}));
    EXPECT_THAT(ParseConferenceRanges(" 1,2 , 3-3 ").ranges,
                ElementsAre(std::pair{1, 1}, std::pair{2, 2}, std::pair{3, 3}));
    EXPECT_THAT(ParseConferenceRanges("").ranges, IsEmpty());
    EXPECT_EQ(ParseConferenceRanges("0-65535 65536").badPart, "65536");
    EXPECT_EQ(ParseConferenceRanges("1--2").badPart, "1--2");
}

}  // namespace
}  // namespace lp
