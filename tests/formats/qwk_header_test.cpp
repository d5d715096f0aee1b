#include "formats/qwk_header.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "formats/cp437.h"
#include "formats/header_fields.h"
#include "support/qwk_writer.h"

namespace lp {
namespace {

using test::HeaderBlock;
using test::TestMessage;

QwkHeader HeaderWithBlocks(const std::string& field) {
    TestMessage m;
    m.blocksField = field;
    return HeaderFromBytes(HeaderBlock(m));
}

struct NumBlocksCase {
    const char* name;
    std::string field;
    int32_t blocks;
};

void PrintTo(const NumBlocksCase& c, std::ostream* out) { *out << c.name; }

class ParseNumBlocksOf : public ::testing::TestWithParam<NumBlocksCase> {};

TEST_P(ParseNumBlocksOf, ReadsTheCountBeforeThePadding) {
    EXPECT_EQ(ParseNumBlocks(HeaderWithBlocks(GetParam().field)), GetParam().blocks) << GetParam().field;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ParseNumBlocksOf,
    ::testing::Values(NumBlocksCase{"One", "1     ", 1},
                      NumBlocksCase{"Three", "3     ", 3},
                      NumBlocksCase{"Twelve", "12    ", 12},
                      NumBlocksCase{"OneHundredFifty", "150   ", 150},
                      NumBlocksCase{"Largest", "32767 ", 32767},
                      // Kept whole, so it is seen as too large.
                      NumBlocksCase{"SixDigits", "999999", 999999},
                      // Every attempt fails on the empty remainder.
                      NumBlocksCase{"OnlyBlanks", "      ", 0},
                      // A non-digit in front.
                      NumBlocksCase{"LetterInFront", "x12   ", 0},
                      NumBlocksCase{"LeadingBlanks", "  7   ", 7},
                      // Zero bytes read as blanks.
                      NumBlocksCase{"ZeroBytePadding", std::string("3\0\0\0\0\0", 6), 3},
                      NumBlocksCase{"LeadingZeroByte", std::string("\0" "12  ", 6), 12},
                      NumBlocksCase{"Negative", "-5    ", -5}),
    ::testing::PrintToStringParamName());

TEST(IsPlausible, BoundsAndTheRestOfTheFile) {
    EXPECT_TRUE(IsPlausible(1, 0));            // a header without body
    EXPECT_TRUE(IsPlausible(150, 149 * 128));
    EXPECT_TRUE(IsPlausible(151, 150 * 128));  // long messages are accepted
    EXPECT_TRUE(IsPlausible(kMaxBlocks, int64_t{kMaxBlocks - 1} * 128));
    EXPECT_FALSE(IsPlausible(kMaxBlocks + 1, int64_t{1} << 40));
    EXPECT_FALSE(IsPlausible(0, 1 << 20));
    EXPECT_FALSE(IsPlausible(-3, 1 << 20));
    EXPECT_FALSE(IsPlausible(3, 2 * 128 - 1));  // body does not fit
}

TEST(QwkHeader, FieldsAtTheirOffsets) {
    TestMessage m;
    m.status = '*';
    m.num = "4711";
    m.to = "ALL";
    m.from = "JOHN SMITH";
    m.subj = "TEST";
    m.conference = 300;
    std::string bytes = HeaderBlock(m);
    ASSERT_EQ(bytes.size(), 128u);
    EXPECT_EQ(bytes.substr(1, 7), "4711   ");
    EXPECT_EQ(bytes.substr(21, 3), "ALL");
    EXPECT_EQ(bytes.substr(46, 10), "JOHN SMITH");
    EXPECT_EQ(bytes[123], '\x2C');  // 300 = 0x012C, low byte first
    EXPECT_EQ(bytes[124], '\x01');
    QwkHeader h = HeaderFromBytes(bytes);
    EXPECT_EQ(ConferenceOf(h), 300);
    h.conf[0] = 0xFF;
    h.conf[1] = 0xFF;
    EXPECT_EQ(ConferenceOf(h), 65535);  // both bytes unsigned
}

TEST(StatusWords, FourMeanings) {
    EXPECT_STREQ(StatusWords('-'), "Public, Read");
    EXPECT_STREQ(StatusWords('+'), "Private, Unread");
    EXPECT_STREQ(StatusWords('*'), "Private, Read");
    EXPECT_STREQ(StatusWords(' '), "Public, Unread");
    EXPECT_STREQ(StatusWords('~'), "Public, Unread");
}

TEST(HeaderFields, FullAndQuickCopy) {
    TestMessage m;
    m.to = "ALL";
    m.from = "JOHN SMITH";
    m.subj = "TEST";
    m.ref = "12";
    std::string bytes = HeaderBlock(m);
    bytes[46 + 4] = '\0';  // a stray zero inside from
    QwkHeader h = HeaderFromBytes(bytes);

    HeaderFields quick;
    quick.num = "untouched";
    QuickCopy(h, quick);
    EXPECT_EQ(quick.to, "ALL" + std::string(22, ' '));
    EXPECT_EQ(quick.from, "JOHN SMITH" + std::string(15, ' '));  // the zero reads as a blank
    EXPECT_EQ(quick.subj.size(), 25u);
    EXPECT_EQ(quick.blocks, "2     ");
    EXPECT_EQ(quick.num, "untouched");

    HeaderFields full;
    FullCopy(h, full);
    EXPECT_EQ(full.status, " ");
    EXPECT_EQ(full.num, "1      ");
    EXPECT_EQ(full.date, "07-03-95");
    EXPECT_EQ(full.time, "13:05");
    EXPECT_EQ(full.ref, "12      ");
    EXPECT_EQ(full.password, std::string(12, ' '));
    EXPECT_EQ(full.active, "\xE1");
    EXPECT_EQ(full.conf, "");     // conference 0: the copy ends at the zero byte
    EXPECT_EQ(full.logical, "");
    EXPECT_EQ(full.netTag, " ");
}

TEST(HeaderFields, AllBlankToStaysOneCharacterWhenTrimmed) {
    TestMessage m;
    m.to = "";
    HeaderFields f;
    QuickCopy(HeaderFromBytes(HeaderBlock(m)), f);
    EXPECT_EQ(f.to, std::string(25, ' '));
}

// A UTF-8 body's line ends as the rule says them: the first LF from the
// start, else the first 0xE3 that starts no character; a CP437 body's the
// first 0xE3. Every start in many short bodies of the bytes that matter.
TEST(QwkLineEnd, IsTheFirstLfOrLoneE3) {
    const auto expected = [](std::string_view body, size_t from, bool utf8) -> size_t {
        for (size_t at = from; at < body.size(); ++at) {
            const auto c = static_cast<unsigned char>(body[at]);
            if (!utf8 && c == 0xE3) return at;
            if (utf8 && c == '\n') return at;
            if (utf8 && c == 0xE3 &&
                (at + 2 >= body.size() || !IsUtf8Continuation(body[at + 1]) || !IsUtf8Continuation(body[at + 2])))
                return at;
        }
        return std::string_view::npos;
    };
    const char bytes[] = {'a', '\n', '\r', '\xE3', '\x80', '\xBF', '\xE3'};
    std::mt19937 random(227);
    for (int i = 0; i < 3000; ++i) {
        std::string body;
        for (int n = static_cast<int>(random() % 16); n > 0; --n) body += bytes[random() % std::size(bytes)];
        for (bool utf8 : {false, true})
            for (size_t from = 0; from <= body.size() + 1; ++from)
                ASSERT_EQ(QwkLineEndFrom(body, from, utf8), expected(body, from, utf8))
                    << testing::PrintToString(body) << " from " << from << (utf8 ? " UTF-8" : "");
    }
}

}  // namespace
}  // namespace lp
