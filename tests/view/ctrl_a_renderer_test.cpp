// The Ctrl-A view: what a line of codes draws, when a body is drawn by it,
// and its colours when it is scrolled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/body_split.h"
#include "view/coded_view_cases.h"
#include "view/renderers.h"

namespace lp {
namespace {

using test::Drawn;
using test::LineCase;
using test::Lines;
using test::QwkBody;
using test::Request;
using test::Runs;

class CtrlACodes : public ::testing::TestWithParam<LineCase> {};

TEST_P(CtrlACodes, SetColoursAndTakeNoCells) {
    EXPECT_EQ(RenderCtrlA(Request({GetParam().line})), GetParam().runs) << testing::PrintToString(GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CtrlACodes,
    ::testing::Values(
        LineCase{"PlainTextIsLightGrey", "plain", {Drawn(0, 0, "plain", 7, 0)}},
        LineCase{"HighThenColour", "\x01h\x01rAlert", {Drawn(0, 0, "Alert", 12, 0)}},
        LineCase{"ColourKeepsHigh",
                 "\x01rA\x01HB\x01gC",
                 {Drawn(0, 0, "A", 4, 0), Drawn(0, 1, "B", 12, 0), Drawn(0, 2, "C", 10, 0)}},
        LineCase{"BackgroundDigitInCodeOrder",
                 "\x01Y\x01"
                 "4X\x01"
                 "3Y",
                 {Drawn(0, 0, "X", 6, 1), Drawn(0, 1, "Y", 6, 6)}},
        LineCase{"EveryColourLetter",
                 "\x01kK\x01"
                 "bB\x01"
                 "cC\x01mM\x01wW",
                 {Drawn(0, 0, "K", 0, 0), Drawn(0, 1, "B", 1, 0), Drawn(0, 2, "C", 3, 0), Drawn(0, 3, "M", 5, 0),
                  Drawn(0, 4, "W", 7, 0)}},
        LineCase{"NormalResetsEverything",
                 "\x01h\x01w\x01"
                 "1A\x01nB",
                 {Drawn(0, 0, "A", 15, 4), Drawn(0, 1, "B", 7, 0)}},
        LineCase{"DashKeepsADarkForeground", "\x01rA\x01-B", {Drawn(0, 0, "AB", 4, 0)}},
        LineCase{"DashResetsHigh", "\x01h\x01rA\x01-B", {Drawn(0, 0, "A", 12, 0), Drawn(0, 1, "B", 7, 0)}},
        LineCase{"UnderscoreKeepsHigh", "\x01h\x01rA\x01_B", {Drawn(0, 0, "AB", 12, 0)}},
        LineCase{"UnderscoreResetsABackground",
                 "\x01"
                 "2A\x01_B",
                 {Drawn(0, 0, "A", 7, 2), Drawn(0, 1, "B", 7, 0)}},
        // Blink is not drawn, yet "_" knows it was set.
        LineCase{"BlinkCountsOnlyForUnderscore", "\x01i\x01gA\x01_B", {Drawn(0, 0, "A", 2, 0), Drawn(0, 1, "B", 7, 0)}},
        LineCase{"CtrlAAIsACharacter",
                 "a\x01"
                 "Ab\x01"
                 "ac",
                 {Drawn(0, 0,
                        "a\x01"
                        "b\x01"
                        "c",
                        7, 0)}},
        LineCase{"ClearScreenAndCursorCodesDrawNothing",
                 "\x01rA\x01lB\x01<\x01>\x01[\x01]C",
                 {Drawn(0, 0, "ABC", 4, 0)}},
        LineCase{"UnknownOperandIsSkippedWithIt",
                 "A\x01ZB\x01\xE9"
                 "C",
                 {Drawn(0, 0, "ABC", 7, 0)}},
        LineCase{"CtrlAAtTheEndDrawsNothing", "end\x01", {Drawn(0, 0, "end", 7, 0)}},
        // The first Ctrl-A takes the second as its operand.
        LineCase{"CtrlAOfCtrlA", "\x01\x01rX", {Drawn(0, 0, "rX", 7, 0)}},
        LineCase{"OnlyCodesDrawNothing", "\x01h\x01r", {}}),
    ::testing::PrintToStringParamName());

TEST(CtrlA, CodesAboveTheTopAndBeyondTheEdgeSetTheColoursBelow) {
    const Lines lines{"\x01h\x01ytitle", "", "still yellow", "\x01r" + std::string(12, 'r') + "\x01n", "normal"};
    EXPECT_EQ(RenderCtrlA(Request(lines, 2, 2)),
              (Runs{Drawn(0, 0, "still yellow", 14, 0), Drawn(1, 0, std::string(12, 'r'), 12, 0)}));
    EXPECT_EQ(RenderCtrlA(Request(lines, 3, 2, 10)),
              (Runs{Drawn(0, 0, std::string(10, 'r'), 12, 0), Drawn(1, 0, "normal", 7, 0)}));
}

struct DetectCase {
    const char* name;
    Lines lines;
    bool ctrlA;
};

void PrintTo(const DetectCase& c, std::ostream* out) { *out << c.name; }

class CtrlADetection : public ::testing::TestWithParam<DetectCase> {};

TEST_P(CtrlADetection, TwoColourCodesMakeACtrlABody) {
    const SplitBodyResult split = SplitBody(QwkBody(GetParam().lines));
    EXPECT_EQ(split.hasCtrlACodes, GetParam().ctrlA);
    EXPECT_FALSE(split.hasPipeCodes);
}

INSTANTIATE_TEST_SUITE_P(Bodies, CtrlADetection,
                         ::testing::Values(DetectCase{"TwoCodes", {"\x01h\x01rRed"}, true},
                                           DetectCase{"CodesOnDifferentLines", {"\x01rRed", "and \x01nnormal"}, true},
                                           DetectCase{"PlainText", {"plain text"}, false},
                                           DetectCase{"OneCodeIsNotEnough", {"\x01rRed only"}, false},
                                           // CP437 draws 0x01 as a face, and plain text has those.
                                           DetectCase{"FacesInProse",
                                                      {"Thanks \x01 see you \x01!", "\x01"
                                                                                    "Have fun"},
                                                      false},
                                           DetectCase{"CursorCodesSetNoColour", {"\x01<\x01>\x01[\x01]"}, false}),
                         ::testing::PrintToStringParamName());

// @X and ANSI keep the bodies they have always had; Ctrl-A comes before pipe.
TEST(CodedViewChoice, AtXThenAnsiThenCtrlAThenPipe) {
    const SplitBodyResult atX = SplitBody(QwkBody({"@X1E\x01h\x01r"}));
    EXPECT_TRUE(atX.hasAtXCodes);
    EXPECT_FALSE(atX.hasCtrlACodes);
    const SplitBodyResult ansi = SplitBody(QwkBody({"\x1B[31m\x01h\x01r|14a |15b"}));
    EXPECT_TRUE(ansi.hasAnsiCodes);
    EXPECT_FALSE(ansi.hasCtrlACodes || ansi.hasPipeCodes);
    const SplitBodyResult ctrlA = SplitBody(QwkBody({"\x01h\x01r|14a |15b"}));
    EXPECT_TRUE(ctrlA.hasCtrlACodes);
    EXPECT_FALSE(ctrlA.hasPipeCodes);
}

}  // namespace
}  // namespace lp
