#include "formats/message_lines.h"

#include <cstring>
#include <utility>

namespace lp {

namespace {

// Parts live in blocks of this size, each behind a two-byte length, and a
// part's number is where it starts: block * kBlockSize + offset. Blocks
// never move, so a view of a part stays valid while the list lives.
constexpr size_t kBlockSize = size_t{64} * 1024;
constexpr size_t kLengthBytes = 2;
constexpr size_t kLongestPart = kBlockSize - kLengthBytes;

uint64_t HashOf(std::string_view text) {
    uint64_t hash = 0x9E3779B97F4A7C15ULL ^ text.size();
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDULL;
        hash ^= hash >> 32;
    }
    if (i < text.size()) {
        uint64_t word = 0;
        std::memcpy(&word, text.data() + i, text.size() - i);
        hash = (hash ^ word) * 0xC4CEB9FE1A85EC53ULL;
        hash ^= hash >> 29;
    }
    return hash;
}

}  // namespace

// Every distinct part once, numbered in the order they came, found again
// through an open-addressing table of part numbers (plus one; zero marks a
// free slot).
struct MessageLines::Parts {
    std::vector<std::unique_ptr<char[]>> blocks;
    size_t used = kBlockSize;  // of the last block; a full "block" before the first
    std::vector<uint32_t> slots = std::vector<uint32_t>(1024, 0);
    std::vector<uint32_t> places;  // of each part: block * kBlockSize + offset
    size_t count = 0;

    std::string_view Text(uint32_t part) const {
        const uint32_t place = places[part];
        const char* at = blocks[place / kBlockSize].get() + place % kBlockSize;
        uint16_t length;
        std::memcpy(&length, at, kLengthBytes);
        return {at + kLengthBytes, length};
    }

    uint32_t Store(std::string_view text) {
        if (used + kLengthBytes + text.size() > kBlockSize) {
            blocks.push_back(std::make_unique<char[]>(kBlockSize));
            used = 0;
        }
        char* at = blocks.back().get() + used;
        auto length = static_cast<uint16_t>(text.size());
        std::memcpy(at, &length, kLengthBytes);
        std::memcpy(at + kLengthBytes, text.data(), text.size());
        places.push_back(static_cast<uint32_t>((blocks.size() - 1) * kBlockSize + used));
        used += kLengthBytes + text.size();
        return static_cast<uint32_t>(places.size() - 1);
    }

    void Grow() {
        std::vector<uint32_t> grown(slots.size() * 2, 0);
        size_t mask = grown.size() - 1;
        for (uint32_t slot : slots) {
            if (slot == 0) continue;
            size_t at = HashOf(Text(slot - 1)) & mask;
            while (grown[at] != 0) at = (at + 1) & mask;
            grown[at] = slot;
        }
        slots.swap(grown);
    }

    uint32_t Find(std::string_view text) {
        if ((count + 1) * 2 > slots.size()) Grow();
        size_t mask = slots.size() - 1;
        for (size_t at = HashOf(text) & mask;; at = (at + 1) & mask) {
            uint32_t slot = slots[at];
            if (slot == 0) {
                uint32_t part = Store(text);
                slots[at] = part + 1;
                ++count;
                return part;
            }
            if (Text(slot - 1) == text) return slot - 1;
        }
    }
};

MessageLines::MessageLines() = default;
MessageLines::~MessageLines() = default;
// A list moved from is empty, with no selection left pointing into it.
MessageLines::MessageLines(MessageLines&& other) noexcept
    : lines_(std::move(other.lines_)),
      wideLines_(std::move(other.wideLines_)),
      wide_(std::exchange(other.wide_, false)),
      parts_(std::move(other.parts_)),
      whole_(std::move(other.whole_)),
      selection_(std::exchange(other.selection_, -1)) {
    other.lines_.clear();
    other.wideLines_.clear();
    other.whole_.clear();
}

MessageLines& MessageLines::operator=(MessageLines&& other) noexcept {
    if (this == &other) return *this;
    lines_ = std::move(other.lines_);
    wideLines_ = std::move(other.wideLines_);
    wide_ = std::exchange(other.wide_, false);
    parts_ = std::move(other.parts_);
    whole_ = std::move(other.whole_);
    selection_ = std::exchange(other.selection_, -1);
    other.lines_.clear();
    other.wideLines_.clear();
    other.whole_.clear();
    return *this;
}

std::string_view MessageLines::PartText(uint32_t part) const { return parts_->Text(part); }

namespace {

constexpr int kPartBits = 21;
constexpr uint64_t kPartMask = (uint64_t{1} << kPartBits) - 1;
constexpr uint64_t kWholeBit = uint64_t{1} << 63;

}  // namespace

MessageLines::Record MessageLines::RecordAt(int index) const {
    const auto at = static_cast<size_t>(index);
    if (wide_) return wideLines_[at];
    const uint64_t packed = lines_[at];
    if (packed & kWholeBit) return {static_cast<uint32_t>(packed), kWhole, 0};
    return {static_cast<uint32_t>(packed >> (2 * kPartBits)), static_cast<uint32_t>((packed >> kPartBits) & kPartMask),
            static_cast<uint32_t>(packed & kPartMask)};
}

void MessageLines::Widen() {
    for (int i = 0; i < Count(); ++i) wideLines_.push_back(RecordAt(i));
    lines_.clear();
    lines_.shrink_to_fit();
    wide_ = true;
}

void MessageLines::Place(int index, const Record& record) {
    const bool fits =
        record.to == kWhole || (record.sender <= kPartMask && record.to <= kPartMask && record.subject <= kPartMask);
    if (!wide_ && !fits) Widen();
    const auto at = static_cast<size_t>(index);
    if (wide_) {
        wideLines_.insert(wideLines_.begin() + static_cast<std::ptrdiff_t>(at), record);
        return;
    }
    const uint64_t packed = record.to == kWhole ? kWholeBit | record.sender
                                                : (uint64_t{record.sender} << (2 * kPartBits)) |
                                                      (uint64_t{record.to} << kPartBits) | record.subject;
    if (at == lines_.size())
        lines_.push_back(packed);
    else
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), packed);
}

MessageLines::Record MessageLines::MakeWhole(std::string_view line) {
    whole_.emplace_back(line);
    return {static_cast<uint32_t>(whole_.size() - 1), kWhole, 0};
}

MessageLines::Record MessageLines::Make(std::string_view sender, std::string_view to, std::string_view subject) {
    if (!parts_) parts_ = std::make_unique<Parts>();
    return {parts_->Find(sender), parts_->Find(to), parts_->Find(subject)};
}

int MessageLines::Insert(std::string_view line, int index) {
    if (index == -1) index = Count();
    if (index < 0 || index > Count()) return -1;
    Record record;
    const size_t size = line.size();
    if (size >= kLineTail && size - kLineTail <= kLongestPart && line.substr(size - kLineTail, 3) == " > " &&
        line.substr(size - kLineFieldWidth - 3, 3) == " : ") {
        record = Make(line.substr(0, size - kLineTail), line.substr(size - kLineTail + 3, kLineFieldWidth),
                      line.substr(size - kLineFieldWidth));
    } else {
        record = MakeWhole(line);
    }
    Place(index, record);
    if (selection_ >= index) ++selection_;
    return index;
}

uint32_t MessageLines::PartCount() const { return parts_ ? static_cast<uint32_t>(parts_->places.size()) : 0; }

MessageLines::Fresh MessageLines::Append(std::string_view sender, std::string_view to, std::string_view subject) {
    if (to.size() == kLineFieldWidth && subject.size() == kLineFieldWidth && sender.size() <= kLongestPart) {
        // Parts are numbered as they come: one numbered past the count
        // before is new.
        const uint32_t before = PartCount();
        const Record record = Make(sender, to, subject);
        Place(Count(), record);
        return {record.to >= before, record.subject >= before};
    }
    std::string line(sender);
    line += " > ";
    line += to;
    line += " : ";
    line += subject;
    Insert(line, -1);
    return {};
}

void MessageLines::Clear() {
    lines_.clear();
    lines_.shrink_to_fit();
    wideLines_.clear();
    wideLines_.shrink_to_fit();
    wide_ = false;
    parts_.reset();
    whole_.clear();
    whole_.shrink_to_fit();
    selection_ = -1;
}

std::string MessageLines::Line(int index) const {
    std::string line;
    LineInto(index, line);
    return line;
}

void MessageLines::LineInto(int index, std::string& line) const {
    line.clear();
    if (index < 0 || index >= Count()) return;
    const Record record = RecordAt(index);
    if (record.to == kWhole) {
        line = whole_[record.sender];
        return;
    }
    std::string_view sender = PartText(record.sender);
    line.reserve(sender.size() + kLineTail);
    line += sender;
    line += " > ";
    line += PartText(record.to);
    line += " : ";
    line += PartText(record.subject);
}

std::string_view MessageLines::ToField(int index) const {
    if (index < 0 || index >= Count()) return {};
    const Record record = RecordAt(index);
    return record.to == kWhole ? std::string_view() : PartText(record.to);
}

std::string_view MessageLines::SubjectField(int index) const {
    if (index < 0 || index >= Count()) return {};
    const Record record = RecordAt(index);
    return record.to == kWhole ? std::string_view() : PartText(record.subject);
}

void MessageLines::SetSelIndex(int index) { selection_ = index < 0 || index >= Count() ? -1 : index; }

}  // namespace lp
