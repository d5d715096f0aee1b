/*
 * Checks wildcard matching of file names in the DOS manner, then directory searches over a small
 * tree of real files. The table pairs a name and a pattern with the expected answer, so the
 * matching rules are tested without touching the disk. The directory tests share a fixture that
 * fills a temporary directory before each test. They expect names to come back as spelled on disk,
 * directories to be left out, and a lookup by name to ignore case unless an exact spelling exists.
 */
#include "platform/dos_pattern.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace lp {
namespace {

struct PatternCase {
    const char* name;
    const char* file;
    const char* pattern;
    // The expected answer; rows that must fail matter as much as those that match, since they mark
    // where a wildcard stops.
    bool matches;
};

// Supplies the test name through PrintToStringParamName, so the names in the table must be unique
// and free of blanks and punctuation.
void PrintTo(const PatternCase& c, std::ostream* out) { *out << c.name; }

class DosPatternMatch : public ::testing::TestWithParam<PatternCase> {};

TEST_P(DosPatternMatch, MatchesLikeDos) {
    const PatternCase& c = GetParam();
    EXPECT_EQ(MatchesDosPattern(c.file, c.pattern), c.matches) << "name " << c.file << " pattern " << c.pattern;
}

// Name and extension are matched as two parts, divided at the last dot: welcome.tar.gz has the
// name part "welcome.tar", which "welcome" does not cover. A "?" may go unused only when the part
// has run out and no literal follows. For "*.?w?" and lark.w, the first "?" takes the "w", leaving
// nothing for the literal "w", so it fails. For "*x*c" and aXbXc, the first star takes "a", "x"
// takes "X", and the second star grows to "bX" before "c" fits.
INSTANTIATE_TEST_SUITE_P(
    Cases, DosPatternMatch,
    ::testing::Values(
        // Packets: "?" takes any one character of the extension.
        PatternCase{"QuestionMarksTakeAnyCharacter", "LARK.QWK", "*.?w?", true},
        PatternCase{"QuestionMarkTakesADigit", "lark.qw1", "*.?w?", true},
        PatternCase{"PatternCaseIsIgnored", "lark.QWK", "*.?W?", true},
        PatternCase{"OtherExtensionFails", "lark.rep", "*.?w?", false},
        PatternCase{"FirstQuestionMarkMustTakeACharacter", "lark.w", "*.?w?", false},
        PatternCase{"NoExtensionFailsAnExtensionPattern", "lark", "*.?w?", false},
        // "?" at the end of the extension may take nothing.
        PatternCase{"LastQuestionMarkTakesOne", "X.REP", "*.re?", true},
        PatternCase{"LastQuestionMarkTakesNothing", "x.re", "*.re?", true},
        PatternCase{"ShorterExtensionFails", "x.r", "*.re?", false},
        PatternCase{"LongerExtensionFails", "x.reps", "*.re?", false},
        // ... and at the end of the name part.
        PatternCase{"QuestionMarksAtTheEndOfTheNameTakeNothing", "ab.txt", "ab??.txt", true},
        // ... but not in the middle.
        PatternCase{"QuestionMarkInTheMiddleMustTakeOne", "a.txt", "a?c.txt", false},
        // "*.*" is every name, with or without a dot.
        PatternCase{"StarDotStarWithExtension", "BLT-1.TXT", "blt-*.*", true},
        PatternCase{"StarDotStarWithoutExtension", "blt-12", "blt-*.*", true},
        PatternCase{"StarDotStarKeepsTheNameStart", "blt.txt", "blt-*.*", false},
        PatternCase{"StarDotStarTakesANameWithoutDot", "anything", "*.*", true},
        PatternCase{"StarDotStarTakesADotName", ".hidden", "*.*", true},
        PatternCase{"StarDotStarTakesSeveralDots", "a.b.c", "*.*", true},
        // A name part without "*" must be the whole name.
        PatternCase{"FixedNameAnyExtensionWithoutOne", "WELCOME", "welcome.*", true},
        PatternCase{"FixedNameAnyExtension", "welcome.txt", "welcome.*", true},
        PatternCase{"FixedNameIsTheWholeName", "welcome2.txt", "welcome.*", false},
        PatternCase{"FixedNameMustMatchEveryCharacter", "newfiles.txt", "news.*", false},
        // Several dots: the extension is after the last one.
        PatternCase{"ExtensionIsAfterTheLastDot", "lark.tar.qwk", "*.qwk", true},
        PatternCase{"InnerExtensionDoesNotCount", "lark.qwk.bak", "*.qwk", false},
        PatternCase{"NamePartRunsToTheLastDot", "welcome.tar.gz", "welcome.*", false},
        // Exact names, without regard to case; only ASCII letters fold.
        PatternCase{"ExactNameInUpperCase", "MESSAGES.DAT", "messages.dat", true},
        PatternCase{"ExactPatternInUpperCase", "messages.dat", "MESSAGES.DAT", true},
        PatternCase{"ExactNameMissingALetter", "messages.da", "MESSAGES.DAT", false},
        PatternCase{"OnlyAsciiLettersFold", "\x8E.db", "\x84.db", false},
        // A pattern without a dot asks for a name without an extension.
        PatternCase{"NoDotTakesANameWithoutExtension", "readme", "readme", true},
        PatternCase{"NoDotRefusesAnExtension", "readme.txt", "readme", false},
        PatternCase{"LoneStarTakesANameWithoutExtension", "readme", "*", true},
        PatternCase{"LoneStarRefusesAnExtension", "readme.txt", "*", false},
        // "*" backtracks.
        PatternCase{"StarBacktracks", "aXbXc.msg", "*x*c.msg", true},
        PatternCase{"StarBacktracksAndStillFails", "aXbXd.msg", "*x*c.msg", false},
        PatternCase{"StarThenLetterThenQuestionMark", "ab", "*a?", true}),
    ::testing::PrintToStringParamName());

// GoogleTest builds a new fixture object and runs SetUp for each test, so files that one test adds
// are not seen by the others.
class DirectorySearch : public ::testing::Test {
protected:
    void SetUp() override {
        // The spellings mix upper and lower case on purpose, and Blt-2.TXT is written before
        // blt-1.txt, so creation order differs from the sorted order expected later.
        for (const char* name : {"LARK.QWK", "other.qw1", "Blt-2.TXT", "blt-1.txt", "notes.doc"})
            dir.Write(name, "x");
        dir.MakeDir("sub.qwk");  // a directory that matches the pattern
        // Fits the packet pattern but lies one level down; its absence from the expected lists
        // shows that the search does not descend into subdirectories.
        dir.Write("inner/deep.qwk", "x");
    }
    test::TempDir dir;
};

TEST_F(DirectorySearch, FindFilesListsMatchingRegularFilesSorted) {
    EXPECT_EQ(FindFiles(dir.path(), "*.?w?"), (std::vector<std::string>{"LARK.QWK", "other.qw1"}));
    // The order ignores case: a plain byte comparison would put "Blt-2.TXT" first, because "B"
    // sorts before "b".
    EXPECT_EQ(FindFiles(dir.path(), "blt-*.*"), (std::vector<std::string>{"blt-1.txt", "Blt-2.TXT"}));
    EXPECT_TRUE(FindFiles(dir.path(), "*.zip").empty());
}

TEST_F(DirectorySearch, FindFilesInMissingDirectoryIsEmpty) {
    // A directory that does not exist gives an empty list, the same result as one without matches,
    // so callers cannot tell the two apart from the list.
    EXPECT_TRUE(FindFiles(dir.File("nowhere"), "*.*").empty());
}

TEST_F(DirectorySearch, FindFileNoCaseFindsAnySpellingButPrefersTheExactOne) {
    // The result is the spelling found on disk, not the one asked for, so it can be used to open
    // the file where case matters.
    EXPECT_EQ(FindFileNoCase(dir.path(), "lark.qwk"), "LARK.QWK");
    EXPECT_EQ(FindFileNoCase(dir.path(), "BLT-1.TXT"), "blt-1.txt");
    // The whole name has to agree; a beginning such as "lark.qw" is not enough.
    EXPECT_EQ(FindFileNoCase(dir.path(), "lark.qw"), std::nullopt);
    EXPECT_EQ(FindFileNoCase(dir.path(), "SUB.QWK"), std::nullopt);  // directories are not files

    // Puts a second file beside LARK.QWK that differs only in case, which needs a file system that
    // keeps such names apart. With both present, each request must return its own exact spelling,
    // so taking the first match that ignores case would not be enough.
    dir.Write("lark.qwk", "y");
    EXPECT_EQ(FindFileNoCase(dir.path(), "lark.qwk"), "lark.qwk");
    EXPECT_EQ(FindFileNoCase(dir.path(), "LARK.QWK"), "LARK.QWK");
}

}  // namespace
}  // namespace lp
