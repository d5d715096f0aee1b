#include "formats/string_list.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <utility>

#include "formats/text.h"

namespace lp {

namespace {

// Lists hold one entry per message of a packet (100,000 and more), and a
// sorted Add lands anywhere. Entries live in chunks, so an insert moves at
// most one chunk's text, while the chunk directory stays a few hundred
// entries long and a look-up by index is a binary search over it.
constexpr std::size_t kChunkLimit = 512;
// A chunk that shrinks below this joins a neighbour when the two fit in half
// a chunk; the gap to kChunkLimit keeps a split and a merge from taking turns.
constexpr std::size_t kMergeBelow = kChunkLimit / 4;
constexpr std::size_t kMergedAtMost = kChunkLimit / 2;

int Descends(std::string_view before, std::string_view after) {
    return CompareNoCase(before, after) > 0 ? 1 : 0;
}

// One chunk's entries end to end in one buffer, with where each one ends: a
// packet's lists hold one short text per message, and a string object and a
// heap block for each would cost more than most of the texts themselves.
class Chunk {
public:
    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }

    std::string_view operator[](std::size_t i) const {
        uint32_t begin = Begin(i);
        return {text_.data() + begin, ends_[i] - begin};
    }
    std::string_view back() const { return (*this)[size() - 1]; }

    // True when text points into this chunk's buffer, which a change of the
    // chunk moves or overwrites.
    bool Holds(std::string_view text) const {
        std::less_equal<const char*> notAfter;
        return !text_.empty() && notAfter(text_.data(), text.data()) &&
               std::less<const char*>()(text.data(), text_.data() + text_.size());
    }

    // The first i whose entry satisfies pred, for a pred that is false and
    // then true along the chunk.
    template <class Pred>
    std::size_t PartitionPoint(Pred pred) const {
        std::size_t low = 0, high = size();
        while (low < high) {
            std::size_t middle = low + (high - low) / 2;
            if (pred((*this)[middle])) {
                high = middle;
            } else {
                low = middle + 1;
            }
        }
        return low;
    }

    // entry must not point into this chunk.
    void Insert(std::size_t at, std::string_view entry) {
        uint32_t begin = Begin(at);
        Reserve(entry.size());
        text_.insert(text_.begin() + begin, entry.begin(), entry.end());
        auto length = static_cast<uint32_t>(entry.size());
        ends_.insert(ends_.begin() + static_cast<std::ptrdiff_t>(at), begin);
        for (std::size_t k = at; k < ends_.size(); ++k) ends_[k] += length;
    }

    void Erase(std::size_t at) {
        uint32_t begin = Begin(at);
        uint32_t length = ends_[at] - begin;
        text_.erase(text_.begin() + begin, text_.begin() + ends_[at]);
        ends_.erase(ends_.begin() + static_cast<std::ptrdiff_t>(at));
        for (std::size_t k = at; k < ends_.size(); ++k) ends_[k] -= length;
    }

    // Moves the entries from index from on into a chunk of their own.
    Chunk SplitOff(std::size_t from) {
        uint32_t begin = Begin(from);
        Chunk tail;
        tail.text_.assign(text_.begin() + begin, text_.end());
        tail.ends_.assign(ends_.begin() + static_cast<std::ptrdiff_t>(from), ends_.end());
        for (uint32_t& end : tail.ends_) end -= begin;
        text_.resize(begin);
        ends_.resize(from);
        return tail;
    }

    void Append(const Chunk& next) {
        Reserve(next.text_.size());
        auto base = static_cast<uint32_t>(text_.size());
        text_.insert(text_.end(), next.text_.begin(), next.text_.end());
        ends_.reserve(ends_.size() + next.ends_.size());
        for (uint32_t end : next.ends_) ends_.push_back(base + end);
    }

    // For a chunk that will not grow again soon.
    void Fit() {
        text_.shrink_to_fit();
        ends_.shrink_to_fit();
    }

private:
    uint32_t Begin(std::size_t i) const { return i == 0 ? 0 : ends_[i - 1]; }

    // Grows the buffer by half rather than doubling it: a full chunk of a
    // large list is tens of kilobytes, and the copy a step costs is small
    // next to the move every insert into the middle makes anyway.
    void Reserve(std::size_t more) {
        std::size_t needed = text_.size() + more;
        if (needed > std::numeric_limits<uint32_t>::max()) throw std::length_error("StringList chunk too large");
        if (needed <= text_.capacity()) return;
        std::size_t grown = text_.capacity() + text_.capacity() / 2;
        text_.reserve(
            std::min<std::size_t>(std::max({needed, grown, kLeastBuffer}), std::numeric_limits<uint32_t>::max()));
    }

    static constexpr std::size_t kLeastBuffer = 64;

    std::vector<char> text_;
    std::vector<uint32_t> ends_;  // ends_[i]: one past the last byte of entry i
};

}  // namespace

struct StringList::Impl {
    struct Place {
        std::size_t chunk;
        std::size_t offset;
    };

    // Never holds an empty chunk, so every chunk has a back() to search by.
    std::vector<Chunk> chunks;
    std::vector<int> firsts;  // list index of each chunk's first entry
    int count = 0;
    int selection = -1;
    // Neighbouring pairs out of case-insensitive order. Zero means the list is
    // sorted, also when Inserts and Deletes happened to keep it so, and then
    // searches need not scan.
    int descents = 0;

    bool Sorted() const { return descents == 0; }

    // 0 <= index < count.
    Place Locate(int index) const {
        auto after = std::upper_bound(firsts.begin(), firsts.end(), index);
        auto chunk = static_cast<std::size_t>(after - firsts.begin()) - 1;
        return {chunk, static_cast<std::size_t>(index - firsts[chunk])};
    }

    // 0 <= index <= count, count > 0: an index of count is the end of the last chunk.
    Place PlaceOf(int index) const {
        return index == count ? Place{chunks.size() - 1, chunks.back().size()} : Locate(index);
    }

    std::string_view Entry(int index) const {
        Place place = Locate(index);
        return chunks[place.chunk][place.offset];
    }

    // The first index whose entry satisfies pred, for a pred that is false
    // and then true along a sorted list.
    template <class Pred>
    int PartitionPoint(Pred pred) const {
        auto chunk = std::partition_point(chunks.begin(), chunks.end(),
                                          [&](const Chunk& c) { return !pred(c.back()); });
        if (chunk == chunks.end()) return count;
        return firsts[static_cast<std::size_t>(chunk - chunks.begin())] + static_cast<int>(chunk->PartitionPoint(pred));
    }

    int LowerBound(std::string_view key) const {
        return PartitionPoint([&](std::string_view e) { return CompareNoCase(e, key) >= 0; });
    }

    int UpperBound(std::string_view key) const {
        return PartitionPoint([&](std::string_view e) { return CompareNoCase(e, key) > 0; });
    }

    // The first index in [begin, end) whose entry satisfies pred, or -1.
    // Walks the chunks instead of locating every index.
    template <class Pred>
    int FindFirst(int begin, int end, Pred pred) const {
        if (begin >= end) return -1;
        Place place = Locate(begin);
        int index = begin;
        for (std::size_t k = place.chunk; index < end; ++k) {
            const Chunk& chunk = chunks[k];
            for (std::size_t i = k == place.chunk ? place.offset : 0; i < chunk.size() && index < end;
                 ++i, ++index) {
                if (pred(chunk[i])) return index;
            }
        }
        return -1;
    }

    void OpenChunk(std::size_t at, int first) {
        chunks.insert(chunks.begin() + static_cast<std::ptrdiff_t>(at), Chunk());
        firsts.insert(firsts.begin() + static_cast<std::ptrdiff_t>(at), first);
    }

    void CloseChunk(std::size_t at) {
        chunks.erase(chunks.begin() + static_cast<std::ptrdiff_t>(at));
        firsts.erase(firsts.begin() + static_cast<std::ptrdiff_t>(at));
    }

    void SplitChunk(std::size_t at) {
        std::size_t half = chunks[at].size() / 2;
        Chunk tail = chunks[at].SplitOff(half);
        // Both halves have room to grow by half again before either needs a
        // new buffer; the rest of the old one would only idle.
        chunks[at].Fit();
        int first = firsts[at] + static_cast<int>(half);
        chunks.insert(chunks.begin() + static_cast<std::ptrdiff_t>(at) + 1, std::move(tail));
        firsts.insert(firsts.begin() + static_cast<std::ptrdiff_t>(at) + 1, first);
    }

    // Moves chunk at + 1 onto the end of chunk at.
    void JoinChunks(std::size_t at) {
        chunks[at].Append(chunks[at + 1]);
        CloseChunk(at + 1);
    }

    // Where a new entry at place (index) goes, making room first when its
    // chunk is full. Entries arriving at either end of a full chunk start a
    // chunk of their own, so lists filled in order (appends, sorted input)
    // keep their chunks full, and those full chunks give back their growth
    // room. Changes no chunk but place's and the one before it.
    Place MakeRoom(int index, Place place) {
        if (chunks[place.chunk].size() < kChunkLimit) return place;
        if (place.offset == 0 && place.chunk > 0 && chunks[place.chunk - 1].size() < kChunkLimit) {
            return {place.chunk - 1, chunks[place.chunk - 1].size()};
        }
        if (place.offset == 0) {
            chunks[place.chunk].Fit();
            OpenChunk(place.chunk, index);
            return place;
        }
        if (place.offset == chunks[place.chunk].size()) {
            chunks[place.chunk].Fit();
            OpenChunk(place.chunk + 1, index);
            return {place.chunk + 1, 0};
        }
        SplitChunk(place.chunk);
        std::size_t half = chunks[place.chunk].size();
        if (place.offset > half) return {place.chunk + 1, place.offset - half};
        return place;
    }

    // 0 <= index <= count.
    void InsertAt(int index, std::string_view text) {
        if (index > 0 && index < count) descents -= Descends(Entry(index - 1), Entry(index));
        if (index > 0) descents += Descends(Entry(index - 1), text);
        if (index < count) descents += Descends(text, Entry(index));

        std::string copy;
        Place place{0, 0};
        if (chunks.empty()) {
            OpenChunk(0, 0);
        } else {
            place = PlaceOf(index);
            // The text may be a view of an entry of this very list; it is
            // copied when it lies in a chunk that making room or the insert
            // itself changes.
            if (chunks[place.chunk].Holds(text) || (place.chunk > 0 && chunks[place.chunk - 1].Holds(text))) {
                copy.assign(text);
                text = copy;
            }
            place = MakeRoom(index, place);
        }
        chunks[place.chunk].Insert(place.offset, text);
        for (std::size_t k = place.chunk + 1; k < firsts.size(); ++k) ++firsts[k];
        ++count;
        if (selection >= index) ++selection;
    }

    // 0 <= index < count.
    void EraseAt(int index) {
        bool hasBefore = index > 0;
        bool hasAfter = index + 1 < count;
        if (hasBefore) descents -= Descends(Entry(index - 1), Entry(index));
        if (hasAfter) descents -= Descends(Entry(index), Entry(index + 1));
        if (hasBefore && hasAfter) descents += Descends(Entry(index - 1), Entry(index + 1));

        Place place = Locate(index);
        Chunk& chunk = chunks[place.chunk];
        chunk.Erase(place.offset);
        for (std::size_t k = place.chunk + 1; k < firsts.size(); ++k) --firsts[k];
        --count;
        if (chunk.empty()) {
            CloseChunk(place.chunk);
        } else if (chunk.size() < kMergeBelow) {
            JoinSmall(place.chunk);
        }

        if (selection == index) {
            selection = -1;
        } else if (selection > index) {
            --selection;
        }
    }

    void JoinSmall(std::size_t at) {
        std::size_t size = chunks[at].size();
        if (at + 1 < chunks.size() && size + chunks[at + 1].size() <= kMergedAtMost) {
            JoinChunks(at);
        } else if (at > 0 && size + chunks[at - 1].size() <= kMergedAtMost) {
            JoinChunks(at - 1);
        }
    }

    int Add(std::string_view text) {
        int index = Sorted() ? UpperBound(text)
                             : FindFirst(0, count, [&](std::string_view e) { return CompareNoCase(text, e) < 0; });
        if (index < 0) index = count;
        InsertAt(index, text);
        return index;
    }

    int SelectPrefix(std::string_view text, int start) {
        if (count == 0) return -1;
        if (start < 0 || start >= count) start = -1;
        auto begins = [&](std::string_view e) { return StartsWithNoCase(e, text); };
        int found;
        if (Sorted()) {
            int first = LowerBound(text);
            if (first == count || !begins(Entry(first))) return -1;
            // In a sorted list the entries with one prefix stand together: the
            // first match after start is the next entry when it still belongs to
            // the run, else the run's first entry (ahead of start or wrapped to).
            int next = start + 1;
            found = (next > first && next < count && begins(Entry(next))) ? next : first;
        } else {
            found = FindFirst(start + 1, count, begins);
            if (found < 0) found = FindFirst(0, start + 1, begins);
            if (found < 0) return -1;
        }
        selection = found;
        return found;
    }

    bool ContainsNoCase(std::string_view text) const {
        if (Sorted()) {
            int index = LowerBound(text);
            return index < count && EqualsNoCase(Entry(index), text);
        }
        return FindFirst(0, count, [&](std::string_view e) { return EqualsNoCase(e, text); }) >= 0;
    }
};

StringList::StringList() = default;
StringList::~StringList() = default;

StringList::StringList(const StringList& other)
    : impl_(other.impl_ ? std::make_unique<Impl>(*other.impl_) : nullptr) {}

StringList& StringList::operator=(const StringList& other) {
    if (this != &other) impl_ = other.impl_ ? std::make_unique<Impl>(*other.impl_) : nullptr;
    return *this;
}

StringList::StringList(StringList&&) noexcept = default;
StringList& StringList::operator=(StringList&&) noexcept = default;

StringList::Impl& StringList::Data() {
    if (!impl_) impl_ = std::make_unique<Impl>();
    return *impl_;
}

const StringList::Impl& StringList::Data() const {
    static const Impl empty;
    return impl_ ? *impl_ : empty;
}

int StringList::Add(std::string_view text) { return Data().Add(text); }

int StringList::Insert(std::string_view text, int index) {
    int count = Count();
    if (index == -1) index = count;
    if (index < 0 || index > count) return -1;
    Data().InsertAt(index, text);
    return index;
}

bool StringList::Delete(int index) {
    if (index < 0 || index >= Count()) return false;
    Data().EraseAt(index);
    return true;
}

void StringList::Clear() { impl_.reset(); }

int StringList::Count() const { return Data().count; }

int StringList::GetString(int index, std::string& destination) const {
    if (index < 0 || index >= Count()) return -1;
    destination = Data().Entry(index);
    return static_cast<int>(destination.size());
}

std::string_view StringList::At(int index) const {
    if (index < 0 || index >= Count()) return {};
    return Data().Entry(index);
}

int StringList::GetStringLength(int index) const {
    if (index < 0 || index >= Count()) return -1;
    return static_cast<int>(Data().Entry(index).size());
}

int StringList::SelectPrefix(std::string_view text, int start) {
    if (Count() == 0) return -1;
    return Data().SelectPrefix(text, start);
}

bool StringList::ContainsNoCase(std::string_view text) const { return Data().ContainsNoCase(text); }

int StringList::GetSelIndex() const { return Data().selection; }

void StringList::SetSelIndex(int index) {
    if (index < 0 || index >= Count()) index = -1;
    if (impl_) impl_->selection = index;
}

int StringList::GetSelString(std::string& destination, int maximum) const {
    int selection = GetSelIndex();
    if (selection < 0) return -1;
    std::string_view entry = Data().Entry(selection);
    std::size_t copied = std::min(entry.size(), static_cast<std::size_t>(std::max(maximum, 0)));
    destination.assign(entry.substr(0, copied));
    return static_cast<int>(copied);
}

}  // namespace lp
