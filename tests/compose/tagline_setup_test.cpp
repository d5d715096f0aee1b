#include "compose/tagline_setup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "compose/taglines.h"
#include "platform/ui.h"
#include "state/app_state.h"
#include "support/fake_ports.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// As the user keeps them: unsorted, in any case.
constexpr const char* kTagFile = "Zebras read offline.\r\nbob says hi\r\nALPHA and omega\r\nBob again\r\n";

class TaglineSetupTest : public ::testing::Test {
protected:
    TaglineSetupTest() {
        state.programDirectory = dir.path();
        state.settings.currentTagline = "bob";
        dir.Write("lp.tag", kTagFile);
    }

    std::vector<std::string> Entries() const {
        std::vector<std::string> entries;
        for (int i = 0; i < setup.entries().Count(); ++i) entries.emplace_back(setup.entries().At(i));
        return entries;
    }

    test::TempDir dir;
    AppState state;
    TaglineState tags;
    test::ScriptedUi ui;
    test::RecordingSound sound;
    TaglineSetup setup{state, tags, ui, sound};
};

TEST_F(TaglineSetupTest, OpensOnTheSortedFileWithTheCurrentTaglineSelected) {
    tags.tagIndex = 7;
    state.settings.tagPickSequence = 1;
    state.settings.autoGrabOff = 1;
    setup.SetUp();
    EXPECT_THAT(Entries(), ElementsAre("ALPHA and omega", "Bob again", "bob says hi", "Zebras read offline."));
    EXPECT_EQ(setup.selected(), 1);  // the first entry that begins with "bob", any case
    EXPECT_EQ(tags.tagIndex, 1);
    EXPECT_EQ(tags.tagCount, 4);
    EXPECT_EQ(setup.shownCount(), 4);
    EXPECT_EQ(setup.openingText(), "Bob again");
    TaglineOptions o = setup.options();
    EXPECT_EQ(o.mode, TaglineMode::kSequence);
    EXPECT_FALSE(o.autoGrab);
    EXPECT_TRUE(o.askWhenGrabbing);
    EXPECT_THAT(ui.boxes, IsEmpty());
    EXPECT_EQ(dir.Read("lp.tag"), kTagFile);  // opening writes nothing
}

TEST_F(TaglineSetupTest, OpeningWithoutAFileCreatesTheDefaultOne) {
    std::remove(dir.File("lp.tag").c_str());
    state.settings.currentTagline = "Larkpost: Bicycle not included.";
    setup.SetUp();
    EXPECT_THAT(ui.Texts(), ElementsAre("Tagline file 'lp.tag' not found.Creating default tagline file!"));
    EXPECT_EQ(ui.boxes[0].style, kBoxStop);
    EXPECT_EQ(dir.Read("lp.tag"), DefaultTaglineFile());
    EXPECT_EQ(setup.shownCount(), 19);
    EXPECT_EQ(setup.openingText(), "Larkpost: Bicycle not included.");
}

// The tagline of the settings need not be in the file: the field shows it
// all the same, and the next pick in sequence starts from the first line.
TEST_F(TaglineSetupTest, ATaglineNotInTheFileIsShownAndThePickGoesOnInRange) {
    state.settings.currentTagline = "Mine alone";
    setup.SetUp();
    EXPECT_EQ(setup.selected(), -1);
    EXPECT_EQ(tags.tagIndex, -1);
    EXPECT_EQ(setup.openingText(), "Mine alone");
    state.settings.tagPickSequence = 1;
    PickTagline(state, tags, ui);
    EXPECT_EQ(state.settings.currentTagline, "Zebras read offline.");
    EXPECT_EQ(tags.tagIndex, 1);
}

TEST_F(TaglineSetupTest, AddSavesTheSortedListAndSelectsTheNewEntry) {
    setup.SetUp();
    setup.Add("bob");  // only the beginning of two entries: a tagline of its own
    EXPECT_THAT(ui.boxes, IsEmpty());
    EXPECT_THAT(Entries(), ElementsAre("ALPHA and omega", "bob", "Bob again", "bob says hi", "Zebras read offline."));
    EXPECT_EQ(setup.selected(), 1);
    EXPECT_EQ(tags.tagIndex, 1);
    EXPECT_EQ(setup.shownCount(), 5);
    EXPECT_EQ(dir.Read("lp.tag"), "ALPHA and omega\r\nbob\r\nBob again\r\nbob says hi\r\nZebras read offline.\r\n");
}

TEST_F(TaglineSetupTest, AddRefusesAnEmptyTextAndOneAlreadyThereInAnyCase) {
    setup.SetUp();
    setup.Add("");
    setup.Add("BOB AGAIN");
    EXPECT_THAT(ui.Texts(), ElementsAre("\r\n\r\nNothing to add!", "\r\nThat tagline already exists!"));
    EXPECT_EQ(ui.boxes[1].style, kBoxInformation);
    EXPECT_EQ(dir.Read("lp.tag"), kTagFile);
}

TEST_F(TaglineSetupTest, AddTakesOneLineOfAtMost254Characters) {
    setup.SetUp();
    setup.Add("two\r\nlines");
    setup.Add(std::string(300, 'y'));
    EXPECT_EQ(dir.Read("lp.tag"),
              "ALPHA and omega\r\nBob again\r\nbob says hi\r\ntwo lines\r\n" + std::string(254, 'y') +
                  "\r\nZebras read offline.\r\n");
}

TEST_F(TaglineSetupTest, EraseTakesTheFirstEntryBeginningWithTheTextAndSelectsTheOneBefore) {
    setup.SetUp();
    setup.Erase("BOB S");
    EXPECT_THAT(Entries(), ElementsAre("ALPHA and omega", "Bob again", "Zebras read offline."));
    EXPECT_EQ(setup.selected(), 1);
    EXPECT_EQ(tags.tagIndex, 1);
    EXPECT_EQ(setup.shownCount(), 3);
    EXPECT_EQ(dir.Read("lp.tag"), "ALPHA and omega\r\nBob again\r\nZebras read offline.\r\n");
    setup.Erase("alpha");  // the first entry: nothing stays selected
    EXPECT_EQ(setup.selected(), -1);
    EXPECT_EQ(tags.tagIndex, -1);
    setup.Next();
    EXPECT_EQ(setup.selected(), 0);
    EXPECT_THAT(sound.events, IsEmpty());
}

TEST_F(TaglineSetupTest, EraseSaysWhenThereIsNothingToErase) {
    setup.SetUp();
    setup.Erase("");
    setup.Erase("omega");
    EXPECT_THAT(ui.Texts(), ElementsAre("Nothing to erase!", "That string hasn't been Added yet!"));
    EXPECT_EQ(dir.Read("lp.tag"), kTagFile);
}

TEST_F(TaglineSetupTest, ImportAppendsTheNonEmptyLinesUnsorted) {
    dir.Write("more.txt", "new one\n\nA first?\r" + std::string(300, 'q') + "\n");
    ui.AnswerFile(dir.File("more.txt"));
    setup.SetUp();
    setup.Import();
    EXPECT_THAT(ui.fileDialogs, ElementsAre("open|*.*|" + dir.path()));
    EXPECT_THAT(Entries(), ElementsAre("ALPHA and omega", "Bob again", "bob says hi", "Zebras read offline.",
                                       "new one", "A first?", std::string(255, 'q')));
    EXPECT_EQ(setup.shownCount(), 4);  // the count shown stays the opening's
    EXPECT_EQ(tags.tagCount, 7);
    EXPECT_EQ(dir.Read("lp.tag"), "ALPHA and omega\r\nBob again\r\nbob says hi\r\nZebras read offline.\r\nnew one\r\n"
                                  "A first?\r\n" + std::string(255, 'q') + "\r\n");
}

TEST_F(TaglineSetupTest, ImportOfAFileThatCannotBeReadChangesNothing) {
    ui.AnswerFile(dir.MakeDir("folder"));
    setup.SetUp();
    setup.Import();
    EXPECT_THAT(ui.Texts(), ElementsAre("Cannot read " + dir.File("folder") + "."));
    EXPECT_EQ(dir.Read("lp.tag"), kTagFile);
}

TEST_F(TaglineSetupTest, NextAndLastStopAtTheEndsWithTheErrorSound) {
    setup.SetUp();
    setup.Last();
    setup.Last();
    EXPECT_EQ(setup.selected(), 0);
    EXPECT_THAT(sound.events, ElementsAre(4));
    for (int i = 0; i < 4; ++i) setup.Next();
    EXPECT_EQ(setup.selected(), 3);
    EXPECT_EQ(tags.tagIndex, 3);
    EXPECT_THAT(sound.events, ElementsAre(4, 4));
}

TEST_F(TaglineSetupTest, SearchSelectsTheFirstEntryHoldingTheTextInItsCase) {
    setup.SetUp();
    ui.AnswerInput("ob");
    setup.Search();
    EXPECT_THAT(ui.prompts, ElementsAre("Larkpost|Enter search text||255"));
    EXPECT_EQ(setup.selected(), 1);
    ui.AnswerInput("ALPHA and OMEGA");
    ui.AnswerInput("");
    ui.AnswerInput(std::nullopt);
    setup.Search();
    setup.Search();
    setup.Search();
    EXPECT_THAT(ui.Texts(), ElementsAre("Search string not found.", "Nothing to search for!"));
    EXPECT_EQ(ui.boxes[0].style, kBoxExclamation);
    EXPECT_EQ(tags.tagIndex, 1);
}

TEST_F(TaglineSetupTest, ABackgroundClickPicksAndSelectsTheNewTagline) {
    state.settings.tagPickSequence = 1;
    setup.SetUp();  // "Bob again", index 1: the next pick reads line 2 of the file
    setup.PickAgain();
    EXPECT_EQ(state.settings.currentTagline, "bob says hi");
    EXPECT_EQ(setup.selected(), 2);
    EXPECT_EQ(tags.tagIndex, 2);
}

TEST_F(TaglineSetupTest, OkSettlesTheTaglineAndTheFlags) {
    setup.SetUp();
    setup.Ok(std::string(90, 't'), {TaglineMode::kDontChange, false, false, true});
    const Settings& s = state.settings;
    EXPECT_EQ(s.currentTagline, std::string(77, 't'));
    EXPECT_EQ(s.tagDontChange, 1);
    EXPECT_EQ(s.tagPickSequence + s.tagPickRandom + s.tagGuessBest, 0);
    EXPECT_EQ(s.autoGrabOff, 1);
    EXPECT_EQ(s.askGrabOff, 1);
    EXPECT_EQ(s.tagConferenceSpecific, 1);
    setup.Ok("Bob again", {TaglineMode::kRandom, true, true, false});
    EXPECT_EQ(s.tagPickRandom, 1);
    EXPECT_EQ(s.tagDontChange, 0);
    EXPECT_EQ(s.autoGrabOff, 0);
    EXPECT_EQ(s.askGrabOff, 0);
}

TEST_F(TaglineSetupTest, HelpShowsItsFiveLines) {
    setup.Help();
    ASSERT_EQ(ui.helpShown.size(), 1u);
    EXPECT_THAT(ui.helpShown[0], ElementsAre("This dialog lets you pick taglines using the drop-down list.",
                                             "You can create new tags and edit old ones.",
                                             "The pushbuttons on left pick the mode to use when sending.",
                                             "You can import an ASCII list of tags using the import button.",
                                             "Above the next and last buttons is shown the number of taglines."));
}

TEST_F(TaglineSetupTest, AReadOnlyFileIsNeverRewritten) {
    ASSERT_EQ(chmod(dir.File("lp.tag").c_str(), 0444), 0);
    setup.SetUp();
    setup.Add("new");
    setup.Erase("bob");
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_THAT(ui.boxes[0].text, HasSubstr("is read-only"));
    EXPECT_EQ(dir.Read("lp.tag"), kTagFile);
    EXPECT_EQ(setup.entries().Count(), 4);
}

// A rewrite from the part that was read would drop the rest of the file.
TEST_F(TaglineSetupTest, AFileBeyondTheReadBoundIsListedInPartAndNeverRewritten) {
    std::string huge;
    while (huge.size() <= 16u * 1024 * 1024) huge += std::string(99, 'h') + "\r\n";
    dir.Write("lp.tag", huge);
    setup.SetUp();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_THAT(ui.boxes[0].text, HasSubstr("larger than 16 MB"));
    EXPECT_GT(setup.entries().Count(), 0);
    setup.Add("new");
    EXPECT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(dir.Read("lp.tag").size(), huge.size());
}

TEST_F(TaglineSetupTest, AFileThatCannotBeWrittenLosesNothing) {
    std::remove(dir.File("lp.tag").c_str());
    dir.MakeDir("lp.tag");  // in the way of the file
    setup.SetUp();
    EXPECT_EQ(setup.entries().Count(), 0);
    ui.boxes.clear();
    setup.Add("kept in memory only?");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_THAT(ui.boxes[0].text, HasSubstr("The taglines were not saved"));
    EXPECT_EQ(setup.entries().Count(), 0);
}

TEST_F(TaglineSetupTest, AnUpperCaseFileIsTheOneRewritten) {
    std::remove(dir.File("lp.tag").c_str());
    dir.Write("LP.TAG", "old\r\n");
    setup.SetUp();
    setup.Add("new");
    EXPECT_THAT(test::NamesIn(dir.path()), ElementsAre("LP.TAG"));
    EXPECT_EQ(dir.Read("LP.TAG"), "new\r\nold\r\n");
}

}  // namespace
}  // namespace lp
