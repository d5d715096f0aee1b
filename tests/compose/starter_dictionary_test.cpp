// The starter dictionary the build makes from the system's word list.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "compose/spell_setup.h"
#include "compose/spell_test_support.h"
#include "compose/spelling.h"
#include "formats/text.h"
#include "platform/files.h"
#include "state/app_state.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

TEST(StarterDictionaryTest, IsUpperCaseWordsSortedOnePerCrLfLine) {
    std::optional<std::string> bytes = ReadWholeFile(LARKPOST_DICTIONARY);
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(bytes->ends_with("\r\n"));
    // Letters, and an apostrophe only between two of them (CAN'T).
    const std::regex word("[A-Z]+('[A-Z]+)*");
    std::string previous;
    int count = 0;
    size_t pos = 0;
    while (pos < bytes->size()) {
        const size_t end = bytes->find("\r\n", pos);
        ASSERT_NE(end, std::string::npos);
        const std::string line = bytes->substr(pos, end - pos);
        ASSERT_TRUE(std::regex_match(line, word)) << line;
        ASSERT_FALSE(line.ends_with("'S")) << line;
        ASSERT_LT(CompareNoCase(previous, line), 0) << previous << " / " << line;
        previous = line;
        ++count;
        pos = end + 2;
    }
    EXPECT_GT(count, 60000);
    EXPECT_LT(count, 65536);
    EXPECT_TRUE(FileExists(std::string(LARKPOST_DICTIONARY) + ".copyright"));
}

// The starter dictionary as a program directory without its own words loads it.
class LoadedStarterTest : public ::testing::Test {
protected:
    LoadedStarterTest() {
        state.programDirectory = dir.path();
        state.starterDictionary = LARKPOST_DICTIONARY;
        LoadDictionary(state, ui);
    }
    test::TempDir dir;
    test::ScriptedUi ui;
    AppState state;
};

TEST_F(LoadedStarterTest, KnowsEnglishAndNoProperNouns) {
    EXPECT_TRUE(ui.boxes.empty());
    for (const char* word : {"walking", "houses", "spelling", "tagline", "message"}) {
        SCOPED_TRACE(word);
        EXPECT_TRUE(IsKnownWord(state, word));
    }
    for (const char* word : {"teh", "wich", "recieve", "xqzt"}) {
        SCOPED_TRACE(word);
        EXPECT_FALSE(IsKnownWord(state, word));
    }
}

// The word list holds accented words (cafe, cliche, fiance with their
// accents, Vazquez): none of them may leave a piece behind.
TEST_F(LoadedStarterTest, HoldsNoPieceOfAWordWithOtherCharacters) {
    ASSERT_GT(state.SpellWords.Count(), 60000);
    for (const char* piece : {"CAF", "CLICH", "FIANC", "SOUFFL", "NAIVET", "ZQUEZ", "TE", "GE", "RES"}) {
        SCOPED_TRACE(piece);
        EXPECT_FALSE(state.SpellWords.ContainsNoCase(piece));
    }
    // A word with an apostrophe inside is kept whole.
    for (const char* word : {"CAN'T", "O'CLOCK", "SHOULDN'T"}) {
        SCOPED_TRACE(word);
        EXPECT_TRUE(state.SpellWords.ContainsNoCase(word));
    }
}

class StarterSuggestionsTest : public test::SpellFixture, public ::testing::Test {
protected:
    StarterSuggestionsTest() : SpellFixture("") { state.starterDictionary = LARKPOST_DICTIONARY; }
};

TEST_F(StarterSuggestionsTest, TehSuggestsWordsBeginningWithTe) {
    state.spellGrab = "TEH";
    SpellSetup setup(state, edit, ui, sound);
    setup.SetUp();
    std::vector<std::string> shown;
    for (int i = 0; i < setup.suggestions().Count(); ++i) shown.emplace_back(setup.suggestions().At(i));
    EXPECT_THAT(shown, ::testing::ElementsAre("TEA", "TEABAG", "TEACH", "TEACHABLE", "TEACHER", "TEACHERS", "TEACHES",
                                              "TEACHING", "TEACHINGS"));
    EXPECT_EQ(setup.selected(), 0);
}

}  // namespace
}  // namespace lp
