#include "state/threads.h"

#include <algorithm>
#include <bit>

namespace lp {

namespace {

uint64_t NumberKey(uint16_t conference, uint32_t number) { return (uint64_t{conference} << 32) | number; }

// The first message of each key: an open table with room for twice the
// keys, probed in turn. Keys are never 0.
class FirstOfKey {
public:
    explicit FirstOfKey(size_t keys) : slots_(std::bit_ceil(std::max<size_t>(16, keys * 2))) {}
    void Add(uint64_t key, int32_t index) {
        for (size_t at = Home(key);; at = (at + 1) & (slots_.size() - 1)) {
            if (slots_[at].key == key) return;
            if (slots_[at].key == 0) {
                slots_[at] = {key, index};
                return;
            }
        }
    }
    int32_t Find(uint64_t key) const {
        for (size_t at = Home(key);; at = (at + 1) & (slots_.size() - 1)) {
            if (slots_[at].key == key) return slots_[at].index;
            if (slots_[at].key == 0) return -1;
        }
    }

private:
    struct Slot {
        uint64_t key = 0;
        int32_t index = -1;
    };
    size_t Home(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> 20) & (slots_.size() - 1); }
    std::vector<Slot> slots_;
};

}  // namespace

void Threads::Add(const ThreadKeys& keys) {
    offsets_.push_back(keys.offset);
    numbers_.push_back(keys.number);
    keys_.push_back(keys);
    anyIds_ = anyIds_ || keys.id != 0 || keys.replyId != 0;
}

void Threads::Clear() { *this = Threads{}; }

void Threads::Build() {
    const int count = Count();
    parents_.assign(static_cast<size_t>(count), -1);
    // The first message of an id, and of a number in its conference.
    FirstOfKey byId(anyIds_ ? static_cast<size_t>(count) : 0), byNumber(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const ThreadKeys& k = keys_[static_cast<size_t>(i)];
        if (k.id != 0) byId.Add(k.id, i);
        if (k.number != 0) byNumber.Add(NumberKey(k.conference, k.number), i);
    }
    for (int i = 0; i < count; ++i) {
        const ThreadKeys& k = keys_[static_cast<size_t>(i)];
        int32_t parent = k.replyId != 0 && anyIds_ ? byId.Find(k.replyId) : -1;
        if (parent < 0 && k.reference != 0) parent = byNumber.Find(NumberKey(k.conference, k.reference));
        parents_[static_cast<size_t>(i)] = parent == i ? -1 : parent;
    }
    keys_.clear();
    keys_.shrink_to_fit();

    // Cycles: each walk up from a message not yet seen marks its path; a
    // walk that meets its own path has found a cycle. It is cut at its
    // first message in file order: a reply comes after what it answers, so
    // that one's claim to answer a later message is the one to drop. Every
    // message is walked over once.
    std::vector<int32_t> walk(static_cast<size_t>(count), -1);  // the walk that reached it
    for (int start = 0; start < count; ++start) {
        int at = start;
        while (at >= 0 && walk[static_cast<size_t>(at)] < 0) {
            walk[static_cast<size_t>(at)] = start;
            at = parents_[static_cast<size_t>(at)];
        }
        if (at < 0 || walk[static_cast<size_t>(at)] != start) continue;
        int first = at;
        for (int member = parents_[static_cast<size_t>(at)]; member != at; member = parents_[static_cast<size_t>(member)])
            first = std::min(first, member);
        parents_[static_cast<size_t>(first)] = -1;
    }

    // The replies of each message, in file order.
    replyStarts_.assign(static_cast<size_t>(count) + 1, 0);
    for (int32_t parent : parents_)
        if (parent >= 0) ++replyStarts_[static_cast<size_t>(parent) + 1];
    for (size_t i = 1; i < replyStarts_.size(); ++i) replyStarts_[i] += replyStarts_[i - 1];
    replies_.assign(static_cast<size_t>(replyStarts_.back()), 0);
    std::vector<int32_t> filled(replyStarts_.begin(), replyStarts_.end() - 1);
    for (int i = 0; i < count; ++i)
        if (int32_t parent = parents_[static_cast<size_t>(i)]; parent >= 0)
            replies_[static_cast<size_t>(filled[static_cast<size_t>(parent)]++)] = i;
}

int Threads::IndexOf(int64_t offset) const {
    auto at = std::lower_bound(offsets_.begin(), offsets_.end(), offset);
    return at != offsets_.end() && *at == offset ? static_cast<int>(at - offsets_.begin()) : -1;
}

std::span<const int32_t> Threads::Replies(int index) const {
    if (replyStarts_.empty()) return {};
    const auto from = static_cast<size_t>(replyStarts_[static_cast<size_t>(index)]);
    const auto to = static_cast<size_t>(replyStarts_[static_cast<size_t>(index) + 1]);
    return std::span<const int32_t>(replies_).subspan(from, to - from);
}

size_t Threads::bytesHeld() const {
    return offsets_.capacity() * sizeof(int64_t) + numbers_.capacity() * sizeof(uint32_t) +
           (parents_.capacity() + replyStarts_.capacity() + replies_.capacity()) * sizeof(int32_t) +
           keys_.capacity() * sizeof(ThreadKeys);
}

}  // namespace lp
