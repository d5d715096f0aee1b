#include "platform/dos_pattern.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace lp {
namespace {

struct PatternCase {
    const char* name;
    const char* pattern;
    bool matches;
};

TEST(DosPattern, MatchesLikeDos) {
    const PatternCase cases[] = {
        // Packets: "?" takes any one character of the extension.
        {"LARK.QWK", "*.?w?", true},
        {"lark.qw1", "*.?w?", true},
        {"lark.QWK", "*.?W?", true},
        {"lark.rep", "*.?w?", false},
        {"lark.w", "*.?w?", false},  // the first "?" must take a character
        {"lark", "*.?w?", false},
        // "?" at the end of the extension may take nothing.
        {"X.REP", "*.re?", true},
        {"x.re", "*.re?", true},
        {"x.r", "*.re?", false},
        {"x.reps", "*.re?", false},
        // ... and at the end of the name part.
        {"ab.txt", "ab??.txt", true},
        {"a.txt", "a?c.txt", false},  // but not in the middle
        // "*.*" is every name, with or without a dot.
        {"BLT-1.TXT", "blt-*.*", true},
        {"blt-12", "blt-*.*", true},
        {"blt.txt", "blt-*.*", false},
        {"anything", "*.*", true},
        {".hidden", "*.*", true},
        {"a.b.c", "*.*", true},
        // A name part without "*" must be the whole name.
        {"WELCOME", "welcome.*", true},
        {"welcome.txt", "welcome.*", true},
        {"welcome2.txt", "welcome.*", false},
        {"newfiles.txt", "news.*", false},
        // Several dots: the extension is after the last one.
        {"lark.tar.qwk", "*.qwk", true},
        {"lark.qwk.bak", "*.qwk", false},
        {"welcome.tar.gz", "welcome.*", false},
        // Exact names, without regard to case; only ASCII letters fold.
        {"MESSAGES.DAT", "messages.dat", true},
        {"messages.dat", "MESSAGES.DAT", true},
        {"messages.da", "MESSAGES.DAT", false},
        {"\x8E.db", "\x84.db", false},
        // A pattern without a dot asks for a name without an extension.
        {"readme", "readme", true},
        {"readme.txt", "readme", false},
        {"readme", "*", true},
        {"readme.txt", "*", false},
        // "*" backtracks.
        {"aXbXc.msg", "*x*c.msg", true},
        {"aXbXd.msg", "*x*c.msg", false},
        {"ab", "*a?", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchesDosPattern(c.name, c.pattern), c.matches)
            << "name " << c.name << " pattern " << c.pattern;
    }
}

class DirectorySearch : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"LARK.QWK", "other.qw1", "Blt-2.TXT", "blt-1.txt", "notes.doc"})
            dir.Write(name, "x");
        dir.MakeDir("sub.qwk");  // a directory that matches the pattern
        dir.Write("inner/deep.qwk", "x");
    }
    test::TempDir dir;
};

TEST_F(DirectorySearch, FindFilesListsMatchingRegularFilesSorted) {
    EXPECT_EQ(FindFiles(dir.path(), "*.?w?"), (std::vector<std::string>{"LARK.QWK", "other.qw1"}));
    EXPECT_EQ(FindFiles(dir.path(), "blt-*.*"), (std::vector<std::string>{"blt-1.txt", "Blt-2.TXT"}));
    EXPECT_TRUE(FindFiles(dir.path(), "*.zip").empty());
}

TEST_F(DirectorySearch, FindFilesInMissingDirectoryIsEmpty) {
    EXPECT_TRUE(FindFiles(dir.File("nowhere"), "*.*").empty());
}

TEST_F(DirectorySearch, FindFileNoCaseFindsAnySpellingButPrefersTheExactOne) {
    EXPECT_EQ(FindFileNoCase(dir.path(), "lark.qwk"), "LARK.QWK");
    EXPECT_EQ(FindFileNoCase(dir.path(), "BLT-1.TXT"), "blt-1.txt");
    EXPECT_EQ(FindFileNoCase(dir.path(), "lark.qw"), std::nullopt);
    EXPECT_EQ(FindFileNoCase(dir.path(), "SUB.QWK"), std::nullopt);  // directories are not files

    dir.Write("lark.qwk", "y");
    EXPECT_EQ(FindFileNoCase(dir.path(), "lark.qwk"), "lark.qwk");
    EXPECT_EQ(FindFileNoCase(dir.path(), "LARK.QWK"), "LARK.QWK");
}

}  // namespace
}  // namespace lp
