#include "formats/text.h"

#include <gtest/gtest.h>

namespace lp {
namespace {

TEST(TrimTrailingBlanks, KeepsOneCharacterAndTabs) {
    struct Case { const char* in; const char* out; } cases[] = {
        {"", ""}, {"A", "A"}, {" ", " "}, {"     ", " "}, {"JOHN SMITH   ", "JOHN SMITH"},
        {"  lead", "  lead"}, {"tab\t ", "tab\t"}, {"x ", "x"},
    };
    for (const auto& c : cases) EXPECT_EQ(TrimTrailingBlanks(c.in), c.out) << '"' << c.in << '"';
}

TEST(BlanksTrimmed, BothEnds) {
    EXPECT_EQ(BlanksTrimmed("  ALL  "), "ALL");
    EXPECT_EQ(BlanksTrimmed("    "), "");
    EXPECT_EQ(BlanksTrimmed("\tA B "), "\tA B");
}

TEST(ParseInt, ValuesAndErrorPositions) {
    struct Case { const char* in; int32_t value; int error; } cases[] = {
        {"0", 0, 0},
        {"150", 150, 0},
        {"   42", 42, 0},
        {"+7", 7, 0},
        {"-12", -12, 0},
        {"$1F", 31, 0},
        {"$ff", 255, 0},
        {"-$10", -16, 0},
        {"2147483647", 2147483647, 0},
        {"-2147483648", INT32_MIN, 0},
        {"", 0, 1},            // empty remainder
        {"    ", 0, 5},        // only blanks
        {"12 ", 0, 3},         // the whole text must be used
        {"1x", 0, 2},
        {"  a", 0, 3},         // the skipped blanks count
        {"-", 0, 2},
        {"$", 0, 2},
        {"$G", 0, 2},
        {"12\t", 0, 3},
        {"2147483648", 0, 10}, // 32-bit overflow at the digit that overflows
        {"-2147483649", 0, 11},
        {"$80000000", 0, 9},
        {"99999999999", 0, 10},
    };
    for (const auto& c : cases) {
        ParsedInt r = ParseInt(c.in);
        EXPECT_EQ(r.value, c.value) << '"' << c.in << '"';
        EXPECT_EQ(r.errorPosition, c.error) << '"' << c.in << '"';
    }
}

TEST(CaseInsensitiveCompare, FoldsAsciiLettersOnly) {
    EXPECT_EQ(CompareNoCase("Alpha", "alpha"), 0);
    EXPECT_LT(CompareNoCase("alpha", "Beta"), 0);
    EXPECT_LT(CompareNoCase("BOB", "bobby"), 0);
    EXPECT_NE(CompareNoCase("\x80", "\x87"), 0);  // CP437 letters are not folded
    EXPECT_TRUE(EqualsNoCase("John Smith", "JOHN SMITH"));
    EXPECT_FALSE(EqualsNoCase("BOB", "BOBBY"));
    EXPECT_TRUE(StartsWithNoCase("BOBBY", "bob"));
    EXPECT_FALSE(StartsWithNoCase("BO", "bob"));
}

}  // namespace
}  // namespace lp
