#include "formats/body_text.h"

#include <algorithm>

#include "formats/cp437.h"
#include "formats/qwk_header.h"

namespace lp {

namespace {

constexpr char kFullBlock = '\xDB';

// The bytes of a line's first kMaxBodyLine cells: bytes in CP437, whole
// characters in UTF-8.
size_t KeptLength(std::string_view line, bool utf8) {
    return utf8 ? Utf8PrefixBytes(line, kMaxBodyLine) : std::min(line.size(), static_cast<size_t>(kMaxBodyLine));
}

}  // namespace

BodyText ShownBodyText(std::string_view body, bool utf8) {
    BodyText result;
    std::string repaired;
    if (body.find('\0') != std::string_view::npos) {
        if (!utf8) {
            repaired.assign(body);
            std::replace(repaired.begin(), repaired.end(), '\0', kFullBlock);
        } else {
            // The same full block, as its character.
            for (char c : body) repaired += c == '\0' ? std::string_view("\xE2\x96\x88") : std::string_view(&c, 1);
        }
        body = repaired;
        result.repaired = true;
    }
    result.text.reserve(body.size() + body.size() / 32 + 2);
    std::string valid;
    for (auto at = NextQwkLine(body, 0, utf8); at; at = NextQwkLine(body, at->next, utf8)) {
        std::string_view line = at->Text(body);
        if (utf8 && !IsValidUtf8(line)) {
            line = valid = WithReplacementCharacters(line);
            result.repaired = true;
        }
        const size_t length = KeptLength(line, utf8);
        if (length < line.size()) result.repaired = true;
        result.text.append(line.substr(0, length));
        result.text.append("\r\n");
    }
    return result;
}

}  // namespace lp
