#pragma once
// An ordered list of short strings with the behaviour of a list control:
// sorted Add, positional Insert, a selection, and a case-insensitive prefix
// search that keeps the old selection when it fails. Every index of the
// system is one of these.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lp {

class StringList {
public:
    StringList();
    ~StringList();
    StringList(const StringList&);
    StringList& operator=(const StringList&);
    StringList(StringList&&) noexcept;
    StringList& operator=(StringList&&) noexcept;

    // Inserts at its place in case-insensitive order (after entries that
    // compare equal); returns the index where it landed. In a list whose
    // order Insert has broken, that place is before the first greater entry.
    // A selection at or behind the place moves with its entry.
    int Add(std::string_view text);
    // Inserts before the entry at index, or appends when index is -1 (or the
    // count); returns the index where it landed, -1 for an index out of range.
    // A selection at or behind the place moves with its entry.
    int Insert(std::string_view text, int index);
    // Removes the entry; returns false for an index out of range. A selection
    // behind the entry moves with it, a selection of the entry itself goes.
    bool Delete(int index);
    void Clear();
    int Count() const;

    // Copies the whole entry into destination and returns its length; for an
    // index out of range returns -1 and leaves destination unchanged.
    int GetString(int index, std::string& destination) const;
    // The entry itself; empty for an index out of range. The view points into
    // the list and holds until the list next changes (Add, Insert, Delete,
    // Clear, assignment); a view passed back to Add or Insert of the same
    // list is safe.
    std::string_view At(int index) const;
    // Length of the entry, -1 for an index out of range.
    int GetStringLength(int index) const;

    // Searches, without regard to case, for the first entry that begins with
    // text, starting after start, wrapping to the top and ending at start
    // (start -1: the whole list from the top). On success selects it and
    // returns its index; on failure returns -1 and keeps the old selection.
    int SelectPrefix(std::string_view text, int start = -1);
    // True when an entry equals text without regard to case. Selection unchanged.
    bool ContainsNoCase(std::string_view text) const;

    int GetSelIndex() const;
    // Selects the entry at index; -1 (or any index out of range) removes the selection.
    void SetSelIndex(int index);
    // With no selection returns -1 and leaves destination unchanged; otherwise
    // copies the selected entry cut to maximum characters and returns the count copied.
    int GetSelString(std::string& destination, int maximum) const;

private:
    struct Impl;
    // An empty list owns no Impl until its first change, and a moved-from
    // list is simply empty again.
    Impl& Data();
    const Impl& Data() const;
    std::unique_ptr<Impl> impl_;
};

}  // namespace lp
