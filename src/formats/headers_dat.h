#pragma once
// HEADERS.DAT, the file beside MESSAGES.DAT in which a system tells more of
// each message than the 128-byte header holds. It is an ini-style text: one
// section a message, named by the byte offset of the message's header in
// MESSAGES.DAT in hexadecimal ("[80]" for the first), with "Key = value"
// lines. Read here: To, Sender (or From, when there is no Sender), Subject
// and Utf8; the whole of one section on demand (Message-ID, In-Reply-To, ...).
//
// Reading never fails: a damaged file gives what could be read. The rules:
// - names of keys and sections in any case; CR LF, LF or CR ends a line;
//   lines starting with ';' or '#', blank lines and lines without '=' are
//   passed over;
// - a section whose name is not hexadecimal, or names no place a header can
//   be (a multiple of 128 past the banner block), takes its keys with it;
// - a line holding a zero byte is damage and passed over; when it opens a
//   section, the keys behind it belong to no section;
// - a section or a key given twice: the first wins;
// - a value keeps at most kMaxLongField bytes;
// - a file larger than kMaxHeadersDatBytes is refused whole.
// An offset that names no header the loader found is simply never asked for.
//
// Memory: a load of 100,000 messages keeps one small entry per section that
// adds something, with its texts in one shared buffer. A To, From or Subject
// of at most 25 bytes, all ASCII, is not kept: the header's own copy holds it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/long_fields.h"

namespace lp {

inline constexpr int64_t kMaxHeadersDatBytes = int64_t{64} * 1024 * 1024;

class HeadersDat {
public:
    HeadersDat() = default;

    static HeadersDat Parse(std::string_view text);
    // The HEADERS.DAT of directory (name in any case); empty when there is
    // none, it cannot be read or it is larger than the bound.
    static HeadersDat Read(const std::string& directory);

    // What the section of the message whose header is at headerOffset adds;
    // nothing when there is no such section or it adds nothing.
    std::optional<LongFields> LongFieldsAt(int64_t headerOffset) const;
    // The same, only when it FitsHeader(header): what the loader and the
    // view take, so a section at a wrong offset changes nothing.
    std::optional<LongFields> FieldsFor(int64_t headerOffset, const QwkHeader& header) const;

    bool empty() const { return entries_.empty(); }
    // Sections read with a good name, the first of each offset (also those that add nothing).
    int sections() const { return sections_; }
    // Whether any section says Utf8: the system writes UTF-8.
    bool anyUtf8() const { return anyUtf8_; }
    // The file was larger than kMaxHeadersDatBytes and nothing was read.
    bool refused() const { return refused_; }
    // Bytes held, for the load benchmark.
    size_t bytesHeld() const { return entries_.capacity() * sizeof(Entry) + texts_.capacity(); }

private:
    struct Entry {
        int64_t offset;
        uint32_t at;  // of the to text in texts_; from and subject follow it
        uint16_t toLength, fromLength, subjectLength;
        bool utf8;
    };
    friend class HeadersDatBuilder;

    std::vector<Entry> entries_;  // by offset, one per offset
    std::string texts_;
    int sections_ = 0;
    bool anyUtf8_ = false;
    bool refused_ = false;
};

// One section whole: its keys (as written) and values, in file order, the
// first of a key given twice only.
struct HeaderSection {
    std::vector<std::pair<std::string, std::string>> values;
    // The value of key (any case); nothing when the section has no such key.
    std::optional<std::string> Get(std::string_view key) const;
};

// The section of the message whose header is at headerOffset, read by the
// same rules as HeadersDat::Parse (the first of a section given twice).
std::optional<HeaderSection> FindHeaderSection(std::string_view text, int64_t headerOffset);

// The section name of a header offset, as producers write it: "[80]".
std::string HeaderSectionName(int64_t headerOffset);

}  // namespace lp
