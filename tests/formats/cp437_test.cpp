#include "formats/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace lp {
namespace {

TEST(Cp437, KnownGlyphs) {
    struct Case {
        unsigned char byte;
        char16_t codePoint;
        const char* utf8;
    } cases[] = {
        {0x00, 0x0000, ""},
        {0x01, 0x263A, "\u263A"},  // ☺
        {0x0D, 0x266A, "\u266A"},  // ♪
        {0x1F, 0x25BC, "\u25BC"},  // ▼
        {0x41, 0x0041, "A"},
        {0x7F, 0x2302, "\u2302"},  // ⌂
        {0x80, 0x00C7, "\u00C7"},  // Ç
        {0xB3, 0x2502, "\u2502"},  // │
        {0xC4, 0x2500, "\u2500"},  // ─
        {0xDB, 0x2588, "\u2588"},  // █
        {0xE3, 0x03C0, "\u03C0"},  // π
        {0xFE, 0x25A0, "\u25A0"},  // ■
        {0xFF, 0x00A0, "\u00A0"},  // no-break space
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp437ToUnicode(c.byte), c.codePoint) << int(c.byte);
        EXPECT_EQ(Cp437ToUnicodeTable()[c.byte], c.codePoint) << int(c.byte);
        std::string expected = c.byte == 0 ? std::string(1, '\0') : std::string(c.utf8);
        EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(c.byte))), expected) << int(c.byte);
    }
}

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

TEST(Cp437, CodePointsOutsideTheTable) {
    // The control range is drawn as glyphs, so the controls themselves have no byte.
    for (char32_t codePoint : {U'\n', U'\r', U'\x7F', U'\u00E3', U'\u20AC', U'\U0001F600', U'\x110000'}) {
        EXPECT_FALSE(UnicodeToCp437(codePoint).has_value()) << std::hex << int(codePoint);
    }
}

TEST(Cp437, Utf8ToCp437ReplacesWhatItCannotMap) {
    struct Case {
        std::string utf8;
        std::string bytes;
    } cases[] = {
        {"Hello", "Hello"},
        {"\u2554\u2550\u2557 caf\u00E9", "\xC9\xCD\xBB caf\x82"},
        {"price \u20AC5", "price ?5"},        // euro sign, not in the code page
        {"smile \U0001F600!", "smile ?!"},    // beyond the 16-bit range
        {"a\xFFz", "a?z"},                    // byte that never starts a character
        {"a\xE2\x94z", "a?z"},                // cut-off three-byte sequence is one '?'
        {"\xC0\xAF", "??"},                   // overlong form of '/'
        {"\xED\xA0\x80", "???"},              // encoded surrogate
        {"end\xE2", "end?"},
        {"line\n", "line?"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToCp437(c.utf8), c.bytes) << c.utf8;
}

}  // namespace
}  // namespace lp
