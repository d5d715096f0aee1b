#pragma once
// Code page 437, the character set of BBS mail, against Unicode. Text stays
// CP437 bytes everywhere inside; only drawing and editing convert, through
// this one table.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lp {

// The Unicode code point drawn for each byte: the PC glyphs, including the
// symbols of the control range (1 to 31 and 127); byte 0 maps to U+0000.
const std::array<char16_t, 256>& Cp437ToUnicodeTable();
char16_t Cp437ToUnicode(unsigned char byte);
// The byte for a code point of the table; nothing for any other code point.
std::optional<unsigned char> UnicodeToCp437(char32_t codePoint);

// Whole-text conversions for tools that print to a UTF-8 terminal.
std::string Cp437ToUtf8(std::string_view bytes);
// Code points outside the table become '?'.
std::string Utf8ToCp437(std::string_view utf8);

// Whether bytes are well-formed UTF-8 as RFC 3629 allows it: no overlong
// forms, no surrogates, nothing beyond U+10FFFF.
bool IsValidUtf8(std::string_view bytes);
// A UTF-8 text cut at a byte count (a header's 25-byte copy) may end in the
// first bytes of a character it had no room for: without them.
std::string_view WithoutCutCharacter(std::string_view text);
// bytes with each malformed sequence replaced by U+FFFD.
std::string WithReplacementCharacters(std::string_view bytes);

// No byte of text is 0x80 or above.
bool IsPlainAscii(std::string_view text);
// The characters of a UTF-8 text: its bytes that are no continuation byte.
size_t Utf8Length(std::string_view utf8);
// The bytes that its first `characters` characters take.
size_t Utf8PrefixBytes(std::string_view utf8, size_t characters);

// The edit box's cell form of a text it holds as characters (TextUtf8):
// bytes below 0x80 as they are (the CP437 glyphs of bytes 1 to 127
// included), every other character as its UTF-8. Here that form meets the
// CP437 texts the program keeps (a quote prefix, a tagline, a header's copy).
// CP437 text in that form: bytes below 0x80 as they are, every other byte
// as the UTF-8 of its glyph.
std::string Cp437ToUtf8Cells(std::string_view cp437);
// That form as CP437, the way the box reads its characters out as CP437:
// bytes below 0x80 as they are, every other character as its CP437 byte, or
// '?' when CP437 lacks it (a byte that is no UTF-8 too).
std::string Utf8CellsToCp437(std::string_view utf8);

// A byte that carries on a UTF-8 character (10xxxxxx).
inline bool IsUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace lp
