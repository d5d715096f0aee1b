#include "formats/headers_dat.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "formats/cp437.h"
#include "formats/headers_dat_reading.h"
#include "formats/text.h"
#include "formats/top_lines.h"
#include "formats/written_zone.h"
#include "platform/dos_pattern.h"
#include "platform/files.h"

namespace lp {

namespace {

constexpr size_t kShortField = 25;
constexpr size_t kMaxOffsetDigits = 15;

std::string_view Trimmed(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// The lines of text; CR LF, LF and CR each end one. A file of 100,000
// sections holds a million and a half of them, most shorter than 32 bytes,
// so the ends are found 64 bytes at a time, as the bits of a mask.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}
    // Where the next line starts.
    size_t position() const { return at_; }
    bool Next(std::string_view& line) {
        if (at_ >= text_.size()) return false;
        const size_t end = LineEnd();
        line = text_.substr(at_, end - at_);
        if (end == text_.size()) {
            at_ = end;
            return true;
        }
        const bool crlf = text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n';
        at_ = end + (crlf ? 2 : 1);
        return true;
    }

private:
    static constexpr size_t kBlock = 64;

    // The first CR or LF at or behind at_; the text's end when none.
    size_t LineEnd() {
        size_t from = at_;
        for (;;) {
            if (!loaded_ || from >= block_ + kBlock) {
                block_ = from / kBlock * kBlock;
                ends_ = EndsIn(block_);
                loaded_ = true;
            }
            if (const uint64_t ahead = ends_ & (~uint64_t{0} << (from - block_)))
                return block_ + static_cast<size_t>(std::countr_zero(ahead));
            from = block_ + kBlock;
            if (from >= text_.size()) return text_.size();
        }
    }

    // Bit i: the byte at block + i ends a line.
    uint64_t EndsIn(size_t block) const {
        const char* bytes = text_.data() + block;
        uint64_t ends = 0;
#if defined(__SSE2__)
        if (block + kBlock <= text_.size()) {
            const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
            for (size_t part = 0; part < kBlock / 16; ++part) {
                const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + part * 16));
                const __m128i hit = _mm_or_si128(_mm_cmpeq_epi8(chunk, lf), _mm_cmpeq_epi8(chunk, cr));
                ends |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(hit))} << (part * 16);
            }
            return ends;
        }
#endif
        const size_t n = std::min(kBlock, text_.size() - block);
        for (size_t i = 0; i < n; ++i)
            if (bytes[i] == '\n' || bytes[i] == '\r') ends |= uint64_t{1} << i;
        return ends;
    }

    std::string_view text_;
    size_t at_ = 0;      // where the next line starts
    size_t block_ = 0;   // where the block ends_ describes starts
    uint64_t ends_ = 0;
    bool loaded_ = false;
};

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    unsigned char folded = FoldCase(static_cast<unsigned char>(c));
    return folded >= 'a' && folded <= 'f' ? folded - 'a' + 10 : -1;
}

// The header offset a section name gives; nothing when it is no hexadecimal
// number or names no place a header can start.
std::optional<int64_t> SectionOffset(std::string_view line) {
    if (line.size() < 2 || line.back() != ']') return std::nullopt;
    std::string_view digits = Trimmed(line.substr(1, line.size() - 2));
    if (digits.empty() || digits.size() > kMaxOffsetDigits) return std::nullopt;
    int64_t offset = 0;
    for (char c : digits) {
        int value = HexValue(c);
        if (value < 0) return std::nullopt;
        offset = offset * 16 + value;
    }
    if (offset < kBlockSize || offset % kBlockSize != 0) return std::nullopt;
    return offset;
}

enum class LineKind { kOther, kSection, kKey };

struct IniLine {
    LineKind kind = LineKind::kOther;
    std::optional<int64_t> offset;  // of a section with a good name
    std::string_view key, value;
};

// mayHoldZeros false: the whole text holds no zero byte, so no line needs
// the look.
IniLine ReadLine(std::string_view raw, bool mayHoldZeros) {
    IniLine line;
    std::string_view text = Trimmed(raw);
    if (text.empty() || text[0] == ';' || text[0] == '#') return line;
    const bool damaged = mayHoldZeros && std::memchr(text.data(), '\0', text.size()) != nullptr;
    if (text[0] == '[') {
        line.kind = LineKind::kSection;
        if (!damaged) line.offset = SectionOffset(text);
        return line;
    }
    size_t separator = 0;
    while (separator < text.size() && text[separator] != '=' && text[separator] != ':') ++separator;
    if (damaged || separator == text.size()) return line;
    line.key = Trimmed(text.substr(0, separator));
    if (text[separator] == '=') {
        line.value = Trimmed(text.substr(separator + 1));
    } else {
        // From the raw line: a ':' value keeps its trailing blanks.
        std::string_view value = raw.substr(static_cast<size_t>(text.data() - raw.data()) + separator + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        line.value = value;
    }
    if (!line.key.empty()) line.kind = LineKind::kKey;
    return line;
}

bool IsTrue(std::string_view value) {
    for (const char* word : {"true", "yes", "on", "1"})
        if (EqualsNoCase(value, word)) return true;
    return false;
}

// A value as kept: at most kMaxLongField bytes, cut at a whole character
// when the section is UTF-8.
std::string_view Bounded(std::string_view value, bool utf8) {
    if (value.size() <= kMaxLongField) return value;
    return utf8 ? CutAtCharacter(value, kMaxLongField) : value.substr(0, kMaxLongField);
}

// A few keys (written in lower case) a visitor wants, and what a line's
// first bytes tell of them: the line opens with one of them followed by
// blanks and '=' or ':' (its index), with none of them (the line is a key
// line of another key, a comment or nothing, and need not be read), or with
// a blank (unknown: only the whole line tells).
template <size_t N>
class KeySet {
public:
    static constexpr int kNone = -1, kUnknown = -2;
    static_assert(N <= 32);
    explicit constexpr KeySet(const std::array<std::string_view, N>& keys) : keys_(keys) {
        for (size_t k = 0; k < N; ++k) {
            const auto first = static_cast<unsigned char>(keys[k][0]);
            starting_[first] |= uint32_t{1} << k;
            if (first >= 'a' && first <= 'z') starting_[first - 32] |= uint32_t{1} << k;
        }
    }
    int KeyOpening(std::string_view line) const {
        if (line.empty()) return kNone;
        if (line[0] == ' ' || line[0] == '\t') return kUnknown;
        for (uint32_t left = starting_[static_cast<unsigned char>(line[0])]; left != 0; left &= left - 1) {
            const int k = std::countr_zero(left);
            const std::string_view key = keys_[static_cast<size_t>(k)];
            if (line.size() <= key.size()) continue;
            size_t at = 1;
            while (at < key.size() &&
                   FoldCase(static_cast<unsigned char>(line[at])) == static_cast<unsigned char>(key[at]))
                ++at;
            if (at < key.size()) continue;
            while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
            if (at < line.size() && (line[at] == '=' || line[at] == ':')) return k;
        }
        return kNone;
    }
    int IndexOf(std::string_view key) const {
        for (size_t k = 0; k < N; ++k)
            if (EqualsNoCase(key, keys_[k])) return static_cast<int>(k);
        return kNone;
    }

private:
    std::array<std::string_view, N> keys_;
    std::array<uint32_t, 256> starting_{};
};

template <typename Visitor>
concept WantsSomeKeys = requires(Visitor& v) {
    Visitor::kKeys.KeyOpening(std::string_view());
    v.KeyAt(0, std::string_view());
};

// Walks the sections of text: Section(offset, at) at each good section name
// (at: where its first key line may start), for each key line inside one
// Key(name, value), or KeyAt(index, value) for a visitor that names the keys
// it wants in its kKeys (and is given no other), End(at) after its last line
// (at: where that line ends).
template <typename Visitor>
void WalkSections(std::string_view text, Visitor& visitor) {
    LineReader lines(text);
    std::string_view raw;
    bool inSection = false;
    size_t lastEnd = 0;
    const bool mayHoldZeros = !text.empty() && std::memchr(text.data(), '\0', text.size()) != nullptr;
    while (lines.Next(raw)) {
        if constexpr (WantsSomeKeys<Visitor>) {
            constexpr auto& keys = Visitor::kKeys;
            const int key = raw.empty() ? keys.kNone : raw[0] == '[' ? keys.kUnknown : keys.KeyOpening(raw);
            if (key != keys.kUnknown) {
                if (key != keys.kNone && inSection) {
                    IniLine line = ReadLine(raw, mayHoldZeros);
                    if (line.kind == LineKind::kKey) visitor.KeyAt(key, line.value);
                }
                lastEnd = static_cast<size_t>(raw.data() - text.data()) + raw.size();
                continue;
            }
        }
        IniLine line = ReadLine(raw, mayHoldZeros);
        if (line.kind == LineKind::kSection) {
            if (inSection) visitor.End(lastEnd);
            inSection = line.offset.has_value();
            if (inSection && !visitor.Section(*line.offset, lines.position())) return;
        } else if (line.kind == LineKind::kKey && inSection) {
            if constexpr (WantsSomeKeys<Visitor>) {
                if (const int key = Visitor::kKeys.IndexOf(line.key); key >= 0) visitor.KeyAt(key, line.value);
            } else {
                visitor.Key(line.key, line.value);
            }
        }
        lastEnd = static_cast<size_t>(raw.data() - text.data()) + raw.size();
    }
    if (inSection) visitor.End(lastEnd);
}

}  // namespace

// Gathers the keys of one section at a time into HeadersDat's entries.
class HeadersDatBuilder {
public:
    enum Slot { kTo, kUtf8, kFrom, kSender, kSubject, kId, kReplyId, kWritten, kKeyCount };
    static constexpr KeySet<kKeyCount> kKeys{std::array<std::string_view, kKeyCount>{
        "to", "utf8", "from", "sender", "subject", "message-id", "in-reply-to", "whenwritten"}};

    // base: where the text the builder walks starts in the whole file.
    HeadersDatBuilder(HeadersDat& d, size_t base) : d_(d), base_(base) {}

    bool Section(int64_t offset, size_t at) {
        section_ = {};
        section_.offset = offset;
        section_.at = base_ + at;
        return true;
    }
    void KeyAt(int key, std::string_view value) {
        std::optional<std::string_view>& slot = section_.values[static_cast<size_t>(key)];
        if (!slot) slot = value;
    }
    void End(size_t at) {
        HeadersDat::Entry entry{};
        entry.offset = section_.offset;
        entry.textAt = static_cast<uint32_t>(section_.at);
        at += base_;
        entry.textLength = static_cast<uint32_t>(at > section_.at ? at - section_.at : 0);
        const auto& v = section_.values;
        if (v[kId]) entry.id = IdHash(IdOf(*v[kId]));
        if (v[kReplyId]) entry.replyId = IdHash(IdOf(*v[kReplyId]));
        if (v[kWritten]) {
            if (std::optional<int> zone = ZoneOfWhenWritten(*v[kWritten])) {
                entry.hasZone = true;
                entry.zoneMinutes = static_cast<int16_t>(*zone);
            }
        }
        entry.utf8 = v[kUtf8] && IsTrue(*v[kUtf8]);
        entry.at = static_cast<uint32_t>(d_.texts_.size());
        entry.toLength = Keep(v[kTo], entry.utf8);
        entry.fromLength = Keep(v[kSender] ? v[kSender] : v[kFrom], entry.utf8);
        entry.subjectLength = Keep(v[kSubject], entry.utf8);
        d_.entries_.push_back(entry);
    }

private:
    struct Pending {
        int64_t offset = 0;
        size_t at = 0;
        std::array<std::optional<std::string_view>, kKeyCount> values;
    };

    // Appends what the header's copy cannot hold; returns its length.
    uint16_t Keep(const std::optional<std::string_view>& value, bool utf8) {
        if (!value || value->empty()) return 0;
        std::string_view kept = Bounded(*value, utf8);
        if (IsPlainAscii(kept) && kept.size() <= kShortField) return 0;
        d_.texts_ += kept;
        return static_cast<uint16_t>(kept.size());
    }

    HeadersDat& d_;
    size_t base_;
    Pending section_;
};

HeadersDat HeadersDat::ParsePart(std::string_view text, size_t base) {
    HeadersDat d;
    HeadersDatBuilder builder(d, base);
    WalkSections(text, builder);
    d.KeepFirstOfEachOffset();
    return d;
}

void HeadersDat::KeepFirstOfEachOffset() {
    auto byOffset = [](const Entry& a, const Entry& b) { return a.offset < b.offset; };
    if (!std::is_sorted(entries_.begin(), entries_.end(), byOffset))
        std::stable_sort(entries_.begin(), entries_.end(), byOffset);
    auto sameOffset = [](const Entry& a, const Entry& b) { return a.offset == b.offset; };
    entries_.erase(std::unique(entries_.begin(), entries_.end(), sameOffset), entries_.end());
    sections_ = static_cast<int>(entries_.size());
    anyUtf8_ = std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.utf8; });
}

HeadersDat HeadersDat::Joined(const std::vector<const HeadersDat*>& parts) {
    HeadersDat d;
    size_t entries = 0, texts = 0;
    for (const HeadersDat* part : parts) entries += part->entries_.size(), texts += part->texts_.size();
    d.entries_.reserve(entries);
    d.texts_.reserve(texts);
    for (const HeadersDat* part : parts) {
        const auto shift = static_cast<uint32_t>(d.texts_.size());
        for (Entry entry : part->entries_) {
            entry.at += shift;
            d.entries_.push_back(entry);
        }
        d.texts_ += part->texts_;
    }
    // The parts come in file order and the sort keeps it: the first of an
    // offset given in two parts stays.
    d.KeepFirstOfEachOffset();
    return d;
}

HeadersDat HeadersDat::Parse(std::string_view text) {
    HeadersDat d = HeadersDatReading::Over(text)->Finish();
    if (!d.refused_) d.text_ = std::make_shared<const std::string>(text);
    return d;
}

HeadersDat HeadersDat::Read(const std::string& directory) { return HeadersDatReading::Start(directory)->Finish(); }

const HeadersDat::Entry* HeadersDat::EntryAt(int64_t headerOffset, size_t* cursor) const {
    size_t at = cursor ? std::min(*cursor, entries_.size()) : 0;
    // The entry at the cursor, or the place before it, settles most look-ups.
    const bool here = at < entries_.size() && entries_[at].offset >= headerOffset &&
                      (at == 0 || entries_[at - 1].offset < headerOffset);
    if (!cursor || !here) {
        at = static_cast<size_t>(std::lower_bound(entries_.begin(), entries_.end(), headerOffset,
                                                  [](const Entry& e, int64_t offset) { return e.offset < offset; }) -
                                 entries_.begin());
    }
    const bool found = at < entries_.size() && entries_[at].offset == headerOffset;
    if (cursor) *cursor = found ? at + 1 : at;
    return found ? &entries_[at] : nullptr;
}

std::optional<HeadersDat::Extras> HeadersDat::ExtrasAt(int64_t headerOffset) const {
    std::optional<SectionInfo> info = InfoAt(headerOffset);
    if (!info) return std::nullopt;
    return info->extras;
}

std::optional<HeadersDat::SectionInfo> HeadersDat::InfoAt(int64_t headerOffset) const {
    SectionInfo info;
    if (!InfoAt(headerOffset, nullptr, info)) return std::nullopt;
    return info;
}

bool HeadersDat::InfoAt(int64_t headerOffset, size_t* cursor, SectionInfo& info) const {
    const Entry* it = EntryAt(headerOffset, cursor);
    if (!it) return false;
    const char* texts = texts_.data() + it->at;
    info.fields.to = std::string_view(texts, it->toLength);
    info.fields.from = std::string_view(texts + it->toLength, it->fromLength);
    info.fields.subject = std::string_view(texts + it->toLength + it->fromLength, it->subjectLength);
    info.fields.utf8 = it->utf8;
    info.extras.id = it->id;
    info.extras.replyId = it->replyId;
    info.extras.zoneMinutes = it->hasZone ? std::optional<int>(it->zoneMinutes) : std::nullopt;
    info.extras.utf8 = it->utf8;
    info.extras.addsFields = it->AddsFields();
    return true;
}

std::optional<LongFields> HeadersDat::LongFieldsAt(int64_t headerOffset) const {
    std::optional<SectionInfo> info = InfoAt(headerOffset);
    if (!info || !info->extras.addsFields) return std::nullopt;
    const LongFieldsView& view = info->fields;
    return LongFields{std::string(view.to), std::string(view.from), std::string(view.subject), view.utf8};
}

std::optional<LongFields> HeadersDat::FieldsFor(int64_t headerOffset, const QwkHeader& header) const {
    std::optional<LongFields> fields = LongFieldsAt(headerOffset);
    if (fields && !FitsHeader(*fields, header)) return std::nullopt;
    return fields;
}

std::optional<std::string> HeaderSection::Get(std::string_view key) const {
    for (const auto& [name, value] : values)
        if (EqualsNoCase(name, key)) return value;
    return std::nullopt;
}

namespace {

class SectionFinder {
public:
    explicit SectionFinder(int64_t wanted) : wanted_(wanted) {}
    bool Section(int64_t offset, size_t) {
        if (found_) return false;  // the wanted section has ended
        collecting_ = offset == wanted_;
        return true;
    }
    void Key(std::string_view key, std::string_view value) {
        if (!collecting_) return;
        for (const auto& [name, kept] : raw_)
            if (EqualsNoCase(name, key)) return;
        raw_.emplace_back(key, value);
    }
    void End(size_t) {
        if (!collecting_) return;
        collecting_ = false;
        found_ = true;
    }
    std::optional<HeaderSection> Result() const {
        if (!found_) return std::nullopt;
        bool utf8 = false;
        for (const auto& [name, value] : raw_) utf8 = utf8 || (EqualsNoCase(name, "utf8") && IsTrue(value));
        HeaderSection section;
        for (const auto& [name, value] : raw_) section.values.emplace_back(name, Bounded(value, utf8));
        return section;
    }

private:
    int64_t wanted_;
    bool collecting_ = false, found_ = false;
    std::vector<std::pair<std::string_view, std::string_view>> raw_;
};

}  // namespace

std::optional<HeaderSection> FindHeaderSection(std::string_view text, int64_t headerOffset) {
    if (static_cast<int64_t>(text.size()) > kMaxHeadersDatBytes) return std::nullopt;
    SectionFinder finder(headerOffset);
    WalkSections(text, finder);
    return finder.Result();
}

std::optional<HeaderSection> HeadersDat::SectionAt(int64_t headerOffset) const {
    const Entry* entry = EntryAt(headerOffset);
    if (!entry) return std::nullopt;
    std::string read;
    std::string_view lines;
    if (text_) {
        lines = std::string_view(*text_).substr(entry->textAt, entry->textLength);
    } else {
        std::optional<std::string> part = ReadFilePart(path_, entry->textAt, entry->textLength);
        if (!part) return std::nullopt;
        read = std::move(*part);
        lines = read;
    }
    // The lines behind the section's name, read as a section of their own.
    const std::string text = HeaderSectionName(headerOffset) + "\n" + std::string(lines);
    return FindHeaderSection(text, headerOffset);
}

std::string HeaderSectionName(int64_t headerOffset) {
    char name[24];
    std::snprintf(name, sizeof name, "[%llx]", static_cast<unsigned long long>(headerOffset));
    return name;
}

}  // namespace lp
