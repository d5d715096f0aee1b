#pragma once
// What BULLETINS ("View Bulletin") does: it lists the bulletin files of the
// packet (blt-N.M in WORK: bulletin M of conference N) by conference name and
// bulletin, sorted, and gives back the file of the entry the user chose.

#include <string>
#include <string_view>
#include <vector>

#include "formats/string_list.h"

namespace lp {

struct AppState;
class Ui;

// The five lines of the dialog's Help button.
const std::vector<std::string>& BulletinHelpLines();

// The list entry of a bulletin file: the conference's name and number (its
// number alone when the packet does not list it), " - Bulletin ", and the
// part of the name after the "." behind the number (empty when none).
std::string BulletinEntry(std::string_view fileName, const AppState& state);

class BulletinList {
public:
    BulletinList(const AppState& state, Ui& ui) : state_(state), ui_(ui) {}

    // Opening: every blt-*.* file of WORK, in sorted place, the first selected.
    void SetUp();
    // Once the dialog shows: an empty list says so.
    void Shown();
    // The user picked entry index of list 100.
    void Select(int index) { entries_.SetSelIndex(index); }
    // OK (or a double click): the file of the selected entry, empty for none.
    std::string Chosen() const;
    void Help();

    const StringList& entries() const { return entries_; }

private:
    const AppState& state_;
    Ui& ui_;
    StringList entries_;
    std::vector<std::string> files_;  // the file of each entry, in step with entries_
};

}  // namespace lp
