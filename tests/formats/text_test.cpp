#include "formats/text.h"

#include <gtest/gtest.h>

namespace lp {
namespace {

struct TrimCase {
    const char* name;
    const char* in;
    const char* out;
};

void PrintTo(const TrimCase& c, std::ostream* out) { *out << c.name; }

class TrimTrailingBlanksOf : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimTrailingBlanksOf, KeepsOneCharacterAndTabs) {
    EXPECT_EQ(TrimTrailingBlanks(GetParam().in), GetParam().out) << '"' << GetParam().in << '"';
}

INSTANTIATE_TEST_SUITE_P(Texts, TrimTrailingBlanksOf,
                         ::testing::Values(TrimCase{"Empty", "", ""}, TrimCase{"OneLetter", "A", "A"},
                                           TrimCase{"OneBlank", " ", " "}, TrimCase{"OnlyBlanksKeepOne", "     ", " "},
                                           TrimCase{"Name", "JOHN SMITH   ", "JOHN SMITH"},
                                           TrimCase{"LeadingBlanksStay", "  lead", "  lead"},
                                           TrimCase{"TabStays", "tab\t ", "tab\t"},
                                           TrimCase{"OneTrailingBlank", "x ", "x"}),
                         ::testing::PrintToStringParamName());

TEST(BlanksTrimmed, BothEnds) {
    EXPECT_EQ(BlanksTrimmed("  ALL  "), "ALL");
    EXPECT_EQ(BlanksTrimmed("    "), "");
    EXPECT_EQ(BlanksTrimmed("\tA B "), "\tA B");
}

struct ParseIntCase {
    const char* name;
    const char* in;
    int32_t value;
    int error;
};

void PrintTo(const ParseIntCase& c, std::ostream* out) { *out << c.name; }

class ParseIntOf : public ::testing::TestWithParam<ParseIntCase> {};

TEST_P(ParseIntOf, ValuesAndErrorPositions) {
    const ParseIntCase& c = GetParam();
    ParsedInt r = ParseInt(c.in);
    EXPECT_EQ(r.value, c.value) << '"' << c.in << '"';
    EXPECT_EQ(r.errorPosition, c.error) << '"' << c.in << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseIntOf,
    ::testing::Values(ParseIntCase{"Zero", "0", 0, 0}, ParseIntCase{"Decimal", "150", 150, 0},
                      ParseIntCase{"LeadingBlanks", "   42", 42, 0}, ParseIntCase{"PlusSign", "+7", 7, 0},
                      ParseIntCase{"MinusSign", "-12", -12, 0}, ParseIntCase{"Hex", "$1F", 31, 0},
                      ParseIntCase{"HexLowerCase", "$ff", 255, 0}, ParseIntCase{"NegativeHex", "-$10", -16, 0},
                      ParseIntCase{"Largest", "2147483647", 2147483647, 0},
                      ParseIntCase{"Smallest", "-2147483648", INT32_MIN, 0},
                      ParseIntCase{"Empty", "", 0, 1},  // empty remainder
                      ParseIntCase{"OnlyBlanks", "    ", 0, 5},
                      ParseIntCase{"TrailingBlank", "12 ", 0, 3},  // the whole text must be used
                      ParseIntCase{"TrailingLetter", "1x", 0, 2},
                      ParseIntCase{"LetterAfterBlanks", "  a", 0, 3},  // the skipped blanks count
                      ParseIntCase{"OnlyASign", "-", 0, 2}, ParseIntCase{"OnlyTheHexMark", "$", 0, 2},
                      ParseIntCase{"NoHexDigit", "$G", 0, 2}, ParseIntCase{"TrailingTab", "12\t", 0, 3},
                      // 32-bit overflow at the digit that overflows.
                      ParseIntCase{"OneOverTheLargest", "2147483648", 0, 10},
                      ParseIntCase{"OneUnderTheSmallest", "-2147483649", 0, 11},
                      ParseIntCase{"HexOverflow", "$80000000", 0, 9},
                      ParseIntCase{"FarTooLarge", "99999999999", 0, 10}),
    ::testing::PrintToStringParamName());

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

TEST(BreaksToBlanks, EachLineBreakIsOneBlank) { EXPECT_EQ(BreaksToBlanks("a\r\nb\rc\nd\r\n\r\ne"), "a b c d  e"); }

TEST(UpperAscii, ChangesOnlyTheLettersAToZ) { EXPECT_EQ(UpperAscii("My_mail.db \x82\xE9"), "MY_MAIL.DB \x82\xE9"); }

TEST(CutAtCharacter, NeverSplitsAUtf8Character) {
    EXPECT_EQ(CutAtCharacter("abc", 5), "abc");
    EXPECT_EQ(CutAtCharacter("ab\xC3\xA9", 3), "ab");
    EXPECT_EQ(CutAtCharacter("ab\xC3\xA9", 4), "ab\xC3\xA9");
    EXPECT_EQ(CutAtCharacter("\xE2\x94\x80x", 2), "");
}
}  // namespace
}  // namespace lp
