#pragma once
// What PACK ("Pack/Repair Database") does: the user picks a database, or all
// of them, and whether to repair it and sort it by a field. Cancel, and OK
// with neither box checked, close it with every file as it was; OK with
// Repair or Sort asks first and packs only after Yes.

#include <string>
#include <vector>

#include "formats/string_list.h"

namespace lp {

class LoadProgress;
class Ui;

// The five lines of the dialog's Help button.
const std::vector<std::string>& PackHelpLines();

// What the dialog shows when OK is pressed.
struct PackChoice {
    int database = -1;  // the entry of 101
    bool repair = false, sort = false, all = false;
    int sortField = 0;  // the entry of 277
};

class PackSetup {
public:
    PackSetup(std::string programDirectory, Ui& ui, LoadProgress& progress)
        : programDirectory_(std::move(programDirectory)), ui_(ui), progress_(progress) {}

    // Opening: the database names in 101 and the sort fields in 277, the
    // first of each selected; Repair Defects checked.
    void SetUp();
    void Help();
    // OK: with Repair or Sort checked, the question, and after Yes the pack
    // of the chosen database (or of every one) and a report of it.
    void Ok(const PackChoice& choice);

    // True once a database file was rewritten.
    bool packed() const { return packed_; }
    const StringList& databases() const { return databases_; }
    const StringList& sortFields() const { return sortFields_; }
    bool repair() const { return repair_; }

private:
    std::string programDirectory_;
    Ui& ui_;
    LoadProgress& progress_;
    bool packed_ = false;
    StringList databases_;
    StringList sortFields_;
    bool repair_ = false;
};

}  // namespace lp
