#include "compose/spell_setup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "compose/spell_test_support.h"
#include "compose/spelling.h"
#include "platform/ui.h"
#include "tables/sound_events.h"

namespace lp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::string> Entries(const StringList& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.Count(); ++i) entries.emplace_back(list.At(i));
    return entries;
}

class SpellSetupTest : public test::SpellFixture, public ::testing::Test {
protected:
    SpellSetupTest() : SpellFixture("WALK\r\nWALL\r\nWALLET\r\n") {}
    SpellSetup Open(const std::string& grab) {
        state.spellGrab = grab;
        SpellSetup setup(state, edit, ui, sound);
        setup.SetUp();
        return setup;
    }
};

TEST_F(SpellSetupTest, SuggestionsStartAtTheLongestHalfThatBeginsAnEntry) {
    SpellSetup setup = Open("WALLZ");
    EXPECT_EQ(setup.word(), "WALLZ");
    EXPECT_EQ(setup.shownCount(), 3);
    EXPECT_THAT(Entries(setup.suggestions()), ElementsAre("WALK", "WALL", "WALLET", "WALLET", "WALLET", "WALLET",
                                                          "WALLET", "WALLET", "WALLET"));
    EXPECT_EQ(setup.selected(), 0);
    EXPECT_THAT(sound.events, IsEmpty());
}

TEST_F(SpellSetupTest, AFirstLetterAloneIsNoWorthyMatch) {
    SpellSetup setup = Open("WXYZ");
    EXPECT_THAT(Entries(setup.suggestions()), ElementsAre(kNoWorthyMatch));
    EXPECT_EQ(setup.selected(), -1);
    EXPECT_THAT(sound.events, ElementsAre(sound::kSpellButton));
}

TEST_F(SpellSetupTest, FromTheMenuThereAreNoSuggestions) {
    SpellSetup setup = Open("");
    EXPECT_THAT(Entries(setup.suggestions()), IsEmpty());
    EXPECT_THAT(sound.events, IsEmpty());
    EXPECT_EQ(setup.shownCount(), 3);
}

TEST_F(SpellSetupTest, AddTakesTheWholeTextAndRewritesTheDictionary) {
    SpellSetup setup = Open("ANTIDISESTABLISHMENTARIANISM");
    setup.Add("");
    setup.Add("wal");
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"Nothing to add!", "wal is already in the dictionary!"}));
    EXPECT_EQ(ui.boxes[1].style, kBoxOk);
    EXPECT_FALSE(setup.closed());

    setup.Add("antidisestablishmentarianism");
    EXPECT_TRUE(setup.closed());
    EXPECT_EQ(dir.Read("lp.spl"), "ANTIDISESTABLISHMENTARIANISM\r\nWALK\r\nWALL\r\nWALLET\r\n");
    EXPECT_EQ(setup.suggestions().At(setup.selected()), "ANTIDISESTABLISHMENTARIANISM");
    // Stored whole, so the same word is no longer questioned.
    EXPECT_TRUE(IsKnownWord(state, "antidisestablishmentarianism"));
}

TEST_F(SpellSetupTest, ALineBreakInTheTextNeverSplitsALineOfTheFile) {
    SpellSetup setup = Open("");
    setup.Add("two\r\nwords");
    EXPECT_EQ(dir.Read("lp.spl"), "TWO WORDS\r\nWALK\r\nWALL\r\nWALLET\r\n");
}

TEST_F(SpellSetupTest, EraseDeletesTheFirstEntryThatBeginsWithTheTextAndStaysOpen) {
    SpellSetup setup = Open("");
    setup.Erase("");
    setup.Erase("zebra");
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"Nothing to delete!", "Not found in dictionary!"}));
    setup.Erase("wall");
    EXPECT_EQ(dir.Read("lp.spl"), "WALK\r\nWALLET\r\n");
    EXPECT_FALSE(setup.closed());
}

TEST_F(SpellSetupTest, UseReplacesTheSelectionWithTheSuggestionInLowerCase) {
    edit.Append("a wallz here");
    SpellSetup setup = Open("WALLZ");
    setup.Use();
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"No text selected in edit window to replace!"});
    EXPECT_TRUE(setup.closed());

    edit.SetSelection(2, 7);
    SpellSetup chosen = Open("WALLZ");
    chosen.Select(1);
    chosen.Use();
    EXPECT_EQ(edit.Text(), "a wall here");
    EXPECT_FALSE(state.editBusy);

    edit.SetSelection(2, 6);
    SpellSetup none = Open("WALLZ");
    none.Select(-1);
    none.Use();
    EXPECT_EQ(edit.Text(), "a wall here");
}

TEST_F(SpellSetupTest, OkStoresTheOptionsAndAbortEndsTheCheck) {
    SpellSetup setup = Open("");
    setup.Ok(true, false);
    EXPECT_EQ(state.settings.spellWhileTyping, 1);
    EXPECT_EQ(state.settings.spellWhenSending, 0);
    EXPECT_FALSE(state.spellAbort);
    setup.Abort();
    EXPECT_TRUE(state.spellAbort);
    setup.Help();
    ASSERT_EQ(ui.helpShown.size(), 1u);
    EXPECT_EQ(ui.helpShown[0].front(), "If you know the unknown word is correct, click on ADD.");
    EXPECT_EQ(ui.helpShown[0].back(), "Click on USE to replace your word with suggested word.");
}

class UnreadableDictionaryTest : public test::SpellFixture, public ::testing::Test {
protected:
    // A folder of that name: unreadable even for root, who runs CI.
    UnreadableDictionaryTest() : SpellFixture("") { dir.Write("lp.spl/inside", "WALK\r\n"); }
};

TEST_F(UnreadableDictionaryTest, ADictionaryThatWasNotReadIsNeverRewritten) {
    state.spellGrab = "WALKZ";
    SpellSetup setup(state, edit, ui, sound);
    setup.SetUp();
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes[0].text, "Cannot read lp.spl: it is a folder");
    EXPECT_EQ(ui.boxes[0].style, kBoxStop);

    setup.Add("walkz");
    setup.Erase("walk");
    EXPECT_EQ(ui.boxes.size(), 3u);
    EXPECT_EQ(dir.Read("lp.spl/inside"), "WALK\r\n");
    EXPECT_EQ(state.SpellWords.Count(), 0);
    // A later opening does not read again, and still refuses.
    SpellSetup again(state, edit, ui, sound);
    again.SetUp();
    again.Add("walkz");
    EXPECT_EQ(ui.boxes.size(), 4u);
    EXPECT_FALSE(again.closed());
}

}  // namespace
}  // namespace lp
