#pragma once
// Small text conversions used by every reader of the packet formats.

#include <cstdint>
#include <string>
#include <string_view>

namespace lp {

// Drops trailing blanks (byte 32 only; tabs stay), but never the first
// character: an all-blank text becomes a single blank, an empty text stays empty.
std::string TrimTrailingBlanks(std::string_view text);
// The same as a view into text.
std::string_view TrailingBlanksTrimmed(std::string_view text);
// Leading and trailing blanks removed, as a view into text (may be empty).
std::string_view BlanksTrimmed(std::string_view text);

struct ParsedInt {
    int32_t value = 0;      // 0 when the parse failed
    int errorPosition = 0;  // 0 on success, else the 1-based position of the offending character
    bool ok() const { return errorPosition == 0; }
};

// Leading blanks, an optional sign, then decimal digits or "$" and hex digits,
// using the whole text. Overflow of 32 bits is an error at the digit that overflows.
ParsedInt ParseInt(std::string_view text);

// Decimal text of a number, the way numbers travel inside string lists.
std::string DecimalText(int64_t value);

// ASCII-only case folding, as used by every case-insensitive comparison.
inline unsigned char FoldCase(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}
bool EqualsNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
// <0, 0, >0 like strcmp, on folded unsigned bytes.
int CompareNoCase(std::string_view a, std::string_view b);
// a-z made A-Z; every other byte stays.
std::string UpperAscii(std::string_view text);

// One line of a data file from any text: each line break (CR LF, CR or LF)
// becomes one blank, so an entry never reads back as several.
std::string BreaksToBlanks(std::string_view text);

// The longest start of UTF-8 text that holds at most limit bytes and ends
// on a whole character.
std::string_view CutAtCharacter(std::string_view text, size_t limit);

}  // namespace lp
