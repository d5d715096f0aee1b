#include "formats/qwk_header.h"

#include <algorithm>
#include <cstring>

#include "formats/block_file.h"
#include "formats/cp437.h"
#include "formats/text.h"

namespace lp {

bool ReadHeader(BlockFile& file, QwkHeader& header) {
    return file.Read(reinterpret_cast<char*>(&header), sizeof header);
}

QwkHeader HeaderFromBytes(std::string_view bytes) {
    QwkHeader header;
    std::memcpy(&header, bytes.data(), sizeof header);
    return header;
}

int32_t ParseNumBlocks(const QwkHeader& header) {
    // Producers pad the count with blanks, and some leave a stray zero byte
    // in it; both are read as blanks, and the longest part that parses wins.
    char field[sizeof header.blocks];
    for (size_t i = 0; i < sizeof field; ++i) field[i] = header.blocks[i] == '\0' ? ' ' : header.blocks[i];
    ParsedInt parsed;
    for (size_t k = sizeof field; k >= 1; --k) {
        // A part that ends in a blank never parses (the whole text must be
        // a number); only the last attempt's failure decides the value, and
        // that is 0 either way.
        if (field[k - 1] == ' ' && k > 1) continue;
        parsed = ParseInt(std::string_view(field, k));
        if (parsed.ok()) break;
    }
    return parsed.value;
}

uint16_t ConferenceOf(const QwkHeader& header) {
    return static_cast<uint16_t>(header.conf[1] * 256 + header.conf[0]);
}

bool IsPlausible(int32_t numBlocks, int64_t bytesLeft) {
    return numBlocks >= 1 && numBlocks <= kMaxBlocks && bytesLeft >= BodyBytes(numBlocks);
}

const char* StatusWords(char status) {
    switch (status) {
        case '-': return "Public, Read";
        case '+': return "Private, Unread";
        case '*': return "Private, Read";
        default: return "Public, Unread";
    }
}

size_t QwkLineEndFrom(std::string_view body, size_t from, bool utf8) {
    if (!utf8) return body.find(kQwkLineEnd, from);
    // The first LF or the first 0xE3 that starts no character, whichever
    // comes first: each 0xE3 in turn, and an LF looked for only up to it, so
    // that a body of 0xE3 line ends is not searched to its end for an LF at
    // every line.
    for (size_t at = std::min(from, body.size());;) {
        const size_t e3 = body.find(kQwkLineEnd, at);
        const size_t until = e3 == std::string_view::npos ? body.size() : e3;
        if (const void* lf = until > at ? std::memchr(body.data() + at, '\n', until - at) : nullptr)
            return static_cast<size_t>(static_cast<const char*>(lf) - body.data());
        if (e3 == std::string_view::npos) return std::string_view::npos;
        if (e3 + 2 >= body.size() || !IsUtf8Continuation(body[e3 + 1]) || !IsUtf8Continuation(body[e3 + 2])) return e3;
        at = e3 + 1;
    }
}

std::optional<QwkLine> NextQwkLine(std::string_view body, size_t from, bool utf8) {
    const size_t end = QwkLineEndFrom(body, from, utf8);
    if (end == std::string_view::npos) return std::nullopt;
    QwkLine line{from, end, end + 1};
    if (utf8 && body[end] == '\n' && end > from && body[end - 1] == '\r') line.textEnd = end - 1;
    return line;
}

}  // namespace lp
