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
    return {row, column, std::move(text), fg, bg};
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
    std::string to;  // as stored
    std::string line;
    bool quote;
};

TEST(ColorText, QuoteRules) {
    const std::string js = Field("JOHN SMITH");
    const QuoteCase cases[] = {
        {js, "> first", true},
        {js, "abc> fourth", true},
        {js, "1234567> eighth", true},
        {js, "12345678> ninth", false},
        {js, "twenty characters in> no less-than", false},
        {js, "a long way in, until > and then <", true},
        {js, "<tag> comes first", false},
        {js, "JS said this", true},
        {js, " JS said this", true},
        {js, "  JS too far in", false},
        {js, "js lower case", false},
        {Field("SYSOP"), "S said this", true},  // one word: its letter and a blank
        {Field("SYSOP"), "SYSOP wrote", false},
        {Field("ALL"), "A said this", false},
        {Field("all"), "a said this", false},
        {Field("MARSHALL LEE"), "ML said this", true},  // only ALL itself is mail to all
        {"", "   indented", false},
        {Field(""), "   indented", false},
    };
    for (const QuoteCase& c : cases) {
        const uint8_t expected = c.quote ? kColors.quote : kColors.message;
        EXPECT_EQ(ColorOfOnlyLine(c.line, c.to), expected) << "to '" << c.to << "': " << c.line;
    }
}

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

TEST(ColorText, TearlineAmongTheLastSevenLinesStartsTheTagBlock) {
    const uint8_t m = kColors.message, q = kColors.quote, t = kColors.tags;
    struct Case {
        const char* name;
        Lines lines;
        std::vector<uint8_t> colors;
    };
    const Case cases[] = {
        {"TearlineAndEverythingUnder", Message(3, {"--- Larkpost", " * tagline", "> late quote", "-"}),
         {m, m, m, t, t, t, t}},
        {"FiveDashesAreText", Message(3, {"----- cut here", "after"}), {m, m, m, m, m}},
        {"DashesInsideMakeItText", Message(1, {"--- a ---- b", "after"}), {m, m, m}},
        {"HigherUpItIsText", {"--- early", "1", "2", "3", "4", "5", "6", "7", ""}, {m, m, m, m, m, m, m, m}},
        // Lines 2 to 8 are the last seven, the empty last line counted.
        {"SeventhFromTheEnd", {"0", "1", "--- x", "3", "4", "5", "6", "7", ""}, {m, m, t, t, t, t, t, t}},
        {"EighthFromTheEnd", {"0", "--- x", "2", "3", "4", "5", "6", "7", ""}, {m, m, m, m, m, m, m, m}},
        {"AQuoteIsNoTearline", Message(1, {"--->", "--- real", "x"}), {m, q, t, t}},
    };
    for (const Case& c : cases) {
        // One colour for each line but an empty last one, which draws nothing.
        EXPECT_EQ(ColorsOfRows(RenderColorText(Request(c.lines))), c.colors) << c.name;
    }
}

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

TEST(AtX, CodesPickBackgroundThenForeground) {
    struct Case {
        std::string line;
        Runs runs;
    };
    const Case cases[] = {
        {"@X1EHello", {Drawn(0, 0, "Hello", 14, 1)}},
        {"@X0fHi", {Drawn(0, 0, "Hi", 15, 0)}},
        {"@X9CHi", {Drawn(0, 0, "Hi", 12, 1)}},
        {"@XF0Hi", {Drawn(0, 0, "Hi", 0, 7)}},
        {"@XA9Hi", {Drawn(0, 0, "Hi", 9, 2)}},
        {"@Xz7Hi", {Drawn(0, 0, "Hi", 7, 0)}},
        {"ab@X4Fcd", {Drawn(0, 0, "ab", 15, 0), Drawn(0, 2, "cd", 15, 4)}},
        {"@X@X1E", {Drawn(0, 0, "1E", 15, 0)}},  // the first code takes four bytes
        {"a@X1Eb@X1Ec", {Drawn(0, 0, "a", 15, 0), Drawn(0, 1, "bc", 14, 1)}},
        {"@X1E", {}},
        {"end @X", {Drawn(0, 0, "end ", 15, 0)}},
    };
    for (const Case& c : cases) EXPECT_EQ(RenderAtX(Request({c.line})), c.runs) << c.line;
}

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

TEST(Ansi, SgrSetsColoursAndNoCodeIsDrawn) {
    struct Case {
        std::string line;
        Runs runs;
    };
    const Case cases[] = {
        {"\x1B[31mAB", {Drawn(0, 0, "AB", 4, 0)}},
        {"\x1B[1;31mm", {Drawn(0, 0, "m", 12, 0)}},
        {"\x1B[1;31m", {}},
        {"plain", {Drawn(0, 0, "plain", 15, 0)}},
        {"\x1B[34mA\x1B[1mB\x1B[0mC", {Drawn(0, 0, "A", 1, 0), Drawn(0, 1, "B", 9, 0), Drawn(0, 2, "C", 15, 0)}},
        {"\x1B[94mA\x1B[37mB", {Drawn(0, 0, "A", 9, 0), Drawn(0, 1, "B", 7, 0)}},
        {"\x1B[33;44mA\x1B[39mB\x1B[49mC", {Drawn(0, 0, "A", 6, 1), Drawn(0, 1, "B", 15, 1), Drawn(0, 2, "C", 15, 0)}},
        {"\x1B[31mA\x1B[mB", {Drawn(0, 0, "A", 4, 0), Drawn(0, 1, "B", 15, 0)}},
        {"\x1B[38;5;31mA", {Drawn(0, 0, "A", 15, 0)}},  // 256 colours: not red
        {"\x1B[2J\x1B[10;20HA\x1B[5CB\x1B[?25lC\x1B[1 qD", {Drawn(0, 0, "ABCD", 15, 0)}},
        {"\x1B[3\xE9 text", {Drawn(0, 0, "\xE9 text", 15, 0)}},  // broken: the byte is text again
        {"A\x1B" "B\x1B", {Drawn(0, 0, "A\x1B" "B\x1B", 15, 0)}},  // an ESC on its own is a character
        {"A\x1B[31", {Drawn(0, 0, "A", 15, 0)}},
    };
    for (const Case& c : cases) EXPECT_EQ(RenderAnsi(Request({c.line})), c.runs) << testing::PrintToString(c.line);
}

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

TEST(Renderers, ShowNoMoreRowsThanTheViewOrTheLinesHave) {
    const Lines lines{"0", "1", "2", "3", "4"};
    for (auto render : {&RenderColorText, &RenderAtX, &RenderAnsi}) {
        EXPECT_EQ(render(Request(lines, 0, 3)).size(), 3u);
        const Runs bottom = render(Request(lines, 3, 10));
        ASSERT_EQ(bottom.size(), 2u);
        EXPECT_EQ(bottom.front().text, "3");
        EXPECT_TRUE(render(Request(lines, 5, 10)).empty());
        EXPECT_TRUE(render(Request(lines, 0, 0)).empty());
        EXPECT_TRUE(render(Request(lines, 0, 3, 0)).empty());
    }
}

}  // namespace
}  // namespace lp
