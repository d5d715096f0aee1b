#pragma once
// What NETWORKS ("Setup Conferences") does: the packet's conferences stand
// in two lists, Unselected and Selected, and the user moves them between
// the lists one at a time or by number ranges, beside a list of named groups.
// Everything lives in the dialog's own lists while it is open: OK and Cancel
// both close it, and nothing is saved or written.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/string_list.h"

namespace lp {

struct AppState;
class Ui;

// The five lines of the dialog's Help button.
const std::vector<std::string>& ConferenceSelectionHelpLines();

// The numbers a range text names ("100-200 350", blanks or commas between
// the parts) as low-high pairs; nothing and the part it could not read when
// a part is not a number or a range of numbers from 0 to 65,535.
struct ConferenceRanges {
    std::vector<std::pair<int, int>> ranges;
    std::string badPart;  // empty when the whole text was read
};
ConferenceRanges ParseConferenceRanges(std::string_view text);

class ConferenceSelection {
public:
    ConferenceSelection(const AppState& state, Ui& ui) : state_(state), ui_(ui) {}

    // Opening: the group "All", every conference of the packet unselected,
    // those with messages selected, the first of each list selected.
    void SetUp();
    // The user's picks in 101, 102 and 103.
    void SelectGroup(int index) { groups_.SetSelIndex(index); }
    void SelectUnselected(int index) { unselected_.SetSelIndex(index); }
    void SelectSelected(int index) { selected_.SetSelIndex(index); }
    // Buttons 610, 611, 612.
    void NewGroup();
    void RenameGroup();
    void DeleteGroup();
    // Buttons 614 ">" and 615 "<".
    void Select() { Move(unselected_, selected_); }
    void Deselect() { Move(selected_, unselected_); }
    // Button 613: every unselected conference whose number lies in the
    // ranges the user types moves to Selected.
    void Range();
    void Help();

    const StringList& groups() const { return groups_; }
    const StringList& unselected() const { return unselected_; }
    const StringList& selected() const { return selected_; }
    const std::string& rangeField() const { return rangeField_; }

private:
    void Move(StringList& from, StringList& to);

    const AppState& state_;
    Ui& ui_;
    StringList groups_, unselected_, selected_;
    std::string rangeField_;
};

}  // namespace lp
