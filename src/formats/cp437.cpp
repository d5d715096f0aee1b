#include "formats/cp437.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace lp {

namespace {

// The glyphs of the PC character generator. Bytes 1 to 31 and 127 are drawn
// as symbols, not obeyed as controls, because BBS mail uses them as art
// (hearts, arrows, the musical note of 13); only byte 0 stays a control.
constexpr std::array<char16_t, 256> kTable = {
    // 0x00
    0x0000,
    0x263A,
    0x263B,
    0x2665,
    0x2666,
    0x2663,
    0x2660,
    0x2022,
    0x25D8,
    0x25CB,
    0x25D9,
    0x2642,
    0x2640,
    0x266A,
    0x266B,
    0x263C,
    // 0x10
    0x25BA,
    0x25C4,
    0x2195,
    0x203C,
    0x00B6,
    0x00A7,
    0x25AC,
    0x21A8,
    0x2191,
    0x2193,
    0x2192,
    0x2190,
    0x221F,
    0x2194,
    0x25B2,
    0x25BC,
    // 0x20
    0x0020,
    0x0021,
    0x0022,
    0x0023,
    0x0024,
    0x0025,
    0x0026,
    0x0027,
    0x0028,
    0x0029,
    0x002A,
    0x002B,
    0x002C,
    0x002D,
    0x002E,
    0x002F,
    // 0x30
    0x0030,
    0x0031,
    0x0032,
    0x0033,
    0x0034,
    0x0035,
    0x0036,
    0x0037,
    0x0038,
    0x0039,
    0x003A,
    0x003B,
    0x003C,
    0x003D,
    0x003E,
    0x003F,
    // 0x40
    0x0040,
    0x0041,
    0x0042,
    0x0043,
    0x0044,
    0x0045,
    0x0046,
    0x0047,
    0x0048,
    0x0049,
    0x004A,
    0x004B,
    0x004C,
    0x004D,
    0x004E,
    0x004F,
    // 0x50
    0x0050,
    0x0051,
    0x0052,
    0x0053,
    0x0054,
    0x0055,
    0x0056,
    0x0057,
    0x0058,
    0x0059,
    0x005A,
    0x005B,
    0x005C,
    0x005D,
    0x005E,
    0x005F,
    // 0x60
    0x0060,
    0x0061,
    0x0062,
    0x0063,
    0x0064,
    0x0065,
    0x0066,
    0x0067,
    0x0068,
    0x0069,
    0x006A,
    0x006B,
    0x006C,
    0x006D,
    0x006E,
    0x006F,
    // 0x70
    0x0070,
    0x0071,
    0x0072,
    0x0073,
    0x0074,
    0x0075,
    0x0076,
    0x0077,
    0x0078,
    0x0079,
    0x007A,
    0x007B,
    0x007C,
    0x007D,
    0x007E,
    0x2302,
    // 0x80
    0x00C7,
    0x00FC,
    0x00E9,
    0x00E2,
    0x00E4,
    0x00E0,
    0x00E5,
    0x00E7,
    0x00EA,
    0x00EB,
    0x00E8,
    0x00EF,
    0x00EE,
    0x00EC,
    0x00C4,
    0x00C5,
    // 0x90
    0x00C9,
    0x00E6,
    0x00C6,
    0x00F4,
    0x00F6,
    0x00F2,
    0x00FB,
    0x00F9,
    0x00FF,
    0x00D6,
    0x00DC,
    0x00A2,
    0x00A3,
    0x00A5,
    0x20A7,
    0x0192,
    // 0xA0
    0x00E1,
    0x00ED,
    0x00F3,
    0x00FA,
    0x00F1,
    0x00D1,
    0x00AA,
    0x00BA,
    0x00BF,
    0x2310,
    0x00AC,
    0x00BD,
    0x00BC,
    0x00A1,
    0x00AB,
    0x00BB,
    // 0xB0
    0x2591,
    0x2592,
    0x2593,
    0x2502,
    0x2524,
    0x2561,
    0x2562,
    0x2556,
    0x2555,
    0x2563,
    0x2551,
    0x2557,
    0x255D,
    0x255C,
    0x255B,
    0x2510,
    // 0xC0
    0x2514,
    0x2534,
    0x252C,
    0x251C,
    0x2500,
    0x253C,
    0x255E,
    0x255F,
    0x255A,
    0x2554,
    0x2569,
    0x2566,
    0x2560,
    0x2550,
    0x256C,
    0x2567,
    // 0xD0
    0x2568,
    0x2564,
    0x2565,
    0x2559,
    0x2558,
    0x2552,
    0x2553,
    0x256B,
    0x256A,
    0x2518,
    0x250C,
    0x2588,
    0x2584,
    0x258C,
    0x2590,
    0x2580,
    // 0xE0
    0x03B1,
    0x00DF,
    0x0393,
    0x03C0,
    0x03A3,
    0x03C3,
    0x00B5,
    0x03C4,
    0x03A6,
    0x0398,
    0x03A9,
    0x03B4,
    0x221E,
    0x03C6,
    0x03B5,
    0x2229,
    // 0xF0
    0x2261,
    0x00B1,
    0x2265,
    0x2264,
    0x2320,
    0x2321,
    0x00F7,
    0x2248,
    0x00B0,
    0x2219,
    0x00B7,
    0x221A,
    0x207F,
    0x00B2,
    0x25A0,
    0x00A0,
};

struct Reverse {
    char16_t codePoint;
    unsigned char byte;
};

// The table sorted by code point; every code point occurs once, so each one
// finds exactly its byte.
constexpr std::array<Reverse, 256> MakeReverse() {
    std::array<Reverse, 256> reverse{};
    for (std::size_t i = 0; i < reverse.size(); ++i) {
        reverse[i] = {kTable[i], static_cast<unsigned char>(i)};
    }
    std::sort(reverse.begin(), reverse.end(),
              [](const Reverse& a, const Reverse& b) { return a.codePoint < b.codePoint; });
    return reverse;
}

constexpr std::array<Reverse, 256> kReverse = MakeReverse();

constexpr bool AllDistinct() {
    for (std::size_t i = 1; i < kReverse.size(); ++i) {
        if (kReverse[i - 1].codePoint == kReverse[i].codePoint) return false;
    }
    return true;
}
static_assert(AllDistinct(), "two bytes of code page 437 map to one code point");

// The byte of each code point below U+0100, where most characters of the
// texts met fall (-1: none), so they need no search.
constexpr std::array<int16_t, 256> MakeLow() {
    std::array<int16_t, 256> low{};
    low.fill(-1);
    for (const Reverse& r : kReverse)
        if (r.codePoint < low.size()) low[r.codePoint] = r.byte;
    return low;
}

constexpr std::array<int16_t, 256> kLow = MakeLow();

void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

struct Decoded {
    char32_t codePoint;  // kInvalid for a malformed sequence
    std::size_t length;  // bytes consumed, at least 1
};
constexpr char32_t kInvalid = 0xFFFFFFFF;

// A malformed sequence counts as one character up to the first byte that
// cannot continue it, so a cut-off glyph becomes one '?' and the byte after
// it is read afresh.
Decoded DecodeUtf8(std::string_view text, std::size_t at) {
    auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1};
    std::size_t length;
    char32_t codePoint;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
    } else {
        return {kInvalid, 1};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (at + i >= text.size()) return {kInvalid, i};
        auto next = static_cast<unsigned char>(text[at + i]);
        if (next < low || next > high) return {kInvalid, i};
        low = 0x80;
        high = 0xBF;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    return {codePoint, length};
}

}  // namespace

const std::array<char16_t, 256>& Cp437ToUnicodeTable() { return kTable; }

char16_t Cp437ToUnicode(unsigned char byte) { return kTable[byte]; }

std::optional<unsigned char> UnicodeToCp437(char32_t codePoint) {
    if (codePoint < kLow.size()) {
        if (kLow[codePoint] < 0) return std::nullopt;
        return static_cast<unsigned char>(kLow[codePoint]);
    }
    if (codePoint > 0xFFFF) return std::nullopt;
    auto found = std::lower_bound(kReverse.begin(), kReverse.end(), codePoint,
                                  [](const Reverse& r, char32_t cp) { return r.codePoint < cp; });
    if (found == kReverse.end() || found->codePoint != codePoint) return std::nullopt;
    return found->byte;
}

std::string Cp437ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char byte : bytes) AppendUtf8(out, kTable[static_cast<unsigned char>(byte)]);
    return out;
}

std::string Utf8ToCp437(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        // Printable ASCII is itself in both (bytes 1 to 31 and 127 are glyphs in CP437).
        size_t plain = at;
        while (plain < utf8.size() && static_cast<unsigned char>(utf8[plain]) >= 0x20 &&
               static_cast<unsigned char>(utf8[plain]) < 0x7F)
            ++plain;
        if (plain > at) {
            out.append(utf8, at, plain - at);
            at = plain;
            continue;
        }
        Decoded decoded = DecodeUtf8(utf8, at);
        at += decoded.length;
        std::optional<unsigned char> byte;
        if (decoded.codePoint != kInvalid) byte = UnicodeToCp437(decoded.codePoint);
        out += byte ? static_cast<char>(*byte) : '?';
    }
    return out;
}

namespace {

bool IsHighByte(char c) { return static_cast<unsigned char>(c) >= 0x80; }

}  // namespace

std::string Cp437ToUtf8Cells(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    for (size_t at = 0; at < cp437.size(); ++at) {
        if (IsHighByte(cp437[at]))
            out += Cp437ToUtf8(cp437.substr(at, 1));
        else
            out += cp437[at];
    }
    return out;
}

std::string Utf8CellsToCp437(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        if (!IsHighByte(utf8[at])) {
            out += utf8[at++];
            continue;
        }
        // A run of bytes >= 0x80 holds whole characters in valid UTF-8.
        size_t end = at;
        while (end < utf8.size() && IsHighByte(utf8[end])) ++end;
        out += Utf8ToCp437(utf8.substr(at, end - at));
        at = end;
    }
    return out;
}

bool IsPlainAscii(std::string_view text) {
    for (char c : text) {
        if (IsHighByte(c)) return false;
    }
    return true;
}

size_t Utf8Length(std::string_view utf8) {
    size_t characters = 0;
    for (char c : utf8) characters += IsUtf8Continuation(c) ? 0 : 1;
    return characters;
}

size_t Utf8PrefixBytes(std::string_view utf8, size_t characters) {
    size_t at = 0;
    for (size_t seen = 0; at < utf8.size(); ++at) {
        if (IsUtf8Continuation(utf8[at])) continue;
        if (seen++ == characters) return at;
    }
    return at;
}

std::string_view WithoutCutCharacter(std::string_view text) {
    size_t lead = text.size();
    while (lead > 0 && IsUtf8Continuation(text[lead - 1]) && text.size() - lead < 3) --lead;
    if (lead == 0 || static_cast<unsigned char>(text[lead - 1]) < 0x80) return text;
    const auto byte = static_cast<unsigned char>(text[lead - 1]);
    const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return text.size() - (lead - 1) < length ? text.substr(0, lead - 1) : text;
}

std::string WithReplacementCharacters(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + 8);
    for (std::size_t at = 0; at < bytes.size();) {
        Decoded decoded = DecodeUtf8(bytes, at);
        if (decoded.codePoint == kInvalid)
            out += "\xEF\xBF\xBD";
        else
            out.append(bytes.substr(at, decoded.length));
        at += decoded.length;
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        if (!IsHighByte(bytes[at])) {
            ++at;
            continue;
        }
        Decoded decoded = DecodeUtf8(bytes, at);
        if (decoded.codePoint == kInvalid) return false;
        at += decoded.length;
    }
    return true;
}

}  // namespace lp
