#include "state/threads.h"

#include <algorithm>
#include <bit>


namespace lp {

namespace {

uint64_t NumberKey(uint16_t conference, uint32_t number) { return (uint64_t{conference} << 32) | number; }

// The first place of each key: an open table with room for twice the
// places, probed in turn. A slot holds only the place; its key is asked of
// keyOf, so the table costs eight bytes a message.
class FirstOfKey {
public:
    explicit FirstOfKey(size_t places) : slots_(std::bit_ceil(std::max<size_t>(16, places * 2)), -1) {}
    template <class KeyOf>
    void Add(uint64_t key, int32_t place, const KeyOf& keyOf) {
        for (size_t at = Home(key);; at = (at + 1) & (slots_.size() - 1)) {
            const int32_t held = slots_[at];
            if (held < 0) {
                slots_[at] = place;
                return;
            }
            if (keyOf(held) == key) return;
        }
    }
    // The place of key, -1 when none holds it.
    template <class KeyOf>
    int32_t Find(uint64_t key, const KeyOf& keyOf) const {
        for (size_t at = Home(key);; at = (at + 1) & (slots_.size() - 1)) {
            const int32_t held = slots_[at];
            if (held < 0 || keyOf(held) == key) return held;
        }
    }

private:
    size_t Home(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> 20) & (slots_.size() - 1); }
    std::vector<int32_t> slots_;
};

}  // namespace

void Threads::Add(const ThreadKeys& keys) {
    const auto index = static_cast<int32_t>(numbers_.size());
    numbers_.push_back(keys.number);
    pending_.conferences.push_back(keys.conference);
    if (keys.reference != 0) pending_.references.push_back({index, keys.reference});
    if (keys.id != 0 || keys.replyId != 0) {
        pending_.ids.push_back({index, keys.id, keys.replyId});
        anyIds_ = true;
    }
}

void Threads::Clear() { *this = Threads{}; }

void Threads::Build() {
    FindParents();
    pending_ = {};
    CutCycles();
}

void Threads::FindParents() {
    const auto count = static_cast<size_t>(Count());
    const std::vector<IdKeys>& ids = pending_.ids;
    const std::vector<Reference>& references = pending_.references;
    const bool anyReplyId = std::any_of(ids.begin(), ids.end(), [](const IdKeys& k) { return k.replyId != 0; });
    // Nothing names a message it answers: no message has a parent.
    if (references.empty() && !anyReplyId) return;
    parents_.assign(count, -1);
    const std::deque<uint16_t>& conferences = pending_.conferences;
    auto idAt = [&](int32_t place) { return ids[static_cast<size_t>(place)].id; };
    auto numberKeyOf = [&](int32_t i) {
        return NumberKey(conferences[static_cast<size_t>(i)], numbers_[static_cast<size_t>(i)]);
    };
    // By id first: the first message of each id.
    if (anyReplyId) {
        FirstOfKey byId(ids.size());
        for (size_t place = 0; place < ids.size(); ++place)
            if (ids[place].id != 0) byId.Add(ids[place].id, static_cast<int32_t>(place), idAt);
        for (const IdKeys& k : ids) {
            if (k.replyId == 0) continue;
            const int32_t place = byId.Find(k.replyId, idAt);
            if (place >= 0) parents_[static_cast<size_t>(k.index)] = ids[static_cast<size_t>(place)].index;
        }
    }
    // Then, for a message no id links, the first of its conference whose
    // number its reference field names.
    if (!references.empty()) {
        FirstOfKey byNumber(count);
        for (size_t i = 0; i < count; ++i)
            if (numbers_[i] != 0) byNumber.Add(NumberKey(conferences[i], numbers_[i]), static_cast<int32_t>(i), numberKeyOf);
        for (const Reference& r : references) {
            int32_t& parent = parents_[static_cast<size_t>(r.index)];
            if (parent < 0)
                parent = byNumber.Find(NumberKey(conferences[static_cast<size_t>(r.index)], r.number), numberKeyOf);
        }
    }
    for (size_t i = 0; i < count; ++i)
        if (parents_[i] == static_cast<int32_t>(i)) parents_[i] = -1;
}

// Cycles: each walk up from a message not yet seen marks its path; a walk
// that meets its own path has found a cycle. It is cut at its first message
// in file order: a reply comes after what it answers, so that one's claim
// to answer a later message is the one to drop. Every message is walked
// over once.
void Threads::CutCycles() {
    if (parents_.empty()) return;
    const int count = Count();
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
}

std::vector<int32_t> Threads::Replies(int index) const {
    std::vector<int32_t> replies;
    for (size_t i = 0; i < parents_.size(); ++i)
        if (parents_[i] == index) replies.push_back(static_cast<int32_t>(i));
    return replies;
}

}  // namespace lp
