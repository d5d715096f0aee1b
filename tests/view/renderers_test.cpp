#include "view/renderers.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace lp {
namespace {

using Lines = std::vector<std::string>;
using Runs = std::vector<ColoredRun>;

// Unlike the defaults, every entry differs, so a test tells them apart.
constexpr ViewColors kColors{.background = 1, .message = 14, .quote = 11, .tags = 12};

std::string Field(std::string name) {
    name.resize(25, ' ');
    return name;
}

RenderRequest Request(const Lines& lines, int topLine = 0, int rows = 40, int columns = 80,
                      std::string to = Field("JOHN SMITH")) {
    return {lines, topLine, rows, columns, kColors, std::move(to)};
}

ColoredRun Drawn(int row, int column, std::string text, uint8_t fg, uint8_t bg) {
    return {row, column, std::move(text), fg, bg, {}, {}};
}

// --- Colour text ---

uint8_t ColorOfOnlyLine(const std::string& line, std::string to) {
    // Lines of text after it, so it is never among the last seven.
    Lines lines{line};
    lines.resize(10, "text");
    const Runs runs = RenderColorText(Request(lines, 0, 1, 80, std::move(to)));
    EXPECT_EQ(runs.size(), 1u) << line;
    return runs.empty() ? 255 : runs[0].foreground;
}

struct QuoteCase {
    const char* name;
    std::string to;  // as stored
    std::string line;
    bool quote;
};

void PrintTo(const QuoteCase& c, std::ostream* out) { *out << c.name; }

class ColorTextQuote : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(ColorTextQuote, Rules) {
    const QuoteCase& c = GetParam();
    const uint8_t expected = c.quote ? kColors.quote : kColors.message;
    EXPECT_EQ(ColorOfOnlyLine(c.line, c.to), expected) << "to '" << c.to << "': " << c.line;
}

const std::string kJs = Field("JOHN SMITH");

INSTANTIATE_TEST_SUITE_P(
    Lines, ColorTextQuote,
    ::testing::Values(
        QuoteCase{"MarkFirst", kJs, "> first", true},
        QuoteCase{"MarkFourth", kJs, "abc> fourth", true},
        QuoteCase{"MarkEighth", kJs, "1234567> eighth", true},
        QuoteCase{"MarkNinthIsText", kJs, "12345678> ninth", false},
        QuoteCase{"MarkFarInWithoutLessThanIsText", kJs, "twenty characters in> no less-than", false},
        QuoteCase{"MarkFarInWithLessThanAfterIt", kJs, "a long way in, until > and then <", true},
        QuoteCase{"LessThanBeforeTheMarkIsText", kJs, "<tag> comes first", false},
        QuoteCase{"InitialsOfTheAddressee", kJs, "JS said this", true},
        QuoteCase{"InitialsAfterOneBlank", kJs, " JS said this", true},
        QuoteCase{"InitialsTooFarInAreText", kJs, "  JS too far in", false},
        QuoteCase{"InitialsInLowerCaseAreText", kJs, "js lower case", false},
        // One word: its letter and a blank.
        QuoteCase{"OneWordNameGivesItsLetter", Field("SYSOP"), "S said this", true},
        QuoteCase{"OneWordNameWholeIsText", Field("SYSOP"), "SYSOP wrote", false},
        QuoteCase{"MailToAllHasNoInitials", Field("ALL"), "A said this", false},
        QuoteCase{"MailToLowerCaseAllHasNoInitials", Field("all"), "a said this", false},
        // Only ALL itself is mail to all.
        QuoteCase{"NameHoldingAllHasInitials", Field("MARSHALL LEE"), "ML said this", true},
        QuoteCase{"NoAddressee", "", "   indented", false},
        QuoteCase{"BlankAddressee", Field(""), "   indented", false}),
    ::testing::PrintToStringParamName());

TEST(ColorText, AllLinesDrawOnTheUsersBackgroundAndCutAtTheRightEdge) {
    const Lines lines{std::string(100, 'x'), "", "> q"};
    const Runs runs = RenderColorText(Request(lines, 0, 10, 40));
    EXPECT_EQ(runs, (Runs{Drawn(0, 0, std::string(40, 'x'), kColors.message, kColors.background),
                          Drawn(2, 0, "> q", kColors.quote, kColors.background)}));
}

Lines Message(int bodyLines, const Lines& tail) {
    Lines lines;
    for (int i = 0; i < bodyLines; ++i) lines.push_back("line " + std::to_string(i));
    lines.insert(lines.end(), tail.begin(), tail.end());
    return lines;
}

std::vector<uint8_t> ColorsOfRows(const Runs& runs) {
    std::vector<uint8_t> colors;
    for (const ColoredRun& run : runs) colors.push_back(run.foreground);
    return colors;
}

struct TearlineCase {
    const char* name;
    Lines lines;
    std::vector<uint8_t> colors;
};

void PrintTo(const TearlineCase& c, std::ostream* out) { *out << c.name; }

class ColorTextTearline : public ::testing::TestWithParam<TearlineCase> {};

TEST_P(ColorTextTearline, AmongTheLastSevenLinesStartsTheTagBlock) {
    // One colour for each line but an empty last one, which draws nothing.
    EXPECT_EQ(ColorsOfRows(RenderColorText(Request(GetParam().lines))), GetParam().colors);
}

constexpr uint8_t kM = kColors.message, kQ = kColors.quote, kT = kColors.tags;

INSTANTIATE_TEST_SUITE_P(
    Messages, ColorTextTearline,
    ::testing::Values(
        TearlineCase{"TearlineAndEverythingUnder", Message(3, {"--- Larkpost", " * tagline", "> late quote", "-"}),
                     {kM, kM, kM, kT, kT, kT, kT}},
        TearlineCase{"FiveDashesAreText", Message(3, {"----- cut here", "after"}), {kM, kM, kM, kM, kM}},
        TearlineCase{"DashesInsideMakeItText", Message(1, {"--- a ---- b", "after"}), {kM, kM, kM}},
        TearlineCase{"HigherUpItIsText", {"--- early", "1", "2", "3", "4", "5", "6", "7", ""},
                     {kM, kM, kM, kM, kM, kM, kM, kM}},
        // Lines 2 to 8 are the last seven, the empty last line counted.
        TearlineCase{"SeventhFromTheEnd", {"0", "1", "--- x", "3", "4", "5", "6", "7", ""},
                     {kM, kM, kT, kT, kT, kT, kT, kT}},
        TearlineCase{"EighthFromTheEnd", {"0", "--- x", "2", "3", "4", "5", "6", "7", ""},
                     {kM, kM, kM, kM, kM, kM, kM, kM}},
        TearlineCase{"AQuoteIsNoTearline", Message(1, {"--->", "--- real", "x"}), {kM, kQ, kT, kT}}),
    ::testing::PrintToStringParamName());

TEST(ColorText, StartsAtTopLineAndKeepsTheTagBlockWhenTheTearlineIsAboveIt) {
    const Lines lines = Message(10, {"--- Larkpost", " * tag one", " * tag two", ""});
    EXPECT_EQ(RenderColorText(Request(lines, 9, 3)),
              (Runs{Drawn(0, 0, "line 9", kColors.message, kColors.background),
                    Drawn(1, 0, "--- Larkpost", kColors.tags, kColors.background),
                    Drawn(2, 0, " * tag one", kColors.tags, kColors.background)}));
    EXPECT_EQ(RenderColorText(Request(lines, 11, 3)),
              (Runs{Drawn(0, 0, " * tag one", kColors.tags, kColors.background),
                    Drawn(1, 0, " * tag two", kColors.tags, kColors.background)}));
    EXPECT_TRUE(RenderColorText(Request(lines, 14, 3)).empty());
}

// --- @X ---

struct CodedCase {
    const char* name;
    std::string line;
    Runs runs;
};

void PrintTo(const CodedCase& c, std::ostream* out) { *out << c.name; }

class AtXCodes : public ::testing::TestWithParam<CodedCase> {};

TEST_P(AtXCodes, PickBackgroundThenForeground) { EXPECT_EQ(RenderAtX(Request({GetParam().line})), GetParam().runs); }

INSTANTIATE_TEST_SUITE_P(
    Lines, AtXCodes,
    ::testing::Values(
        CodedCase{"YellowOnBlue", "@X1EHello", {Drawn(0, 0, "Hello", 14, 1)}},
        CodedCase{"LowerCaseHexDigit", "@X0fHi", {Drawn(0, 0, "Hi", 15, 0)}},
        CodedCase{"BrightBlueBackground", "@X9CHi", {Drawn(0, 0, "Hi", 12, 1)}},
        CodedCase{"BrightWhiteBackground", "@XF0Hi", {Drawn(0, 0, "Hi", 0, 7)}},
        CodedCase{"BrightGreenBackground", "@XA9Hi", {Drawn(0, 0, "Hi", 9, 2)}},
        CodedCase{"NoHexDigitForTheBackground", "@Xz7Hi", {Drawn(0, 0, "Hi", 7, 0)}},
        CodedCase{"CodeInsideALine", "ab@X4Fcd", {Drawn(0, 0, "ab", 15, 0), Drawn(0, 2, "cd", 15, 4)}},
        // The first code takes four bytes.
        CodedCase{"CodeOfCodeBytes", "@X@X1E", {Drawn(0, 0, "1E", 15, 0)}},
        CodedCase{"SameColourAgainJoinsTheRun", "a@X1Eb@X1Ec", {Drawn(0, 0, "a", 15, 0), Drawn(0, 1, "bc", 14, 1)}},
        CodedCase{"OnlyACodeDrawsNothing", "@X1E", {}},
        CodedCase{"CutOffCodeAtTheEnd", "end @X", {Drawn(0, 0, "end ", 15, 0)}}),
    ::testing::PrintToStringParamName());

TEST(AtX, ColoursCarryAcrossLinesAndFromAboveTheTop) {
    const Lines lines{"@X1Etitle", "", "still yellow", "@X07grey", "grey too"};
    EXPECT_EQ(RenderAtX(Request(lines)),
              (Runs{Drawn(0, 0, "title", 14, 1), Drawn(2, 0, "still yellow", 14, 1), Drawn(3, 0, "grey", 7, 0),
                    Drawn(4, 0, "grey too", 7, 0)}));
    EXPECT_EQ(RenderAtX(Request(lines, 2, 1)), (Runs{Drawn(0, 0, "still yellow", 14, 1)}));
}

TEST(AtX, CodesTakeNoCellsAndCountBeyondTheRightEdge) {
    const Lines lines{"@X1E" + std::string(12, 'y') + "@X4Fred", "next"};
    EXPECT_EQ(RenderAtX(Request(lines, 0, 2, 10)),
              (Runs{Drawn(0, 0, std::string(10, 'y'), 14, 1), Drawn(1, 0, "next", 15, 4)}));
}

// --- ANSI ---

class AnsiSgr : public ::testing::TestWithParam<CodedCase> {};

TEST_P(AnsiSgr, SetsColoursAndNoCodeIsDrawn) {
    EXPECT_EQ(RenderAnsi(Request({GetParam().line})), GetParam().runs) << testing::PrintToString(GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, AnsiSgr,
    ::testing::Values(
        CodedCase{"Red", "\x1B[31mAB", {Drawn(0, 0, "AB", 4, 0)}},
        CodedCase{"BoldRed", "\x1B[1;31mm", {Drawn(0, 0, "m", 12, 0)}},
        CodedCase{"OnlyACodeDrawsNothing", "\x1B[1;31m", {}},
        CodedCase{"PlainText", "plain", {Drawn(0, 0, "plain", 15, 0)}},
        CodedCase{"BoldThenReset", "\x1B[34mA\x1B[1mB\x1B[0mC",
                  {Drawn(0, 0, "A", 1, 0), Drawn(0, 1, "B", 9, 0), Drawn(0, 2, "C", 15, 0)}},
        CodedCase{"BrightThenNormalForeground", "\x1B[94mA\x1B[37mB",
                  {Drawn(0, 0, "A", 9, 0), Drawn(0, 1, "B", 7, 0)}},
        CodedCase{"DefaultForegroundAndBackground", "\x1B[33;44mA\x1B[39mB\x1B[49mC",
                  {Drawn(0, 0, "A", 6, 1), Drawn(0, 1, "B", 15, 1), Drawn(0, 2, "C", 15, 0)}},
        CodedCase{"EmptyCodeResets", "\x1B[31mA\x1B[mB", {Drawn(0, 0, "A", 4, 0), Drawn(0, 1, "B", 15, 0)}},
        // 256 colours: not red, but colour 31 of the cube, near palette cyan.
        CodedCase{"Colour256IsNotRed", "\x1B[38;5;31mA", {{0, 0, "A", 3, 0, Rgb{0, 135, 175}, {}}}},
        CodedCase{"OtherSequencesAreDropped", "\x1B[2J\x1B[10;20HA\x1B[5CB\x1B[?25lC\x1B[1 qD",
                  {Drawn(0, 0, "ABCD", 15, 0)}},
        // Broken: the byte is text again.
        CodedCase{"BrokenSequenceGivesItsByteBack", "\x1B[3\xE9 text", {Drawn(0, 0, "\xE9 text", 15, 0)}},
        // An ESC on its own is a character.
        CodedCase{"LoneEscIsACharacter", "A\x1B" "B\x1B", {Drawn(0, 0, "A\x1B" "B\x1B", 15, 0)}},
        CodedCase{"UnfinishedSequenceAtTheEnd", "A\x1B[31", {Drawn(0, 0, "A", 15, 0)}}),
    ::testing::PrintToStringParamName());

TEST(Ansi, ColoursCarryAcrossLinesAndFromAboveTheTop) {
    const Lines lines{"before", "\x1B[1;33mtitle", "x", "\x1B[42my"};
    EXPECT_EQ(RenderAnsi(Request(lines)), (Runs{Drawn(0, 0, "before", 15, 0), Drawn(1, 0, "title", 14, 0),
                                                Drawn(2, 0, "x", 14, 0), Drawn(3, 0, "y", 14, 2)}));
    EXPECT_EQ(RenderAnsi(Request(lines, 2, 5)), (Runs{Drawn(0, 0, "x", 14, 0), Drawn(1, 0, "y", 14, 2)}));
}

TEST(Ansi, CodesTakeNoCellsAndCountBeyondTheRightEdge) {
    const Lines lines{"\x1B[31m" + std::string(30, 'r') + "\x1B[32m", "g"};
    EXPECT_EQ(RenderAnsi(Request(lines, 0, 2, 20)), (Runs{Drawn(0, 0, std::string(20, 'r'), 4, 0), Drawn(1, 0, "g", 2, 0)}));
}

// Every row shows what reading from the top shows for that line, whatever
// line the view starts at and however few rows it has.
TEST(CodedViews, ScrolledViewsMatchTheViewFromTheTop) {
    const Lines atx{"@X1Ea", "b@X", "c@X2", "@X31d", "e", "@XF0f@X0Fg", ""};
    const Lines ansi{"\x1B[1ma", "\x1B[31mb", "c\x1B[44", "m\x1B[0;32;45md", "e\x1B[m", "\x1B[93mf", ""};
    for (auto render : {&RenderAtX, &RenderAnsi}) {
        const Lines& lines = render == &RenderAtX ? atx : ansi;
        const Runs full = render(Request(lines));
        for (int top = 1; top < static_cast<int>(lines.size()); ++top) {
            Runs expected;
            for (ColoredRun run : full) {
                if (run.row < top || run.row >= top + 2) continue;
                run.row -= top;
                expected.push_back(run);
            }
            EXPECT_EQ(render(Request(lines, top, 2)), expected) << "top " << top;
        }
    }
}

struct RendererCase {
    const char* name;
    Runs (*render)(const RenderRequest&);
};

void PrintTo(const RendererCase& c, std::ostream* out) { *out << c.name; }

class Renderers : public ::testing::TestWithParam<RendererCase> {};

TEST_P(Renderers, ShowNoMoreRowsThanTheViewOrTheLinesHave) {
    const auto render = GetParam().render;
    const Lines lines{"0", "1", "2", "3", "4"};
    EXPECT_EQ(render(Request(lines, 0, 3)).size(), 3u);
    const Runs bottom = render(Request(lines, 3, 10));
    ASSERT_EQ(bottom.size(), 2u);
    EXPECT_EQ(bottom.front().text, "3");
    EXPECT_TRUE(render(Request(lines, 5, 10)).empty());
    EXPECT_TRUE(render(Request(lines, 0, 0)).empty());
    EXPECT_TRUE(render(Request(lines, 0, 3, 0)).empty());
}

INSTANTIATE_TEST_SUITE_P(Views, Renderers,
                         ::testing::Values(RendererCase{"ColorText", &RenderColorText}, RendererCase{"AtX", &RenderAtX},
                                           RendererCase{"Ansi", &RenderAnsi}),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace lp
