#pragma once
// Collects the names or subjects of a load for a list that holds each text
// once, without regard to case. A packet brings the same name thousands of
// times; a constant-time membership test per sighting, and one sorted merge
// at the end instead of a sorted insert per new text, keep the first load
// of a large packet linear.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lp {

class StringList;

class UniqueNames {
public:
    // Starts from what the list already holds.
    explicit UniqueNames(StringList& list);
    // Notes text unless the list (or this load) has it already.
    void Add(std::string_view text);
    // Puts the new texts into the list (which Add has kept sorted) at their
    // places, exactly where one Add each would have put them. The list's
    // selection goes.
    void Flush();

private:
    bool Insert(std::string_view text);
    void Grow();

    StringList& list_;
    std::vector<std::string> known_;    // every text seen: the list's, then the new ones
    size_t firstNew_ = 0;               // known_[firstNew_..] are not in the list yet
    struct Slot {
        uint64_t hash = 0;   // 0 marks a free slot
        uint32_t index = 0;  // into known_
    };
    std::vector<Slot> slots_;  // open addressing: one probe is one cache line
};

}  // namespace lp
