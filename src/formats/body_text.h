#pragma once
// A QWK body as the message view shows it: its lines (QwkLineEndFrom: 0xE3
// in CP437, LF or a lone 0xE3 in UTF-8), each followed by CR LF the way the
// edit box holds them; what follows the last line end is the padding of the
// last block and is not shown. Damage stays visible without breaking a
// line: a zero byte becomes the full block (219, or U+2588 in UTF-8), a byte
// that is no character of a UTF-8 line becomes U+FFFD, and a line keeps at
// most kMaxBodyLine cells (bytes in CP437, characters in UTF-8). No other
// byte is converted: in CP437 a lone CR or LF stays a character of its line.

#include <string>
#include <string_view>

namespace lp {

inline constexpr int kMaxBodyLine = 250;

struct BodyText {
    std::string text;
    bool repaired = false;  // a byte was replaced or a line cut
};

BodyText ShownBodyText(std::string_view body, bool utf8);

}  // namespace lp
