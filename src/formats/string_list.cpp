#include "formats/string_list.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "formats/text.h"

namespace lp {

namespace {

// Lists hold one entry per message of a packet (100,000 and more), and a
// sorted Add lands anywhere. Entries live in chunks, so an insert moves at
// most one chunk's strings, while the chunk directory stays a few hundred
// entries long and a look-up by index is a binary search over it.
constexpr std::size_t kChunkLimit = 512;
// A chunk that shrinks below this joins a neighbour when the two fit in half
// a chunk; the gap to kChunkLimit keeps a split and a merge from taking turns.
constexpr std::size_t kMergeBelow = kChunkLimit / 4;
constexpr std::size_t kMergedAtMost = kChunkLimit / 2;

int Descends(std::string_view before, std::string_view after) {
    return CompareNoCase(before, after) > 0 ? 1 : 0;
}

}  // namespace

struct StringList::Impl {
    using Chunk = std::vector<std::string>;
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

    const std::string& Entry(int index) const {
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
        auto entry = std::partition_point(chunk->begin(), chunk->end(),
                                          [&](const std::string& e) { return !pred(e); });
        return firsts[static_cast<std::size_t>(chunk - chunks.begin())] +
               static_cast<int>(entry - chunk->begin());
    }

    int LowerBound(std::string_view key) const {
        return PartitionPoint([&](const std::string& e) { return CompareNoCase(e, key) >= 0; });
    }

    int UpperBound(std::string_view key) const {
        return PartitionPoint([&](const std::string& e) { return CompareNoCase(e, key) > 0; });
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
        Chunk& full = chunks[at];
        auto half = static_cast<std::ptrdiff_t>(full.size() / 2);
        Chunk tail(std::make_move_iterator(full.begin() + half), std::make_move_iterator(full.end()));
        full.erase(full.begin() + half, full.end());
        int first = firsts[at] + static_cast<int>(half);
        chunks.insert(chunks.begin() + static_cast<std::ptrdiff_t>(at) + 1, std::move(tail));
        firsts.insert(firsts.begin() + static_cast<std::ptrdiff_t>(at) + 1, first);
    }

    // Moves chunk at + 1 onto the end of chunk at.
    void JoinChunks(std::size_t at) {
        Chunk& next = chunks[at + 1];
        chunks[at].insert(chunks[at].end(), std::make_move_iterator(next.begin()),
                          std::make_move_iterator(next.end()));
        CloseChunk(at + 1);
    }

    // Where a new entry at index goes, making room first when its chunk is full.
    // Entries arriving at either end of a full chunk start a chunk of their own,
    // so lists filled in order (appends, sorted input) keep their chunks full.
    Place MakeRoom(int index) {
        if (chunks.empty()) {
            OpenChunk(0, 0);
            return {0, 0};
        }
        Place place = index == count ? Place{chunks.size() - 1, chunks.back().size()} : Locate(index);
        if (chunks[place.chunk].size() < kChunkLimit) return place;
        if (place.offset == 0 && place.chunk > 0 && chunks[place.chunk - 1].size() < kChunkLimit) {
            return {place.chunk - 1, chunks[place.chunk - 1].size()};
        }
        if (place.offset == 0) {
            OpenChunk(place.chunk, index);
            return place;
        }
        if (place.offset == chunks[place.chunk].size()) {
            OpenChunk(place.chunk + 1, index);
            return {place.chunk + 1, 0};
        }
        SplitChunk(place.chunk);
        std::size_t half = chunks[place.chunk].size();
        if (place.offset > half) return {place.chunk + 1, place.offset - half};
        return place;
    }

    // 0 <= index <= count. The text is copied before anything moves, since
    // it may be a view of an entry of this very list.
    void InsertAt(int index, std::string_view text) {
        std::string entry(text);
        if (index > 0 && index < count) descents -= Descends(Entry(index - 1), Entry(index));
        if (index > 0) descents += Descends(Entry(index - 1), entry);
        if (index < count) descents += Descends(entry, Entry(index));

        Place place = MakeRoom(index);
        Chunk& chunk = chunks[place.chunk];
        chunk.insert(chunk.begin() + static_cast<std::ptrdiff_t>(place.offset), std::move(entry));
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
        chunk.erase(chunk.begin() + static_cast<std::ptrdiff_t>(place.offset));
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
                             : FindFirst(0, count, [&](const std::string& e) { return CompareNoCase(text, e) < 0; });
        if (index < 0) index = count;
        InsertAt(index, text);
        return index;
    }

    int SelectPrefix(std::string_view text, int start) {
        if (count == 0) return -1;
        if (start < 0 || start >= count) start = -1;
        auto begins = [&](const std::string& e) { return StartsWithNoCase(e, text); };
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
        return FindFirst(0, count, [&](const std::string& e) { return EqualsNoCase(e, text); }) >= 0;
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
