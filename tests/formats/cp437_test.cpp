#include "formats/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace lp {
namespace {

struct GlyphCase {
    const char* name;
    unsigned char byte;
    char16_t codePoint;
    const char* utf8;
};

void PrintTo(const GlyphCase& c, std::ostream* out) { *out << c.name; }

class Cp437Glyph : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(Cp437Glyph, IsKnown) {
    const GlyphCase& c = GetParam();
    EXPECT_EQ(Cp437ToUnicode(c.byte), c.codePoint);
    EXPECT_EQ(Cp437ToUnicodeTable()[c.byte], c.codePoint);
    std::string expected = c.byte == 0 ? std::string(1, '\0') : std::string(c.utf8);
    EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(c.byte))), expected);
}

INSTANTIATE_TEST_SUITE_P(Bytes, Cp437Glyph,
                         ::testing::Values(GlyphCase{"Zero", 0x00, 0x0000, ""},
                                           GlyphCase{"Smiley", 0x01, 0x263A, "\u263A"},        // ☺
                                           GlyphCase{"Note", 0x0D, 0x266A, "\u266A"},          // ♪
                                           GlyphCase{"DownTriangle", 0x1F, 0x25BC, "\u25BC"},  // ▼
                                           GlyphCase{"LetterA", 0x41, 0x0041, "A"},
                                           GlyphCase{"House", 0x7F, 0x2302, "\u2302"},           // ⌂
                                           GlyphCase{"CCedilla", 0x80, 0x00C7, "\u00C7"},        // Ç
                                           GlyphCase{"VerticalLine", 0xB3, 0x2502, "\u2502"},    // │
                                           GlyphCase{"HorizontalLine", 0xC4, 0x2500, "\u2500"},  // ─
                                           GlyphCase{"FullBlock", 0xDB, 0x2588, "\u2588"},       // █
                                           GlyphCase{"Pi", 0xE3, 0x03C0, "\u03C0"},              // π
                                           GlyphCase{"Square", 0xFE, 0x25A0, "\u25A0"},          // ■
                                           GlyphCase{"NoBreakSpace", 0xFF, 0x00A0, "\u00A0"}),
                         ::testing::PrintToStringParamName());

TEST(Cp437, EveryByteRoundTrips) {
    std::set<char16_t> seen;
    std::string all;
    for (int byte = 0; byte < 256; ++byte) {
        char16_t codePoint = Cp437ToUnicode(static_cast<unsigned char>(byte));
        EXPECT_TRUE(seen.insert(codePoint).second) << "byte " << byte << " repeats U+" << std::hex << int(codePoint);
        EXPECT_EQ(UnicodeToCp437(codePoint), static_cast<unsigned char>(byte)) << byte;
        all += static_cast<char>(byte);
    }
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(all)), all);
}

struct OutsideCase {
    const char* name;
    char32_t codePoint;
};

void PrintTo(const OutsideCase& c, std::ostream* out) { *out << c.name; }

class Cp437CodePointOutsideTheTable : public ::testing::TestWithParam<OutsideCase> {};

TEST_P(Cp437CodePointOutsideTheTable, HasNoByte) {
    EXPECT_FALSE(UnicodeToCp437(GetParam().codePoint).has_value()) << std::hex << int(GetParam().codePoint);
}

// The control range is drawn as glyphs, so the controls themselves have no byte.
INSTANTIATE_TEST_SUITE_P(CodePoints, Cp437CodePointOutsideTheTable,
                         ::testing::Values(OutsideCase{"LineFeed", U'\n'}, OutsideCase{"CarriageReturn", U'\r'},
                                           OutsideCase{"Delete", U'\x7F'}, OutsideCase{"ATilde", U'\u00E3'},
                                           OutsideCase{"Euro", U'\u20AC'}, OutsideCase{"Emoji", U'\U0001F600'},
                                           OutsideCase{"BeyondUnicode", U'\x110000'}),
                         ::testing::PrintToStringParamName());

struct Utf8Case {
    const char* name;
    std::string utf8;
    std::string bytes;
};

void PrintTo(const Utf8Case& c, std::ostream* out) { *out << c.name; }

class Utf8ToCp437Of : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8ToCp437Of, ReplacesWhatItCannotMap) {
    EXPECT_EQ(Utf8ToCp437(GetParam().utf8), GetParam().bytes) << GetParam().utf8;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8ToCp437Of,
    ::testing::Values(Utf8Case{"Ascii", "Hello", "Hello"},
                      Utf8Case{"BoxAndAccent", "\u2554\u2550\u2557 caf\u00E9", "\xC9\xCD\xBB caf\x82"},
                      // Euro sign, not in the code page.
                      Utf8Case{"Euro", "price \u20AC5", "price ?5"},
                      // Beyond the 16-bit range.
                      Utf8Case{"BeyondSixteenBits", "smile \U0001F600!", "smile ?!"},
                      // Byte that never starts a character.
                      Utf8Case{"InvalidByte", "a\xFFz", "a?z"},
                      // Cut-off three-byte sequence is one '?'.
                      Utf8Case{"CutOffSequence", "a\xE2\x94z", "a?z"},
                      // Overlong form of '/'.
                      Utf8Case{"Overlong", "\xC0\xAF", "??"},
                      // Encoded surrogate.
                      Utf8Case{"Surrogate", "\xED\xA0\x80", "???"}, Utf8Case{"CutOffAtTheEnd", "end\xE2", "end?"},
                      Utf8Case{"LineFeed", "line\n", "line?"}),
    ::testing::PrintToStringParamName());

}  // namespace
}  // namespace lp

namespace lp {
namespace {

TEST(IsValidUtf8, AcceptsWellFormedTextOnly) {
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {"plain", true},
        {"caf\xC3\xA9", true},
        {"\xE2\x94\x80", true},
        {"\xF0\x9F\x98\x80", true},
        {"\xC3", false},
        {"\xC0\xAF", false},
        {"\xED\xA0\x80", false},
        {"\xF4\x90\x80\x80", false},
        {"\xB0\xB1\xB2", false},
        {"\xE2\x94", false},
    };
    for (const auto& [text, valid] : cases) EXPECT_EQ(IsValidUtf8(text), valid) << text;
}

}  // namespace
}  // namespace lp
