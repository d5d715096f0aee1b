#pragma once
// What PACK ("Pack/Repair Database") does: the user picks a database, or all
// of them, and whether to repair it and sort it by a field. OK and Cancel
// close it; nothing is packed, and every file stays as it was.

#include <string>
#include <vector>

#include "formats/string_list.h"

namespace lp {

class Ui;

// The five lines of the dialog's Help button.
const std::vector<std::string>& PackHelpLines();

class PackSetup {
public:
    PackSetup(std::string programDirectory, Ui& ui) : programDirectory_(std::move(programDirectory)), ui_(ui) {}

    // Opening: the database names in 101 and the sort fields in 277, the
    // first of each selected; Repair Defects checked.
    void SetUp();
    void Help();

    const StringList& databases() const { return databases_; }
    const StringList& sortFields() const { return sortFields_; }
    bool repair() const { return repair_; }

private:
    std::string programDirectory_;
    Ui& ui_;
    StringList databases_;
    StringList sortFields_;
    bool repair_ = false;
};

}  // namespace lp
