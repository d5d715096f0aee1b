#include "formats/text_search.h"

#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "formats/case_folding.h"
#include "formats/cp437.h"
#include "formats/qwk_header.h"

namespace lp {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kFullBlock = 0x2588;
constexpr unsigned char kCp437FullBlock = 219;
constexpr auto kLineEndByte = static_cast<unsigned char>(kQwkLineEnd);

// The character that starts at text[i] and its length in bytes: a zero byte
// is the full block, a byte that starts no character U+FFFD.
size_t Decode(std::string_view text, size_t i, char32_t& codePoint) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
        codePoint = lead == 0 ? kFullBlock : lead;
        return 1;
    }
    size_t length;
    char32_t value, least;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        codePoint = kReplacement;
        return 1;
    }
    if (i + length > text.size()) {
        codePoint = kReplacement;
        return 1;
    }
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            codePoint = kReplacement;
            return 1;
        }
        value = (value << 6) | (next & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        codePoint = kReplacement;
        return 1;
    }
    codePoint = value;
    return length;
}

// The character that ends right before text[i]: a whole one of several
// bytes, else what its last byte is alone (ASCII, or U+FFFD).
char32_t CharacterBefore(std::string_view text, size_t i) {
    char32_t codePoint;
    for (size_t back = 2; back <= 4 && back <= i; ++back)
        if (!IsUtf8Continuation(text[i - back]) && Decode(text, i - back, codePoint) == back) return codePoint;
    Decode(text, i - 1, codePoint);
    return codePoint;
}

bool IsAsciiWord(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// Letters of CP437: the accented Latin ones and the Greek ones (but 0xE3,
// which ends a body's line).
bool IsCp437Word(unsigned char b) {
    return IsAsciiWord(b) || (b >= 0x80 && b <= 0x9A) || (b >= 0xA0 && b <= 0xA5) ||
           (b >= 0xE0 && b <= 0xEB && b != kLineEndByte);
}

// Letters and digits beyond ASCII: everything but the symbols and
// punctuation of Latin-1 and the blocks of punctuation, arrows, box
// drawing and other symbols.
bool IsWordCodePoint(char32_t c) {
    if (c < 0x80) return IsAsciiWord(c);
    if (c < 0xC0) return c == 0xAA || c == 0xB5 || c == 0xBA;
    if (c == 0xD7 || c == 0xF7) return false;
    if (c >= 0x2000 && c <= 0x2BFF) return false;
    if (c >= 0x3000 && c <= 0x303F) return false;
    if (c >= 0xFE30 && c <= 0xFE4F) return false;
    if (c >= 0xFF00 && c <= 0xFF0F) return false;
    return c != kReplacement;
}

unsigned char FirstUtf8Byte(char32_t c) {
    if (c < 0x80) return static_cast<unsigned char>(c);
    if (c < 0x800) return static_cast<unsigned char>(0xC0 | (c >> 6));
    if (c < 0x10000) return static_cast<unsigned char>(0xE0 | (c >> 12));
    return static_cast<unsigned char>(0xF0 | (c >> 18));
}

// How often text holds a byte, lowest for the rarest: the letters in the
// order of their frequency in English mail, then digits and punctuation,
// then the blank; every other byte is rare.
int Commonness(unsigned char byte) {
    static constexpr std::string_view kByFrequency = " etaoinsrhldcumfpgwybvkxjqz0123456789.,'-";
    const unsigned char folded = byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + 32) : byte;
    const size_t at = kByFrequency.find(static_cast<char>(folded));
    return at == std::string_view::npos ? 0 : static_cast<int>(kByFrequency.size() - at);
}

// The first byte of [at, end) that is a or b; end when none is.
const unsigned char* FindEither(const unsigned char* at, const unsigned char* end, unsigned char a, unsigned char b) {
    if (a == b) {
        const void* found = std::memchr(at, a, static_cast<size_t>(end - at));
        return found ? static_cast<const unsigned char*>(found) : end;
    }
#if defined(__SSE2__)
    const __m128i wantA = _mm_set1_epi8(static_cast<char>(a)), wantB = _mm_set1_epi8(static_cast<char>(b));
    for (; end - at >= 16; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const int mask =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, wantA), _mm_cmpeq_epi8(bytes, wantB)));
        if (mask != 0) return at + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    for (; at < end; ++at)
        if (*at == a || *at == b) return at;
    return end;
}

}  // namespace

TextSearch::TextSearch(std::string_view query, bool matchCase, bool wholeWords)
    : matchCase_(matchCase), wholeWords_(wholeWords) {
    std::u32string typed;
    for (size_t i = 0; i < query.size();) {
        char32_t codePoint;
        i += Decode(query, i, codePoint);
        typed += codePoint;
    }
    for (char32_t c : typed) query_ += Key(c);

    const std::array<unsigned char, 256>& fold = Cp437FoldTable();
    for (int b = 0; b < 256; ++b) cp437Key_[b] = matchCase ? static_cast<unsigned char>(b) : fold[b];
    cp437Key_[0] = cp437Key_[kCp437FullBlock];
    std::string bytes;
    for (char32_t c : typed) {
        std::optional<unsigned char> byte = UnicodeToCp437(c);
        // A letter CP437 lacks may have a case twin it has (γ and Γ).
        if (!byte && !matchCase)
            for (char32_t twin : CodePointsFoldedTo(FoldedCodePoint(c)))
                if ((byte = UnicodeToCp437(twin))) break;
        if (!byte || *byte == kLineEndByte || *byte == 0) {
            bytes.clear();
            break;
        }
        bytes += static_cast<char>(cp437Key_[*byte]);
    }
    if (!bytes.empty()) {
        cp437_ = bytes;
        // Hits are looked for by the byte of the query that text holds
        // least often, among the one or two bytes that are equal to it.
        size_t best = 0;
        for (size_t k = 1; k < bytes.size(); ++k)
            if (Commonness(static_cast<unsigned char>(bytes[k])) < Commonness(static_cast<unsigned char>(bytes[best])))
                best = k;
        anchor_ = best;
        std::vector<unsigned char> equal;
        for (int b = 0; b < 256; ++b)
            if (cp437Key_[b] == static_cast<unsigned char>(bytes[best])) equal.push_back(static_cast<unsigned char>(b));
        anchorFits_ = equal.size() <= 2;
        if (anchorFits_) anchorBytes_[0] = equal.front(), anchorBytes_[1] = equal.back();
    }

    if (query_.empty()) return;
    const char32_t first = query_[0];
    const std::vector<char32_t> starts = matchCase ? std::vector<char32_t>{first} : CodePointsFoldedTo(first);
    for (char32_t c : starts) utf8First_[FirstUtf8Byte(c)] = true;
    if (first == kFullBlock) utf8First_[0] = true;
    if (first == kReplacement)
        for (int b = 0x80; b < 256; ++b) utf8First_[b] = true;
}

char32_t TextSearch::Key(char32_t codePoint) const { return matchCase_ ? codePoint : FoldedCodePoint(codePoint); }

std::optional<TextHit> TextSearch::Find(std::string_view text, bool utf8, size_t from) const {
    if (query_.empty()) return std::nullopt;
    return utf8 ? FindUtf8(text, from) : FindCp437(text, from);
}

std::optional<TextHit> TextSearch::FindCp437(std::string_view text, size_t from) const {
    if (!cp437_) return std::nullopt;
    const std::string& query = *cp437_;
    const size_t length = query.size();
    if (text.size() < length || from > text.size() - length) return std::nullopt;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const auto matches = [&](size_t i) {
        for (size_t k = 0; k < length; ++k)
            if (cp437Key_[bytes[i + k]] != static_cast<unsigned char>(query[k])) return false;
        return !wholeWords_ ||
               !((i > 0 && IsCp437Word(bytes[i - 1])) || (i + length < text.size() && IsCp437Word(bytes[i + length])));
    };
    if (!anchorFits_) {
        for (size_t i = from; i + length <= text.size(); ++i)
            if (matches(i)) return TextHit{i, length};
        return std::nullopt;
    }
    // The anchor byte of a hit at i stands at i + anchor_.
    const unsigned char* end = bytes + (text.size() - length) + anchor_ + 1;
    for (const unsigned char* at = bytes + from + anchor_;; ++at) {
        at = FindEither(at, end, anchorBytes_[0], anchorBytes_[1]);
        if (at == end) return std::nullopt;
        const auto i = static_cast<size_t>(at - bytes) - anchor_;
        if (matches(i)) return TextHit{i, length};
    }
}

std::optional<TextHit> TextSearch::FindUtf8(std::string_view text, size_t from) const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = from; i < text.size(); ++i) {
        if (!utf8First_[bytes[i]]) continue;
        // A continuation byte starts a character only where it belongs to none.
        if (IsUtf8Continuation(text[i]) && i > 0) {
            bool inside = false;
            for (size_t back = 1; back <= 3 && back <= i && !inside; ++back) {
                char32_t ignored;
                inside = !IsUtf8Continuation(text[i - back]) && Decode(text, i - back, ignored) > back;
            }
            if (inside) continue;
        }
        size_t end = i, k = 0;
        for (; k < query_.size() && end < text.size(); ++k) {
            char32_t codePoint;
            const size_t length = Decode(text, end, codePoint);
            if (Key(codePoint) != query_[k]) break;
            end += length;
        }
        if (k < query_.size()) continue;
        if (wholeWords_) {
            char32_t after = 0;
            if (end < text.size()) Decode(text, end, after);
            if ((i > 0 && IsWordCodePoint(CharacterBefore(text, i))) || (end < text.size() && IsWordCodePoint(after)))
                continue;
        }
        return TextHit{i, end - i};
    }
    return std::nullopt;
}

}  // namespace lp
