#include "formats/text_search.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lp {
namespace {

struct Case {
    const char* name;
    std::string query;  // UTF-8
    bool matchCase, wholeWords;
    std::string text;  // CP437 or UTF-8 bytes
    bool utf8;
    std::optional<TextHit> hit;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class TextSearchTest : public ::testing::TestWithParam<Case> {};

TEST_P(TextSearchTest, FindsWhatTheWindowShows) {
    const Case& c = GetParam();
    const std::optional<TextHit> hit = TextSearch(c.query, c.matchCase, c.wholeWords).Find(c.text, c.utf8);
    ASSERT_EQ(hit.has_value(), c.hit.has_value());
    if (hit) {
        EXPECT_EQ(hit->at, c.hit->at);
        EXPECT_EQ(hit->length, c.hit->length);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextSearchTest,
    ::testing::Values(
        Case{"CaseIgnored", "modem", false, false, "Which MODEM is it?", false, TextHit{6, 5}},
        Case{"CaseMatched", "modem", true, false, "Which MODEM is it? a modem", false, TextHit{21, 5}},
        Case{"CaseMatchedNone", "Modem", true, false, "Which MODEM is it?", false, std::nullopt},
        // The CP437 letters that have a case twin in CP437: É (0x90) and é (0x82).
        Case{"Cp437AccentedCapital", "café", false, false, "LE CAF\x90 NOIR", false, TextHit{3, 4}},
        Case{"Cp437Sigma", "σ", false, false, "sum \xE4 here", false, TextHit{4, 1}},
        // Γ is CP437's; its small letter is not, and finds it all the same.
        Case{"Cp437TwinOutsideTheTable", "γ", false, false, "\xE2", false, TextHit{0, 1}},
        // 0xE3 ends a CP437 line: no π of a query stands in a CP437 body.
        Case{"Cp437PiIsALineEnd", "π", false, false, "pi \xE3 here", false, std::nullopt},
        Case{"Utf8Pi", "π", false, false, "pi \xCF\x80 here", true, TextHit{3, 2}},
        Case{"Utf8GreekFolded", "σοφία", false, false, "Η \xCE\xA3\xCE\x9F\xCE\xA6\xCE\x8A\xCE\x91!", true,
             TextHit{3, 10}},
        Case{"Utf8KelvinSign", "k", false, false, "5 \xE2\x84\xAA", true, TextHit{2, 3}},
        Case{"Utf8CaseMatched", "Über", true, false, "über Über", true, TextHit{6, 5}},
        Case{"WholeWordInsideAWord", "cat", false, true, "concatenate", false, std::nullopt},
        Case{"WholeWordBetweenPunctuation", "cat", false, true, "a concat, the cat.", false, TextHit{14, 3}},
        // The line end behind a word is no letter, whatever CP437 draws for it.
        Case{"WholeWordAtACp437LineEnd", "cat", false, true, "a cat\xE3", false, TextHit{2, 3}},
        Case{"WholeWordUtf8Letters", "ber", false, true, "\xC3\xBC" "ber alles", true, std::nullopt},
        Case{"WholeWordUtf8", "über", false, true, "Grüße \xC3\x9C" "ber alles", true, TextHit{8, 5}},
        // The stand-ins the view draws: a zero byte is the full block, a
        // byte that starts no UTF-8 character is U+FFFD.
        Case{"Cp437ZeroByteIsTheFullBlock", "a█b", false, false, std::string("xa\0b", 4), false, TextHit{1, 3}},
        Case{"Utf8ZeroByteIsTheFullBlock", "█", false, false, std::string("x\0", 2), true, TextHit{1, 1}},
        Case{"Utf8BadByteIsReplaced", "a\xEF\xBF\xBD" "b", false, false, "xa\xE9" "b", true, TextHit{1, 3}},
        Case{"Utf8AfterABadByte", "x", false, false, "\xE9x", true, TextHit{1, 1}},
        // A continuation byte inside a character starts no hit of U+FFFD.
        Case{"Utf8NoReplacementInsideACharacter", "\xEF\xBF\xBD", false, false, "\xC3\xA9", true, std::nullopt},
        Case{"LongerThanTheText", std::string(10000, 'a'), false, false, "aaaa", false, std::nullopt}),
    ::testing::PrintToStringParamName());

TEST(TextSearch, AnEmptyQueryFindsNothing) {
    const TextSearch search("", false, false);
    EXPECT_TRUE(search.empty());
    EXPECT_FALSE(search.Find("anything", false));
    EXPECT_FALSE(search.Find("anything", true));
}

// Every byte value, in both charsets, and hits that start after `from`.
TEST(TextSearch, BinaryTextAndLaterHits) {
    std::string bytes;
    for (int round = 0; round < 3; ++round)
        for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    const TextSearch search("abc", false, false);
    std::optional<TextHit> first = search.Find(bytes, false);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->at, size_t{'A'});  // case ignored
    std::optional<TextHit> second = search.Find(bytes, false, first->at + 1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->at, size_t{'a'});
    std::optional<TextHit> third = search.Find(bytes, false, second->at + 1);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->at, size_t{256 + 'A'});
    EXPECT_TRUE(search.Find(bytes, true));
    EXPECT_FALSE(search.Find(bytes, false, 3 * 256 - 2));
}

}  // namespace
}  // namespace lp
