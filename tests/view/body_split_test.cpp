#include "view/body_split.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_buffer.h"

namespace lp {
namespace {

using Lines = std::vector<std::string>;

std::string Body(std::string text) {
    // Callers write QWK line ends as '|' to keep the cases readable.
    for (char& c : text) {
        if (c == '|') c = '\xE3';
    }
    return text;
}

struct SplitCase {
    const char* name;
    std::string body;
    Lines lines;
    bool skipSound;
};

void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }

class SplitBodyLines : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitBodyLines, GiveTheLinesOfTheEditBox) {
    const SplitCase& c = GetParam();
    const SplitBodyResult result = SplitBody(c.body);
    EXPECT_EQ(LinesOfText(result.text), c.lines);
    EXPECT_EQ(result.skipSoundOnce, c.skipSound);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitBodyLines,
    ::testing::Values(
        SplitCase{"EmptyLinesAndTheFinalEmptyLine", Body("Hello||World|"), {"Hello", "", "World", ""}, false},
        SplitCase{"TailAfterTheLastLineEndIsPadding", Body("One|Two  has no end"), {"One", ""}, false},
        SplitCase{"NoLineEndAtAllShowsNothing", "just text    ", {""}, false},
        SplitCase{"BlanksAndBytesKeptAsTheyAre", Body("  \x82t\xE9  |\x1A\x7F|"), {"  \x82t\xE9  ", "\x1A\x7F", ""},
                  false},
        SplitCase{"ALineOf250IsWhole", Body(std::string(250, 'a') + "|"), {std::string(250, 'a'), ""}, false},
        SplitCase{"ALineOf300KeepsItsFirst250", Body("x|" + std::string(250, 'a') + std::string(50, 'b') + "|y|"),
                  {"x", std::string(250, 'a'), "y", ""}, true},
        SplitCase{"AZeroByteBecomesAFullBlock", Body(std::string("ab\0cd|", 6)), {"ab\xDB" "cd", ""}, true},
        SplitCase{"AZeroInThePaddingStillCounts", Body(std::string("ok|\0\0", 5)), {"ok", ""}, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SplitBody, EveryLineEndsWithCrLfInTheText) {
    EXPECT_EQ(SplitBody(Body("Hello||World|")).text, "Hello\r\n\r\nWorld\r\n");
}

struct CodeCase {
    const char* name;
    std::string body;
    bool atX, ansi;
};

void PrintTo(const CodeCase& c, std::ostream* out) { *out << c.name; }

class SplitBodyCodes : public ::testing::TestWithParam<CodeCase> {};

TEST_P(SplitBodyCodes, FindsColourCodesAnywhereInTheBody) {
    const CodeCase& c = GetParam();
    const SplitBodyResult result = SplitBody(c.body);
    EXPECT_EQ(result.hasAtXCodes, c.atX) << c.body;
    EXPECT_EQ(result.hasAnsiCodes, c.ansi) << c.body;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitBodyCodes,
    ::testing::Values(CodeCase{"PlainText", Body("plain|"), false, false},
                      CodeCase{"AtXCode", Body("@X1Eyellow|"), true, false},
                      CodeCase{"AtXCodeAfterTheLastLineEnd", Body("ok|tail @X1E"), true, false},
                      CodeCase{"LowerCaseXIsNoCode", Body("@x1E lower case|"), false, false},
                      CodeCase{"AnsiCode", Body("\x1B[31mred|"), false, true},
                      CodeCase{"AnsiCodeAfterTheLastLineEnd", Body("ok|\x1B["), false, true},
                      CodeCase{"AtXWinsOverAnsi", Body("\x1B[31m@X1E both|"), true, false},
                      CodeCase{"EscapeAndBracketApartAreNoCode", Body("\x1B alone, [ apart|"), false, false},
                      // The repair of the zero byte makes no code.
                      CodeCase{"RepairedZeroMakesNoCode", Body(std::string("@\0X|", 4)), false, false}),
    ::testing::PrintToStringParamName());

TEST(SplitBody, TakesTheLongestBodyAHeaderCanClaim) {
    // 32,767 blocks: the header and 32,766 blocks of body, each a 127-byte
    // line and its line end.
    const int blocks = 32766;
    std::string body;
    body.reserve(blocks * 128);
    for (int i = 0; i < blocks; ++i) body += std::string(127, static_cast<char>('A' + i % 26)) + '\xE3';
    const Lines lines = LinesOfText(SplitBody(body).text);
    ASSERT_EQ(lines.size(), static_cast<size_t>(blocks) + 1);
    EXPECT_EQ(lines[blocks - 1], std::string(127, static_cast<char>('A' + (blocks - 1) % 26)));
    EXPECT_EQ(lines.back(), "");
}

struct TextCase {
    const char* name;
    std::string text;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class LinesOfTextCount : public ::testing::TestWithParam<TextCase> {};

TEST_P(LinesOfTextCount, CountsLinesAsTheEditBoxDoes) {
    const std::string& text = GetParam().text;
    TextBuffer box;
    box.Append(text);
    Lines expected;
    for (int i = 0; i < box.LineCount(); ++i) expected.push_back(box.LineText(i));
    EXPECT_EQ(LinesOfText(text), expected) << testing::PrintToString(text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinesOfTextCount,
    ::testing::Values(TextCase{"Empty", ""}, TextCase{"OneLineWithoutEnd", "a"}, TextCase{"OneLineWithCrLf", "a\r\n"},
                      TextCase{"CrLfBetweenLines", "a\r\nb"}, TextCase{"LfEnds", "a\nb\n"}, TextCase{"LoneCr", "a\rb"},
                      TextCase{"CrThenCrLf", "a\r\r\nb"}, TextCase{"LfThenCr", "a\n\rb"},
                      TextCase{"OnlyLineEnds", "\r\n\r\n"}, TextCase{"CrAtTheEnd", "x\r"},
                      TextCase{"HighBytesAreText", "a\x8D\xE3" "b"}),
    ::testing::PrintToStringParamName());

TEST(LinesOfText, ALoneCrOrLfInABodyLineIsACharacterOfItInEveryView) {
    // Only 0xE3 ends a line of a body; the box holds the same lines as the
    // colour views, and gives the bytes back as they came.
    const std::string body = Body("one\ntwo|\rthree\r|four|");
    const Lines lines = {"one\ntwo", "\rthree\r", "four", ""};
    const SplitBodyResult split = SplitBody(body);
    EXPECT_EQ(LinesOfText(split.text), lines);
    TextBuffer box;
    box.Append(split.text);
    ASSERT_EQ(box.LineCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(box.LineText(i), lines[static_cast<size_t>(i)]);
    EXPECT_EQ(LinesOfText(box.Text()), lines);
}

}  // namespace
}  // namespace lp
