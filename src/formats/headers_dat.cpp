#include "formats/headers_dat.h"

#include <algorithm>
#include <cstdio>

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

// The lines of text; CR LF, LF and CR each end one.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text), rest_(text) {}
    // Where the next line starts.
    size_t position() const { return text_.size() - rest_.size(); }
    bool Next(std::string_view& line) {
        if (rest_.empty()) return false;
        size_t end = rest_.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            line = rest_;
            rest_ = {};
            return true;
        }
        line = rest_.substr(0, end);
        bool crlf = rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n';
        rest_.remove_prefix(end + (crlf ? 2 : 1));
        return true;
    }

private:
    std::string_view text_, rest_;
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

IniLine ReadLine(std::string_view raw) {
    IniLine line;
    std::string_view text = Trimmed(raw);
    if (text.empty() || text[0] == ';' || text[0] == '#') return line;
    const bool damaged = text.find('\0') != std::string_view::npos;
    if (text[0] == '[') {
        line.kind = LineKind::kSection;
        if (!damaged) line.offset = SectionOffset(text);
        return line;
    }
    const size_t separator = text.find_first_of("=:");
    if (damaged || separator == std::string_view::npos) return line;
    line.key = Trimmed(text.substr(0, separator));
    if (text[separator] == '=') {
        line.value = Trimmed(text.substr(separator + 1));
    } else {
        // From the raw line: a ':' value keeps its trailing blanks.
        std::string_view value = raw.substr(raw.find(':') + 1);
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
    while (lines.Next(raw)) {
        IniLine line = ReadLine(raw);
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
    explicit HeadersDatBuilder(HeadersDat& d) : d_(d) {}

    bool Section(int64_t offset, size_t at) {
        section_ = {};
        section_.offset = offset;
        section_.at = at;
        return true;
    }
    void Key(std::string_view key, std::string_view value) {
        for (auto& [name, slot] :
             {std::pair{"to", &section_.to}, std::pair{"sender", &section_.sender}, std::pair{"from", &section_.from},
              std::pair{"subject", &section_.subject}, std::pair{"utf8", &section_.utf8},
              std::pair{"message-id", &section_.id}, std::pair{"in-reply-to", &section_.replyId},
              std::pair{"whenwritten", &section_.written}})
            if (!*slot && EqualsNoCase(key, name)) *slot = value;
    }
    void End(size_t at) {
        HeadersDat::Entry entry{};
        entry.offset = section_.offset;
        entry.textAt = static_cast<uint32_t>(section_.at);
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

    // One entry per offset (the first), only those that add something.
    void Finish() {
        auto& entries = d_.entries_;
        auto byOffset = [](const HeadersDat::Entry& a, const HeadersDat::Entry& b) { return a.offset < b.offset; };
        if (!std::is_sorted(entries.begin(), entries.end(), byOffset))
            std::stable_sort(entries.begin(), entries.end(), byOffset);
        auto sameOffset = [](const HeadersDat::Entry& a, const HeadersDat::Entry& b) { return a.offset == b.offset; };
        entries.erase(std::unique(entries.begin(), entries.end(), sameOffset), entries.end());
        d_.sections_ = static_cast<int>(entries.size());
        for (const auto& entry : entries) d_.anyUtf8_ = d_.anyUtf8_ || entry.utf8;
        entries.shrink_to_fit();
        d_.texts_.shrink_to_fit();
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
        bool ascii = std::all_of(kept.begin(), kept.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (ascii && kept.size() <= kShortField) return 0;
        d_.texts_ += kept;
        return static_cast<uint16_t>(kept.size());
    }

    HeadersDat& d_;
    Pending section_;
};

HeadersDat HeadersDat::Parse(std::string_view text) {
    HeadersDat d;
    if (static_cast<int64_t>(text.size()) > kMaxHeadersDatBytes) {
        d.refused_ = true;
        return d;
    }
    HeadersDatBuilder builder(d);
    WalkSections(text, builder);
    builder.Finish();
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
    auto text = ReadWholeFile(path, kMaxHeadersDatBytes + 1);
    if (!text) return {};
    HeadersDat d = Parse(*text);
    // The sections are read again from the file when asked, not kept.
    d.text_.reset();
    d.path_ = path;
    return d;
}

const HeadersDat::Entry* HeadersDat::EntryAt(int64_t headerOffset) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), headerOffset,
                               [](const Entry& e, int64_t offset) { return e.offset < offset; });
    return it == entries_.end() || it->offset != headerOffset ? nullptr : &*it;
}

std::optional<HeadersDat::Extras> HeadersDat::ExtrasAt(int64_t headerOffset) const {
    const Entry* it = EntryAt(headerOffset);
    if (!it) return std::nullopt;
    Extras extras;
    extras.id = it->id;
    extras.replyId = it->replyId;
    if (it->hasZone) extras.zoneMinutes = it->zoneMinutes;
    return extras;
}

std::optional<LongFields> HeadersDat::LongFieldsAt(int64_t headerOffset) const {
    const Entry* it = EntryAt(headerOffset);
    if (!it || !it->AddsFields()) return std::nullopt;
    LongFields fields;
    std::string_view texts(texts_);
    fields.to = texts.substr(it->at, it->toLength);
    fields.from = texts.substr(it->at + it->toLength, it->fromLength);
    fields.subject = texts.substr(it->at + it->toLength + it->fromLength, it->subjectLength);
    fields.utf8 = it->utf8;
    return fields;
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
