// ANSI colours beyond the sixteen: the 256 colours and true colour, their
// colon forms, and sequences cut short or out of range.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "view/coded_view_cases.h"
#include "view/renderers.h"

namespace lp {
namespace {

using test::LineCase;
using test::Lines;
using test::Request;
using test::Runs;

// A run of the first row, as every line case here draws.
ColoredRun Drawn(int column, std::string text, uint8_t fg, uint8_t bg, std::optional<Rgb> fgRgb = {},
                 std::optional<Rgb> bgRgb = {}) {
    return test::Drawn(0, column, std::move(text), fg, bg, fgRgb, bgRgb);
}

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

class AnsiExtendedColours : public ::testing::TestWithParam<LineCase> {};

TEST_P(AnsiExtendedColours, DrawnInTheirColours) {
    EXPECT_EQ(RenderAnsi(Request({GetParam().line})), GetParam().runs) << testing::PrintToString(GetParam().line);
}

// The palette index beside a colour of its own is the nearest palette
// colour, a background's the nearest of the eight dark ones.
INSTANTIATE_TEST_SUITE_P(
    Lines, AnsiExtendedColours,
    ::testing::Values(
        LineCase{"CubeRed", "\x1B[38;5;196mR", {Drawn(0, "R", 12, 0, kRed)}},
        LineCase{"CubeBlueBackground", "\x1B[48;5;21m ", {Drawn(0, " ", 15, 1, {}, kBlue)}},
        LineCase{"CubeMixed", "\x1B[38;5;173mx", {Drawn(0, "x", 6, 0, Rgb{215, 135, 95})}},
        LineCase{"GreyRamp",
                 "\x1B[38;5;232ma\x1B[38;5;244mb\x1B[38;5;255mc",
                 {Drawn(0, "a", 0, 0, Rgb{8, 8, 8}), Drawn(1, "b", 8, 0, Rgb{128, 128, 128}),
                  Drawn(2, "c", 15, 0, Rgb{238, 238, 238})}},
        // The first sixteen are the palette's, bright or not as 30-37 are.
        LineCase{"FirstSixteenArePaletteColours",
                 "\x1B[38;5;1mA\x1B[1;38;5;4mB\x1B[0;38;5;9mC\x1B[48;5;3mD",
                 {Drawn(0, "A", 4, 0), Drawn(1, "B", 9, 0), Drawn(2, "C", 12, 0), Drawn(3, "D", 12, 6)}},
        LineCase{"BrightBackgroundIsItsOwnColour", "\x1B[48;5;9mA", {Drawn(0, "A", 15, 4, {}, kRed)}},
        LineCase{"TrueColour",
                 "\x1B[38;2;10;20;30;48;2;200;100;0mT",
                 {Drawn(0, "T", 0, 6, Rgb{10, 20, 30}, Rgb{200, 100, 0})}},
        LineCase{"ColonForms",
                 "\x1B[38:5:196mA\x1B[38:2::255:128:0mB\x1B[48:2:0:0:255mC",
                 {Drawn(0, "A", 12, 0, kRed), Drawn(1, "B", 14, 0, Rgb{255, 128, 0}),
                  Drawn(2, "C", 14, 1, Rgb{255, 128, 0}, kBlue)}},
        LineCase{"ResetAndPaletteCodesEndTheColour",
                 "\x1B[38;5;196;48;5;21mA\x1B[32mB\x1B[49mC\x1B[38;5;196mD\x1B[mE",
                 {Drawn(0, "A", 12, 1, kRed, kBlue), Drawn(1, "B", 2, 1, {}, kBlue), Drawn(2, "C", 2, 0),
                  Drawn(3, "D", 12, 0, kRed), Drawn(4, "E", 15, 0)}},
        LineCase{"SameColourJoinsTheRun", "\x1B[38;5;196mA\x1B[38;2;255;0;0mB", {Drawn(0, "AB", 12, 0, kRed)}},
        LineCase{"SameIndexOtherColourDoesNot",
                 "\x1B[38;5;196mA\x1B[38;2;250;0;0mB",
                 {Drawn(0, "A", 12, 0, kRed), Drawn(1, "B", 12, 0, Rgb{250, 0, 0})}},
        LineCase{"BackgroundThenForegroundInOneSequence", "\x1B[48;5;21;38;5;9mA", {Drawn(0, "A", 12, 1, {}, kBlue)}}),
    ::testing::PrintToStringParamName());

class AnsiMalformedColours : public ::testing::TestWithParam<LineCase> {};

// Each case ends in a code of its own: it must keep its meaning.
TEST_P(AnsiMalformedColours, SetNoColourAndLeaveTheCodesAfterThem) {
    EXPECT_EQ(RenderAnsi(Request({GetParam().line})), GetParam().runs) << testing::PrintToString(GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, AnsiMalformedColours,
    ::testing::Values(LineCase{"IndexMissing", "\x1B[38;5mA", {Drawn(0, "A", 15, 0)}},
                      LineCase{"FormMissing", "\x1B[38mA\x1B[48mB", {Drawn(0, "AB", 15, 0)}},
                      LineCase{"IndexBeyond255", "\x1B[38;5;300;31mA", {Drawn(0, "A", 4, 0)}},
                      LineCase{"BlueMissing", "\x1B[38;2;1;2mA", {Drawn(0, "A", 15, 0)}},
                      LineCase{"ComponentBeyond255",
                               "\x1B[38;2;1;2;300;34mA\x1B[48;2;999;0;0;44mB",
                               {Drawn(0, "A", 1, 0), Drawn(1, "B", 1, 1)}},
                      LineCase{"HugeNumbers", "\x1B[38;5;99999999999;41mA", {Drawn(0, "A", 15, 4)}},
                      // Its length is unknown, so the rest is not read as codes.
                      LineCase{"UnknownFormDropsTheRest", "\x1B[38;7;31mA", {Drawn(0, "A", 15, 0)}},
                      LineCase{"ColonFormCutShort",
                               "\x1B[38:5;31mA\x1B[38:2:1:2;32mB\x1B[38:5:1:2;33mC",
                               {Drawn(0, "A", 4, 0), Drawn(1, "B", 2, 0), Drawn(2, "C", 6, 0)}},
                      LineCase{"OtherSubParametersArePassedOver", "\x1B[4:3;31mA", {Drawn(0, "A", 4, 0)}},
                      LineCase{"EmptyIndexIsZero", "\x1B[48;5;;31mA", {Drawn(0, "A", 4, 0)}}),
    ::testing::PrintToStringParamName());

TEST(AnsiExtended, AColourAboveTheTopColoursTheFirstVisibleLine) {
    const Lines lines{"\x1B[38;2;1;2;3;48;5;21mtop", "below", std::string(30, 'w')};
    const Runs runs = RenderAnsi(Request(lines, 1, 2, 10));
    EXPECT_EQ(runs, (Runs{{0, 0, "below", 0, 1, Rgb{1, 2, 3}, kBlue},
                          {1, 0, std::string(10, 'w'), 0, 1, Rgb{1, 2, 3}, kBlue}}));
}

}  // namespace
}  // namespace lp
