#include "formats/headers_dat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "formats/cp437.h"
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

// The lines of text; CR LF, LF and CR each end one. Today's producers end
// them with LF alone, and a file of 100,000 sections holds two million of
// them, so a text without CR is split by memchr alone.
class LineReader {
public:
    explicit LineReader(std::string_view text)
        : text_(text), rest_(text), hasCr_(std::memchr(text.data(), '\r', text.size()) != nullptr) {}
    // Where the next line starts.
    size_t position() const { return text_.size() - rest_.size(); }
    bool Next(std::string_view& line) {
        if (rest_.empty()) return false;
        const char* begin = rest_.data();
        const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', rest_.size()));
        size_t end = lf ? static_cast<size_t>(lf - begin) : rest_.size();
        if (hasCr_) {
            if (const auto* cr = static_cast<const char*>(std::memchr(begin, '\r', end)))
                end = static_cast<size_t>(cr - begin);
        }
        line = rest_.substr(0, end);
        if (end == rest_.size()) {
            rest_ = {};
            return true;
        }
        const bool crlf = rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n';
        rest_.remove_prefix(end + (crlf ? 2 : 1));
        return true;
    }

private:
    std::string_view text_, rest_;
    bool hasCr_;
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

// Walks the sections of text: Section(offset, at) at each good section name
// (at: where its first key line may start), Key(name, value) for each key
// line inside one, End(at) after its last line (at: where that line ends).
template <typename Visitor>
void WalkSections(std::string_view text, Visitor& visitor) {
    LineReader lines(text);
    std::string_view raw;
    bool inSection = false;
    size_t lastEnd = 0;
    const bool mayHoldZeros = std::memchr(text.data(), '\0', text.size()) != nullptr;
    while (lines.Next(raw)) {
        IniLine line = ReadLine(raw, mayHoldZeros);
        if (line.kind == LineKind::kSection) {
            if (inSection) visitor.End(lastEnd);
            inSection = line.offset.has_value();
            if (inSection && !visitor.Section(*line.offset, lines.position())) return;
        } else if (line.kind == LineKind::kKey && inSection) {
            visitor.Key(line.key, line.value);
        }
        lastEnd = static_cast<size_t>(raw.data() - text.data()) + raw.size();
    }
    if (inSection) visitor.End(lastEnd);
}

}  // namespace

// Gathers the keys of one section at a time into HeadersDat's entries.
class HeadersDatBuilder {
public:
    // base: where the text the builder walks starts in the whole file.
    HeadersDatBuilder(HeadersDat& d, size_t base) : d_(d), base_(base) {}

    bool Section(int64_t offset, size_t at) {
        section_ = {};
        section_.offset = offset;
        section_.at = base_ + at;
        return true;
    }
    void Key(std::string_view key, std::string_view value) {
        // By length first: most keys of a section are none of these.
        std::optional<std::string_view>* slot = nullptr;
        switch (key.size()) {
            case 2: slot = EqualsNoCase(key, "to") ? &section_.to : nullptr; break;
            case 4:
                slot = EqualsNoCase(key, "utf8") ? &section_.utf8 : EqualsNoCase(key, "from") ? &section_.from : nullptr;
                break;
            case 6: slot = EqualsNoCase(key, "sender") ? &section_.sender : nullptr; break;
            case 7: slot = EqualsNoCase(key, "subject") ? &section_.subject : nullptr; break;
            case 10: slot = EqualsNoCase(key, "message-id") ? &section_.id : nullptr; break;
            case 11:
                slot = EqualsNoCase(key, "in-reply-to") ? &section_.replyId
                       : EqualsNoCase(key, "whenwritten") ? &section_.written
                                                          : nullptr;
                break;
            default: break;
        }
        if (slot && !*slot) *slot = value;
    }
    void End(size_t at) {
        HeadersDat::Entry entry{};
        entry.offset = section_.offset;
        entry.textAt = static_cast<uint32_t>(section_.at);
        at += base_;
        entry.textLength = static_cast<uint32_t>(at > section_.at ? at - section_.at : 0);
        if (section_.id) entry.id = IdHash(IdOf(*section_.id));
        if (section_.replyId) entry.replyId = IdHash(IdOf(*section_.replyId));
        if (section_.written) {
            if (std::optional<int> zone = ZoneOfWhenWritten(*section_.written)) {
                entry.hasZone = true;
                entry.zoneMinutes = static_cast<int16_t>(*zone);
            }
        }
        entry.utf8 = section_.utf8 && IsTrue(*section_.utf8);
        entry.at = static_cast<uint32_t>(d_.texts_.size());
        entry.toLength = Keep(section_.to, entry.utf8);
        entry.fromLength = Keep(section_.sender ? section_.sender : section_.from, entry.utf8);
        entry.subjectLength = Keep(section_.subject, entry.utf8);
        d_.entries_.push_back(entry);
    }

private:
    struct Pending {
        int64_t offset = 0;
        size_t at = 0;
        std::optional<std::string_view> to, sender, from, subject, utf8, id, replyId, written;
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

namespace {

// Where the parts of a large text start that are read side by side: each at
// a line that opens a section, so no section is split.
std::vector<size_t> PartStarts(std::string_view text) {
    constexpr size_t kLeastPart = size_t{1} << 20;
    constexpr unsigned kMostParts = 8;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t parts = std::min<size_t>({cores, kMostParts, text.size() / kLeastPart + 1});
    std::vector<size_t> starts{0};
    for (size_t k = 1; k < parts; ++k) {
        size_t at = std::max(text.size() / parts * k, starts.back() + 1);
        for (;;) {
            const void* found = at < text.size() ? std::memchr(text.data() + at, '[', text.size() - at) : nullptr;
            at = found ? static_cast<size_t>(static_cast<const char*>(found) - text.data()) : text.size();
            if (at == text.size() || text[at - 1] == '\n' || text[at - 1] == '\r') break;
            ++at;
        }
        if (at == text.size()) break;
        starts.push_back(at);
    }
    return starts;
}

}  // namespace

void HeadersDat::ParseInto(HeadersDat& d, std::string_view text) {
    const std::vector<size_t> starts = PartStarts(text);
    auto part = [&](size_t i) { return text.substr(starts[i], (i + 1 < starts.size() ? starts[i + 1] : text.size()) - starts[i]); };
    std::vector<HeadersDat> parts(starts.size());
    {
        std::vector<std::thread> workers;
        for (size_t i = 1; i < starts.size(); ++i)
            workers.emplace_back([&, i] {
                HeadersDatBuilder builder(parts[i], starts[i]);
                WalkSections(part(i), builder);
            });
        HeadersDatBuilder builder(parts[0], 0);
        WalkSections(part(0), builder);
        for (std::thread& worker : workers) worker.join();
    }
    d.entries_ = std::move(parts[0].entries_);
    d.texts_ = std::move(parts[0].texts_);
    for (size_t i = 1; i < parts.size(); ++i) {
        const auto shift = static_cast<uint32_t>(d.texts_.size());
        for (Entry& entry : parts[i].entries_) entry.at += shift;
        d.entries_.insert(d.entries_.end(), parts[i].entries_.begin(), parts[i].entries_.end());
        d.texts_ += parts[i].texts_;
    }
    // One entry per offset, the first.
    auto& entries = d.entries_;
    auto byOffset = [](const Entry& a, const Entry& b) { return a.offset < b.offset; };
    if (!std::is_sorted(entries.begin(), entries.end(), byOffset))
        std::stable_sort(entries.begin(), entries.end(), byOffset);
    auto sameOffset = [](const Entry& a, const Entry& b) { return a.offset == b.offset; };
    entries.erase(std::unique(entries.begin(), entries.end(), sameOffset), entries.end());
    d.sections_ = static_cast<int>(entries.size());
    for (const auto& entry : entries) d.anyUtf8_ = d.anyUtf8_ || entry.utf8;
    entries.shrink_to_fit();
    d.texts_.shrink_to_fit();
}

HeadersDat HeadersDat::Parse(std::string_view text) {
    HeadersDat d;
    if (static_cast<int64_t>(text.size()) > kMaxHeadersDatBytes) {
        d.refused_ = true;
        return d;
    }
    ParseInto(d, text);
    d.text_ = std::make_shared<const std::string>(text);
    return d;
}

HeadersDat HeadersDat::Read(const std::string& directory) {
    auto name = FindFileNoCase(directory, "HEADERS.DAT");
    if (!name) return {};
    std::string path = JoinPath(directory, *name);
    HeadersDat refused;
    refused.refused_ = true;
    if (FileSize(path).value_or(0) > kMaxHeadersDatBytes) return refused;
    // The sections are read again from the file when asked, not kept.
    HeadersDat d;
    if (std::optional<MappedFile> mapped = MappedFile::Open(path, kMaxHeadersDatBytes)) {
        ParseInto(d, mapped->bytes());
    } else {
        auto text = ReadWholeFile(path, kMaxHeadersDatBytes + 1);
        if (!text) return {};
        if (static_cast<int64_t>(text->size()) > kMaxHeadersDatBytes) return refused;
        ParseInto(d, *text);
    }
    d.path_ = path;
    return d;
}

const HeadersDat::Entry* HeadersDat::EntryAt(int64_t headerOffset) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), headerOffset,
                               [](const Entry& e, int64_t offset) { return e.offset < offset; });
    return it == entries_.end() || it->offset != headerOffset ? nullptr : &*it;
}

std::optional<HeadersDat::Extras> HeadersDat::ExtrasAt(int64_t headerOffset) const {
    std::optional<SectionInfo> info = InfoAt(headerOffset);
    if (!info) return std::nullopt;
    return info->extras;
}

std::optional<HeadersDat::SectionInfo> HeadersDat::InfoAt(int64_t headerOffset) const {
    const Entry* it = EntryAt(headerOffset);
    if (!it) return std::nullopt;
    SectionInfo info;
    std::string_view texts(texts_);
    info.fields.to = texts.substr(it->at, it->toLength);
    info.fields.from = texts.substr(it->at + it->toLength, it->fromLength);
    info.fields.subject = texts.substr(it->at + it->toLength + it->fromLength, it->subjectLength);
    info.fields.utf8 = it->utf8;
    info.extras.id = it->id;
    info.extras.replyId = it->replyId;
    if (it->hasZone) info.extras.zoneMinutes = it->zoneMinutes;
    info.extras.utf8 = it->utf8;
    info.extras.addsFields = it->AddsFields();
    return info;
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
