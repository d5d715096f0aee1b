#pragma once
// The window's hidden lists of message offsets (every message, the personal
// ones, those to ALL), with the behaviour of a list control: positional
// Insert and Delete, a selection. An entry reads as the decimal text of a
// header offset, as these lists always held it, but is kept as the number
// of the header's block: four bytes a message, where the text and its
// place cost some thirteen. A list given an entry that is no such offset
// keeps every entry as text from then on, so any text still reads back as
// it was given.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/string_list.h"

namespace lp {

class OffsetList {
public:
    int Count() const;
    // Inserts before the entry at index, or appends when index is -1 (or
    // the count); returns where it landed, -1 for an index out of range. A
    // selection at or behind the place moves with its entry.
    int Insert(std::string_view text, int index);
    // The same for the offset's decimal text.
    int InsertOffset(int64_t offset, int index = -1);
    // Appends the entry at index of another list, as it reads there.
    void AppendEntry(const OffsetList& from, int index);
    // Removes the entry; false for an index out of range. A selection behind
    // it moves with it, a selection of the entry itself goes.
    bool Delete(int index);
    void Clear();

    // The entry's text; empty for an index out of range.
    std::string At(int index) const;
    // The entry as an offset; nothing for an index out of range or an entry
    // that is not the text of one.
    std::optional<int64_t> OffsetAt(int index) const;
    // Every entry that is an offset, in list order.
    std::vector<int64_t> Offsets() const;
    // In a list in ascending order (the lists of a load are in file order):
    // the index of offset's entry, -1 when there is none or an entry the
    // search meets is no offset.
    int IndexOf(int64_t offset) const;

    int GetSelIndex() const { return selection_; }
    // Selects the entry at index; -1 (or any index out of range) removes the selection.
    void SetSelIndex(int index);
    // With no selection returns -1 and leaves destination unchanged; otherwise
    // copies the selected entry cut to maximum characters and returns the count copied.
    int GetSelString(std::string& destination, int maximum) const;

private:
    void KeepAsTexts();
    bool InRange(int index) const { return index >= 0 && index < Count(); }

    // While every entry is a header offset; in pieces, so that a list
    // growing by a message at a time never copies itself whole.
    std::deque<uint32_t> blocks_;
    bool asTexts_ = false;
    StringList texts_;  // once one is not; its selection goes unused
    int selection_ = -1;
};

}  // namespace lp
