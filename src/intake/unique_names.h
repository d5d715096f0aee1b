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
    size_t KnownCount() const { return ends_.size(); }
    std::string_view Known(size_t index) const;

    StringList& list_;
    // Every text seen, the list's and then the new ones, end to end in one
    // buffer: a load sees tens of thousands of distinct subjects, and a
    // string object each would cost more than the texts.
    std::string texts_;
    std::vector<uint32_t> ends_;  // ends_[i]: one past the last byte of text i in texts_
    size_t firstNew_ = 0;         // texts firstNew_.. are not in the list yet
    // Eight bytes: the table is kept at most half full, and at the load's
    // peak it is the biggest thing the collector has.
    struct Slot {
        uint32_t check = 0;  // the hash's low half, never 0; 0 marks a free slot
        uint32_t index = 0;  // of a text
    };
    std::vector<Slot> slots_;  // open addressing, placed by the hash's high half
};

}  // namespace lp
