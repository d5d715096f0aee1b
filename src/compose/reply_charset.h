#pragma once
// The texts of a reply written in UTF-8. Such a reply answers a message of
// a system that writes UTF-8: the edit box holds its characters, and the
// reply's steps read and write the box through the port's UTF-8 methods,
// in the form TextUtf8 gives: the ASCII range (the CP437 glyphs of bytes 1
// to 127 included) as its bytes, every other character as its UTF-8. Here
// that form meets the CP437 texts the program keeps (the quote prefix, the
// tagline, the header's 25-byte copies).

#include <cstddef>
#include <string>
#include <string_view>

namespace lp {

// CP437 text in that form: bytes below 0x80 as they are, every other byte
// as the UTF-8 of its glyph.
std::string Cp437ToUtf8Cells(std::string_view cp437);
// That form as CP437, the way the box reads its characters out as CP437:
// bytes below 0x80 as they are, every other character as its CP437 byte, or
// '?' when CP437 lacks it (a byte that is no UTF-8 too).
std::string Utf8CellsToCp437(std::string_view utf8);

bool IsPlainAscii(std::string_view text);

// The characters of a UTF-8 text: its bytes that are no continuation byte.
size_t Utf8Length(std::string_view utf8);
// The bytes that its first `characters` characters take.
size_t Utf8PrefixBytes(std::string_view utf8, size_t characters);

}  // namespace lp
