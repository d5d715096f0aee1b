// The pipe-code view: what a line of codes draws, when a body is drawn by
// it (and when a "|" in plain text keeps it plain), and its scrolled colours.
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

class PipeCodes : public ::testing::TestWithParam<LineCase> {};

TEST_P(PipeCodes, SetColoursAndTakeNoCells) {
    EXPECT_EQ(RenderPipe(Request({GetParam().line})), GetParam().runs) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PipeCodes,
    ::testing::Values(
        LineCase{"ForegroundThenBackground",
                 "|14Hello, |15|17World|16!",
                 {Drawn(0, 0, "Hello, ", 14, 0), Drawn(0, 7, "World", 15, 1), Drawn(0, 12, "!", 15, 0)}},
        LineCase{"PlainTextIsLightGrey", "plain", {Drawn(0, 0, "plain", 7, 0)}},
        LineCase{"DarkForegroundAndBackground",
                 "|04A|20B|00C",
                 {Drawn(0, 0, "A", 4, 0), Drawn(0, 1, "B", 4, 4), Drawn(0, 2, "C", 0, 4)}},
        // Blink is not drawn: the background alone.
        LineCase{"BlinkingBackground", "|25X|31Y", {Drawn(0, 0, "X", 7, 1), Drawn(0, 1, "Y", 7, 7)}},
        LineCase{"BarsInProseAndTables", "a | b |x| 12 |", {Drawn(0, 0, "a | b |x| 12 |", 7, 0)}},
        LineCase{"DoubleBarStandsAsItIs", "||15x|12||y", {Drawn(0, 0, "||15x", 7, 0), Drawn(0, 5, "||y", 12, 0)}},
        LineCase{"OutOfRangeOrShortIsText", "|32a|99b|1", {Drawn(0, 0, "|32a|99b|1", 7, 0)}},
        LineCase{"AThirdDigitIsText", "|123", {Drawn(0, 0, "3", 12, 0)}},
        LineCase{"OnlyCodesDrawNothing", "|15|17", {}}),
    ::testing::PrintToStringParamName());

TEST(Pipe, CodesAboveTheTopAndBeyondTheEdgeSetTheColoursBelow) {
    const Lines lines{"|14|17title", "", "still", "|12" + std::string(12, 'r') + "|10", "green"};
    EXPECT_EQ(RenderPipe(Request(lines, 2, 2)),
              (Runs{Drawn(0, 0, "still", 14, 1), Drawn(1, 0, std::string(12, 'r'), 12, 1)}));
    EXPECT_EQ(RenderPipe(Request(lines, 3, 2, 10)),
              (Runs{Drawn(0, 0, std::string(10, 'r'), 12, 1), Drawn(1, 0, "green", 10, 1)}));
}

struct DetectCase {
    const char* name;
    Lines lines;
    bool pipe;
};

void PrintTo(const DetectCase& c, std::ostream* out) { *out << c.name; }

class PipeDetection : public ::testing::TestWithParam<DetectCase> {};

TEST_P(PipeDetection, TwoCodesBeforeTextMakeAPipeBody) {
    const SplitBodyResult split = SplitBody(QwkBody(GetParam().lines));
    EXPECT_EQ(split.hasPipeCodes, GetParam().pipe);
    EXPECT_FALSE(split.hasAtXCodes || split.hasAnsiCodes || split.hasCtrlACodes);
}

INSTANTIATE_TEST_SUITE_P(Bodies, PipeDetection,
                         ::testing::Values(DetectCase{"TwoCodes", {"|14Hello |15World"}, true},
                                           DetectCase{"ACodeAndABackgroundBeforeText", {"|15|17Hi"}, true},
                                           DetectCase{"CodesOnTwoLines", {"|14Hello", "|07plain"}, true},
                                           DetectCase{"OneCodeIsNotEnough", {"|14Hello"}, false},
                                           DetectCase{"PlainText", {"plain text"}, false},
                                           DetectCase{"ProseWithBars", {"a | b, c || d", "pipe|line"}, false},
                                           DetectCase{"TableWithSpaces", {"| 12 | 15 |", "| 20 | 23 |"}, false},
                                           DetectCase{"TableWithoutSpaces", {"|12|15|20|", "|01|02|03|"}, false},
                                           DetectCase{"LongerNumbers", {"|123|456|", "|100 |2000"}, false},
                                           DetectCase{"NumbersAtTheEndsOfLines", {"total|15", "more|16"}, false}),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace lp
