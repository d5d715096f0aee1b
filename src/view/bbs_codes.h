#pragma once
// What counts as a Ctrl-A or a pipe code, for the body split that chooses
// the view and for the renderers that draw it, so both agree.

#include <cstddef>
#include <string_view>

namespace lp {

inline constexpr char kCtrlA = '\x01';

// The operands after a Ctrl-A that set colours: K R G Y B M C W, 0-7, H, I
// and N, of any case. Only these count as a sign of a coloured body; CP437
// draws 0x01 as a face, which plain text uses too.
inline bool IsCtrlAColorOperand(char c) {
    if (c >= '0' && c <= '7') return true;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return std::string_view("KRGYBMCWHIN").find(c) != std::string_view::npos;
}

// The value (0-31) of the pipe code at pos, or -1: "|" and two digits,
// where that "|" does not follow another "|".
inline int PipeCodeAt(std::string_view text, size_t pos) {
    if (pos + 2 >= text.size() || text[pos] != '|') return -1;
    if (pos > 0 && text[pos - 1] == '|') return -1;
    const char tens = text[pos + 1], units = text[pos + 2];
    if (tens < '0' || tens > '3' || units < '0' || units > '9') return -1;
    const int value = (tens - '0') * 10 + (units - '0');
    return value <= 31 ? value : -1;
}

inline constexpr size_t kPipeCodeLength = 3;

}  // namespace lp
