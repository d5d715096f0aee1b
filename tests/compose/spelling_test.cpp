#include "compose/spelling.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "compose/spell_test_support.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "tables/sound_events.h"

namespace lp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kWords = "AND\r\nHOUSE\r\nKNOWN\r\nNITE\r\nRECEIVE\r\nTHE\r\nWALK\r\nWELL\r\nWORK\r\n";

class SpellingTest : public test::SpellFixture, public ::testing::Test {
protected:
    SpellingTest() : SpellFixture(kWords) {}

    std::vector<std::string> Grabs() const {
        std::vector<std::string> grabs;
        for (const test::SpellAsked& asked : dialogs.asked) grabs.push_back(asked.grab);
        return grabs;
    }
    void Check(const std::string& text) {
        edit.Append(text);
        CheckSpelling(reading, dialogs);
    }
};

TEST_F(SpellingTest, EndingsAreCutBeforeTheDictionaryIsAsked) {
    LoadDictionary(state, ui);
    for (const char* word : {"WALKING", "walked", "WALKER", "WALKS", "WALKY", "HOUSES", "WORKERS", "'walk'", "RECEI",
                             "ED", "ITS", "nitely", "knowns"}) {
        SCOPED_TRACE(word);
        EXPECT_TRUE(IsKnownWord(state, word));
    }
    for (const char* word : {"WALLZ", "HOSUE", "TEH", "REC'IVE"}) {
        SCOPED_TRACE(word);
        EXPECT_FALSE(IsKnownWord(state, word));
    }
    EXPECT_EQ(SpellStem("WORKERS"), "WORK");
    EXPECT_EQ(SpellStem("nations"), "N");
    EXPECT_EQ(SpellStem("CITY"), "C");
    EXPECT_EQ(SpellStem("KINDLY"), "KIND");
    EXPECT_EQ(SpellStem("CAT'S"), "CAT");
    EXPECT_EQ(SpellForm("'don't'"), "DON'T");
}

TEST_F(SpellingTest, DigitsAndHyphensSplitWordsAndOnlyUnknownOnesAreAsked) {
    Check("A well-known 2nite walk\r\nby the hosue, ED and ITS.");

    EXPECT_THAT(Grabs(), ElementsAre("HOSUE"));
    // Selected in the box at its own place while SPELL is open.
    EXPECT_EQ(dialogs.asked[0].selected, "hosue");
    EXPECT_EQ(ui.boxes.front().text, "\r\n\r\nCheck spelling of this message?");
    EXPECT_EQ(ui.boxes.front().style, kBoxYesNoQuestion);
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_THAT(sound.events, ElementsAre(sound::kUserError));
    EXPECT_TRUE(state.spellUnknownMet);
    // The caret ends behind the last word examined.
    int start = 0, end = 0;
    edit.GetSelection(&start, &end);
    EXPECT_EQ(start, end);
    EXPECT_EQ(edit.TextBetween(start - 3, start), "ITS");
}

TEST_F(SpellingTest, ACleanMessageIsSaidToBeCorrect) {
    Check("Walking well, working.");
    EXPECT_THAT(dialogs.asked, IsEmpty());
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].text, "\r\n\r\nAll words check correct.");
    EXPECT_EQ(ui.boxes[1].style, kBoxInformation);
    EXPECT_THAT(sound.events, IsEmpty());
}

TEST_F(SpellingTest, NoChecksNothing) {
    ui.Answer(kAnswerNo);
    Check("wrods wrods");
    EXPECT_THAT(dialogs.asked, IsEmpty());
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(state.SpellWords.Count(), 0);
}

TEST_F(SpellingTest, AbortEndsTheCheck) {
    dialogs.act = [](SpellSetup& setup) { setup.Abort(); };
    Check("frist\r\nsecnod");
    EXPECT_THAT(Grabs(), ElementsAre("FRIST"));
}

TEST_F(SpellingTest, AUseOfAnotherLengthKeepsTheRestOfTheLineInPlace) {
    dialogs.act = [](SpellSetup& setup) {
        setup.Select(0);
        setup.Use();
    };
    Check("wo walkz hosuez wlk");
    // WALKZ and HOSUEZ become their first suggestion in lower case; WLK has
    // only "no worthy match", which is no word to put in. Each later ask
    // still selects exactly the word it names.
    ASSERT_EQ(dialogs.asked.size(), 3u);
    EXPECT_EQ(dialogs.asked[1].selected, "hosuez");
    EXPECT_EQ(dialogs.asked[2].selected, "wlk");
    EXPECT_EQ(edit.Text(), "wo walk house wlk");
}

TEST_F(SpellingTest, ALineOverTheOldLimitIsExaminedWhole) {
    Check(std::string(300, 'x') + " wrod");
    EXPECT_THAT(Grabs(), ElementsAre(std::string(255, 'X'), "WROD"));
}

class NoDictionaryTest : public test::SpellFixture, public ::testing::Test {
protected:
    NoDictionaryTest() : SpellFixture("") {}
};

TEST_F(NoDictionaryTest, WithoutAStarterEveryLongerWordIsAskedAndTheFirstAddMakesTheFile) {
    dialogs.act = [](SpellSetup& setup) { setup.Add(setup.word()); };
    edit.Append("ED ITS go walking");
    CheckSpelling(reading, dialogs);

    ASSERT_GE(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].text, "No spellcheck file found!");
    EXPECT_EQ(ui.boxes[1].style, kBoxStop);
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].grab, "WALKING");
    EXPECT_EQ(dir.Read("lp.spl"), "WALKING\r\n");
}

TEST_F(NoDictionaryTest, AMissingDictionaryIsCopiedFromTheStarterWithoutAWord) {
    const std::string starter = dir.Write("shipped/lp.spl", "WALK\r\nWELL\r\n");
    state.starterDictionary = starter;
    LoadDictionary(state, ui);
    EXPECT_THAT(ui.boxes, IsEmpty());
    EXPECT_EQ(dir.Read("lp.spl"), "WALK\r\nWELL\r\n");
    EXPECT_EQ(state.SpellWords.Count(), 2);
    EXPECT_EQ(state.dictionarySize, 2);
}

TEST_F(NoDictionaryTest, AStarterThatIsGoneIsTold) {
    state.starterDictionary = dir.File("nowhere/lp.spl");
    LoadDictionary(state, ui);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"No spellcheck file found!"});
    EXPECT_FALSE(FileExists(dir.File("lp.spl")));
}

}  // namespace
}  // namespace lp
