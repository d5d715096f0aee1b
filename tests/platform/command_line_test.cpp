#include "platform/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lp {
namespace {

using ::testing::ElementsAre;
using Words = std::vector<std::string>;

TEST(SplitCommandLine, QuotesGroupAndBackslashEscapes) {
    struct Case {
        const char* text;
        Words words;
    };
    const Case cases[] = {
        {"", {}},
        {" \t ", {}},
        {"PKUNZIP", {"PKUNZIP"}},
        {"  unzip\t-o   -d  ", {"unzip", "-o", "-d"}},
        {"\"/opt/my tools/unzip\" -o", {"/opt/my tools/unzip", "-o"}},
        {"'/opt/my tools/unzip' -o", {"/opt/my tools/unzip", "-o"}},
        {"pre\"fix and\"post x", {"prefix andpost", "x"}},
        {"a \"\" b", {"a", "", "b"}},
        {"a '' b", {"a", "", "b"}},
        {"a ''", {"a", ""}},
        {"my\\ file", {"my file"}},
        {"\\\"quoted\\\"", {"\"quoted\""}},
        {"\"say \\\"hi\\\" \\\\ there\"", {"say \"hi\" \\ there"}},
        {"'it''s' 'a \\ b'", {"its", "a \\ b"}},
        {"\"it's\"", {"it's"}},
        {"'say \"hi\"'", {"say \"hi\""}},
        {"\"open to the end", {"open to the end"}},
        {"x 'open to  the end", {"x", "open to  the end"}},
        {"end\\", {"end\\"}},
        {"$(rm -rf x);echo", {"$(rm", "-rf", "x);echo"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.text), c.words) << c.text;
}

TEST(CommandArguments, EachPathIsOneWholeArgument) {
    EXPECT_THAT(CommandArguments("unzip -o -d", {"my packet;$(rm -rf x) 'q\".qwk", "-o.qwk", ""}),
                ElementsAre("unzip", "-o", "-d", "my packet;$(rm -rf x) 'q\".qwk", "-o.qwk", ""));
    EXPECT_THAT(CommandArguments("", {"a b"}), ElementsAre("a b"));
}

TEST(DescribeArguments, QuotesOnlyWordsThatNeedIt) {
    struct Case {
        Words words;
        const char* text;
    };
    const Case cases[] = {
        {{}, ""},
        {{"unzip", "-o", "/qwk/BBS.QWK"}, "unzip -o /qwk/BBS.QWK"},
        {{"unzip", "/my qwk/a b.qwk"}, "unzip '/my qwk/a b.qwk'"},
        {{"say \"hi\""}, "'say \"hi\"'"},
        {{"it's"}, "\"it's\""},
        {{"it's \"so\" \\"}, "\"it's \\\"so\\\" \\\\\""},
        {{"a", ""}, "a ''"},
        {{"tab\there"}, "'tab\there'"},
    };
    for (const auto& c : cases) EXPECT_EQ(DescribeArguments(c.words), c.text);
}

TEST(DescribeArguments, ReadsBackAsTheSameWords) {
    const Words words = {"unzip", "", "a b", "it's", "\"q\"", "back\\slash", "$(x);y", "-o", "'both\" kinds'"};
    EXPECT_EQ(SplitCommandLine(DescribeArguments(words)), words);
}

}  // namespace
}  // namespace lp
