/*
 * Carries text between CP437 and UTF-8 by converting just the bytes from 0x80 up, and measures
 * UTF-8 text in characters.
 */
#include "compose/reply_charset.h"

#include "formats/cp437.h"

namespace lp {

namespace {

// Where char is signed, 0xE9 is negative and without the cast would never count as high.
bool IsHigh(char c) { return static_cast<unsigned char>(c) >= 0x80; }

}  // namespace

std::string Cp437ToUtf8Cells(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    for (size_t at = 0; at < cp437.size(); ++at) {
        if (IsHigh(cp437[at]))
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
        if (!IsHigh(utf8[at])) {
            out += utf8[at++];
            continue;
        }
        // A run of bytes >= 0x80 holds whole characters in valid UTF-8.
        size_t end = at;
        while (end < utf8.size() && IsHigh(utf8[end])) ++end;
        // An ASCII byte ends the run, so line breaks never reach the converter.
        out += Utf8ToCp437(utf8.substr(at, end - at));
        at = end;
    }
    return out;
}

bool IsPlainAscii(std::string_view text) {
    for (char c : text) {
        if (IsHigh(c)) return false;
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
        // Stopping at the next character's first byte keeps the last one whole: in "aéb"
        // characters start at 0, 1 and 3, so 2 characters give 3. A shorter text gives its full
        // size.
        if (seen++ == characters) return at;
    }
    return at;
}

}  // namespace lp
