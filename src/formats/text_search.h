#pragma once
// Finding a typed text in the texts of messages, which are CP437 or UTF-8
// bytes as a body holds them. Without match case, letters that differ only
// in case are equal (formats/case_folding.h); with whole words, a hit must
// have no letter, digit or underscore right before or behind it. The body's
// own stand-ins count as what the window shows for them: a zero byte is the
// full block, a byte that is no character of UTF-8 is U+FFFD.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lp {

struct TextHit {
    size_t at = 0, length = 0;  // bytes of the text searched
};

class TextSearch {
public:
    // query: UTF-8, as typed; its invalid bytes are U+FFFD.
    TextSearch(std::string_view query, bool matchCase, bool wholeWords);

    // Nothing to find: the empty query.
    bool empty() const { return query_.empty(); }
    // Its length in characters.
    size_t length() const { return query_.size(); }
    // The first hit in text at or after from.
    std::optional<TextHit> Find(std::string_view text, bool utf8, size_t from = 0) const;

private:
    std::optional<TextHit> FindCp437(std::string_view text, size_t from) const;
    std::optional<TextHit> FindUtf8(std::string_view text, size_t from) const;
    char32_t Key(char32_t codePoint) const;

    bool matchCase_, wholeWords_;
    std::u32string query_;  // its code points, folded unless case matters
    // The query as CP437 bytes compared through cp437Key_; nothing when a
    // character of it cannot stand in a CP437 body (it has no byte there,
    // or its byte ends a line).
    std::optional<std::string> cp437_;
    std::array<unsigned char, 256> cp437Key_{};
    std::array<bool, 256> utf8First_{};
    // Where a CP437 hit is looked for: its byte at anchor_, one of
    // anchorBytes_ (when no more than two bytes are equal to it).
    size_t anchor_ = 0;
    unsigned char anchorBytes_[2] = {0, 0};
    bool anchorFits_ = false;
};

}  // namespace lp
