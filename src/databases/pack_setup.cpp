#include "databases/pack_setup.h"

#include "formats/database_names.h"
#include "platform/ui.h"

namespace lp {

const std::vector<std::string>& PackHelpLines() {
    static const std::vector<std::string> lines = {
        "This dialog lets you fix errors that may occur in databases.",
        "To fix a database, click the Repair check box, and click OK.",
        "To sort a database by a certain field, click the Sort check box,",
        "And select the field to sort by from the drop-down list box.",
        "Not online yet. :<",
    };
    return lines;
}

void PackSetup::SetUp() {
    LoadDatabaseNames(programDirectory_, databases_, ui_);
    databases_.SetSelIndex(0);
    sortFields_.Clear();
    // The list sorts them: Date, From, Number, Subject, To.
    for (const char* field : {"Date", "Subject", "From", "To", "Number"}) sortFields_.Add(field);
    sortFields_.SetSelIndex(0);
    repair_ = true;
}

void PackSetup::Help() { ui_.ShowHelpLines(PackHelpLines()); }

}  // namespace lp
