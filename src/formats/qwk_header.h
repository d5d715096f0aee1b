#pragma once
// The 128-byte message header shared by MESSAGES.DAT, the message databases
// and the outbox files. Text fields are blank-padded, without terminator.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lp {

inline constexpr int kBlockSize = 128;
// Ends each line of a body, in place of CR LF.
inline constexpr char kQwkLineEnd = static_cast<char>(0xE3);
// NumBlocks is a 16-bit signed count, so a message has at most this many
// blocks (header included).
inline constexpr int kMaxBlocks = 32767;

struct QwkHeader {
    char status;       //   0
    char num[7];       //   1
    char date[8];      //   8  MM-DD-YY
    char time[5];      //  16  HH:MM
    char to[25];       //  21
    char from[25];     //  46
    char subj[25];     //  71
    char password[12]; //  96
    char ref[8];       // 108
    char blocks[6];    // 116  NumBlocks as decimal text
    char active;       // 122
    unsigned char conf[2];    // 123  little-endian
    unsigned char logical[2]; // 125
    char netTag;       // 127
};
static_assert(sizeof(QwkHeader) == kBlockSize);
static_assert(offsetof(QwkHeader, to) == 21);
static_assert(offsetof(QwkHeader, blocks) == 116);
static_assert(offsetof(QwkHeader, conf) == 123);
static_assert(offsetof(QwkHeader, netTag) == 127);

class BlockFile;

// Reads the next 128 bytes of file into header; false when fewer remain.
[[nodiscard]] bool ReadHeader(BlockFile& file, QwkHeader& header);
// The header from the first 128 bytes of bytes (which must hold them).
QwkHeader HeaderFromBytes(std::string_view bytes);

// NumBlocks from the blocks field: the longest leading part (6 down to 1
// characters) that parses as a number; 0 when none does. Kept at 32 bits so
// that a count beyond the 16-bit range is seen as such rather than wrapped.
int32_t ParseNumBlocks(const QwkHeader& header);

// Conference number: byte 123 low, byte 124 high.
uint16_t ConferenceOf(const QwkHeader& header);

// A header starts a message when 1 <= NumBlocks <= kMaxBlocks and its body,
// (NumBlocks - 1) blocks, fits in the bytes left behind the header.
bool IsPlausible(int32_t numBlocks, int64_t bytesLeft);

// The bytes of the body behind a header of numBlocks blocks.
inline int64_t BodyBytes(int32_t numBlocks) {
    return (static_cast<int64_t>(numBlocks) - 1) * kBlockSize;
}

// The words the header panel shows for a status byte.
const char* StatusWords(char status);

// The next byte from `from` on that ends a body line, or npos. A CP437 body
// ends its lines with kQwkLineEnd only (a lone CR or LF is a character). A
// UTF-8 body ends them with LF (a CR right before it belongs to the end), or
// with a kQwkLineEnd that starts no character: 0xE3 followed by two
// continuation bytes is one (U+3000 to U+3FFF).
size_t QwkLineEndFrom(std::string_view body, size_t from, bool utf8);

// One body line: its text is body[start, textEnd), the next line starts at next.
struct QwkLine {
    size_t start = 0, textEnd = 0, next = 0;
    std::string_view Text(std::string_view body) const { return body.substr(start, textEnd - start); }
};
// The line that starts at from; nothing when no line end follows (the rest
// is the padding of the last block).
std::optional<QwkLine> NextQwkLine(std::string_view body, size_t from, bool utf8);

}  // namespace lp
