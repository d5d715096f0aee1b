/*
 * Pins down how one string of command text becomes a list of argument words, and how such a list
 * is written back as readable text. Two tables of cases drive parameterized tests, one for each
 * direction. Between them, a separate test covers adding file paths to a split command. The last
 * test feeds the text from DescribeArguments into SplitCommandLine, so a change to the quoting
 * rules of one has to be matched in the other.
 */
#include "platform/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lp {
namespace {

using ::testing::ElementsAre;
using Words = std::vector<std::string>;

struct SplitCase {
    // Becomes the last part of the test's name, so it must be unique within the table and hold
    // only letters, digits and underscores.
    const char* name;
    const char* text;
    Words words;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SplitCase. PrintToStringParamName builds the test name from what it writes, and the default
// output for a struct would not be a valid name.
void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }

class SplitCommandLineOf : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineOf, QuotesGroupAndBackslashEscapes) {
    EXPECT_EQ(SplitCommandLine(GetParam().text), GetParam().words) << GetParam().text;
}

// Quotes group characters but do not end a word: pre"fix and"post has no blank outside the quotes,
// so it gives the single word "prefix andpost". For the same reason 'it''s' is two touching quoted
// pieces that join to "its". An opening quote starts a word even if nothing follows inside, which
// is why a '' gives two words.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLineOf,
    ::testing::Values(
        SplitCase{"Empty", "", {}},
        SplitCase{"OnlyBlanks", " \t ", {}},
        SplitCase{"OneWord", "PKUNZIP", {"PKUNZIP"}},
        SplitCase{"BlanksAndTabsSeparate", "  unzip\t-o   -d  ", {"unzip", "-o", "-d"}},
        SplitCase{"DoubleQuotesKeepBlanks", "\"/opt/my tools/unzip\" -o", {"/opt/my tools/unzip", "-o"}},
        SplitCase{"SingleQuotesKeepBlanks", "'/opt/my tools/unzip' -o", {"/opt/my tools/unzip", "-o"}},
        SplitCase{"QuotesInsideAWord", "pre\"fix and\"post x", {"prefix andpost", "x"}},
        SplitCase{"EmptyDoubleQuotesAreAWord", "a \"\" b", {"a", "", "b"}},
        SplitCase{"EmptySingleQuotesAreAWord", "a '' b", {"a", "", "b"}},
        SplitCase{"EmptyQuotesAtTheEnd", "a ''", {"a", ""}},
        SplitCase{"BackslashEscapesABlank", "my\\ file", {"my file"}},
        SplitCase{"BackslashEscapesAQuote", "\\\"quoted\\\"", {"\"quoted\""}},
        SplitCase{"BackslashEscapesInsideDoubleQuotes", "\"say \\\"hi\\\" \\\\ there\"", {"say \"hi\" \\ there"}},
        SplitCase{"BackslashIsPlainInsideSingleQuotes", "'it''s' 'a \\ b'", {"its", "a \\ b"}},
        SplitCase{"SingleQuoteInsideDoubleQuotes", "\"it's\"", {"it's"}},
        SplitCase{"DoubleQuotesInsideSingleQuotes", "'say \"hi\"'", {"say \"hi\""}},
        SplitCase{"OpenDoubleQuoteRunsToTheEnd", "\"open to the end", {"open to the end"}},
        SplitCase{"OpenSingleQuoteRunsToTheEnd", "x 'open to  the end", {"x", "open to  the end"}},
        SplitCase{"TrailingBackslashStays", "end\\", {"end\\"}},
        SplitCase{"ShellSyntaxIsPlainText", "$(rm -rf x);echo", {"$(rm", "-rf", "x);echo"}}),
    ::testing::PrintToStringParamName());

TEST(CommandArguments, EachPathIsOneWholeArgument) {
    // Only the command text is split; the paths are appended untouched, so blanks, quotes, a
    // leading dash or an empty path neither break up nor drop an argument.
    EXPECT_THAT(CommandArguments("unzip -o -d", {"my packet;$(rm -rf x) 'q\".qwk", "-o.qwk", ""}),
                ElementsAre("unzip", "-o", "-d", "my packet;$(rm -rf x) 'q\".qwk", "-o.qwk", ""));
    // An empty command adds no empty word in front, so the path comes first.
    EXPECT_THAT(CommandArguments("", {"a b"}), ElementsAre("a b"));
}

struct DescribeCase {
    const char* name;
    Words words;
    const char* text;
};

void PrintTo(const DescribeCase& c, std::ostream* out) { *out << c.name; }

class DescribeArgumentsOf : public ::testing::TestWithParam<DescribeCase> {};

TEST_P(DescribeArgumentsOf, QuotesOnlyWordsThatNeedIt) {
    EXPECT_EQ(DescribeArguments(GetParam().words), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DescribeArgumentsOf,
    ::testing::Values(DescribeCase{"NoWords", {}, ""},
                      DescribeCase{"PlainWordsAsTheyAre", {"unzip", "-o", "/qwk/BBS.QWK"}, "unzip -o /qwk/BBS.QWK"},
                      DescribeCase{"BlanksInSingleQuotes", {"unzip", "/my qwk/a b.qwk"}, "unzip '/my qwk/a b.qwk'"},
                      DescribeCase{"DoubleQuotesInSingleQuotes", {"say \"hi\""}, "'say \"hi\"'"},
                      DescribeCase{"SingleQuoteInDoubleQuotes", {"it's"}, "\"it's\""},
                      DescribeCase{"BothQuotesAndBackslashEscaped", {"it's \"so\" \\"}, "\"it's \\\"so\\\" \\\\\""},
                      DescribeCase{"EmptyWordAsEmptyQuotes", {"a", ""}, "a ''"},
                      DescribeCase{"TabInSingleQuotes", {"tab\there"}, "'tab\there'"}),
    ::testing::PrintToStringParamName());

TEST(DescribeArguments, ReadsBackAsTheSameWords) {
    // The words include those that would change if written bare: the empty one would vanish, "a b"
    // would become two, and back\slash would lose its backslash.
    const Words words = {"unzip", "", "a b", "it's", "\"q\"", "back\\slash", "$(x);y", "-o", "'both\" kinds'"};
    EXPECT_EQ(SplitCommandLine(DescribeArguments(words)), words);
}

}  // namespace
}  // namespace lp
