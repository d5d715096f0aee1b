#pragma once
// HEADERS.DAT, the file beside MESSAGES.DAT in which a system tells more of
// each message than the 128-byte header holds. It is an ini-style text: one
// section a message, named by the byte offset of the message's header in
// MESSAGES.DAT in hexadecimal ("[80]" for the first), with "Key = value" or
// "Key: value" lines. Read at load: To, Sender (or From, when there is no
// Sender), Subject, Utf8, Message-ID, In-Reply-To and WhenWritten's zone;
// the whole of one section on demand (SectionAt), for the message on show.
//
// Reading never fails: a damaged file gives what could be read. The rules:
// - names of keys and sections in any case; CR LF, LF or CR ends a line;
//   lines starting with ';' or '#', blank lines and lines with neither '='
//   nor ':' are passed over;
// - a line is "key = value" or "key: value", whichever of '=' and ':' comes
//   first; a '=' value is trimmed, a ':' value loses the blanks before it
//   and keeps the rest to the line end, as the producers' own reader does;
// - a section whose name is not hexadecimal, or names no place a header can
//   be (a multiple of 128 past the banner block), takes its keys with it;
// - a line holding a zero byte is damage and passed over; when it opens a
//   section, the keys behind it belong to no section;
// - a section or a key given twice: the first wins;
// - a value keeps at most kMaxLongField bytes;
// - a file larger than kMaxHeadersDatBytes is refused whole.
// An offset that names no header the loader found is simply never asked for.
//
// Memory: a load of 100,000 messages keeps one small entry per section,
// with its texts in one shared buffer, and ids as hashes. A To, From or
// Subject of at most 25 bytes, all ASCII, is not kept: the header's own copy
// holds it. The rest of a section is read again from the file when asked.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/long_fields.h"

namespace lp {

struct HeaderSection;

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

    // What threads and dates need of the section at headerOffset; nothing
    // when there is no section. Ids are IdHash values (0: none).
    struct Extras {
        uint64_t id = 0, replyId = 0;
        std::optional<int> zoneMinutes;
        bool utf8 = false;        // the section says its message is UTF-8
        bool addsFields = false;  // LongFieldsAt gives something
    };
    std::optional<Extras> ExtrasAt(int64_t headerOffset) const;
    // Both at once, the fields as views into this index (valid while it
    // lives unchanged): what the loader takes for every message.
    // cursor: for look-ups in ascending order, as the load makes them, where
    // the last one ended (start at 0); each then costs a look at one entry
    // or two in place of a search.
    struct SectionInfo {
        LongFieldsView fields;  // empty texts: not carried
        Extras extras;
    };
    std::optional<SectionInfo> InfoAt(int64_t headerOffset) const;
    // The same into info, which holds what it held when there is no section.
    bool InfoAt(int64_t headerOffset, size_t* cursor, SectionInfo& info) const;
    // The section whole, read again from where it was read; nothing when
    // there is no section or the file can no longer be read.
    std::optional<HeaderSection> SectionAt(int64_t headerOffset) const;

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
    struct Entry;
    const Entry* EntryAt(int64_t headerOffset, size_t* cursor = nullptr) const;
    // The entries of a part of the file that starts base bytes into it.
    static HeadersDat ParsePart(std::string_view text, size_t base);
    // The parts of a file, in file order, as one.
    static HeadersDat Joined(const std::vector<const HeadersDat*>& parts);
    void KeepFirstOfEachOffset();
    struct Entry {
        int64_t offset;
        uint64_t id, replyId;
        uint32_t at;  // of the to text in texts_; from and subject follow it
        uint32_t textAt, textLength;  // the section's lines in the file
        uint16_t toLength, fromLength, subjectLength;
        int16_t zoneMinutes;
        bool hasZone;
        bool utf8;
        bool AddsFields() const { return utf8 || toLength || fromLength || subjectLength; }
    };
    friend class HeadersDatBuilder;
    friend class HeadersDatReading;

    std::vector<Entry> entries_;  // by offset, one per offset
    std::string texts_;
    // Where SectionAt reads: the file, or the text Parse was given.
    std::string path_;
    std::shared_ptr<const std::string> text_;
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
