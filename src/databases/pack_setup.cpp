#include "databases/pack_setup.h"

#include <optional>

#include "databases/database_rewrite.h"
#include "databases/pack.h"
#include "formats/database_names.h"
#include "formats/text.h"
#include "platform/dos_pattern.h"
#include "platform/ui.h"

namespace lp {

const std::vector<std::string>& PackHelpLines() {
    static const std::vector<std::string> lines = {
        "This dialog lets you fix errors that may occur in databases.",
        "To fix a database, click the Repair check box, and click OK.",
        "To sort a database by a certain field, click the Sort check box,",
        "And select the field to sort by from the drop-down list box.",
        "You are asked first, and the old file is kept as a .bak copy.",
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

void PackSetup::Ok(const PackChoice& choice) {
    if (!choice.repair && !choice.sort) return;
    // The files of the chosen names, as they are on disk.
    std::vector<std::string> files;
    for (int i = 0; i < databases_.Count(); ++i) {
        if (!choice.all && i != choice.database) continue;
        const std::string name(TrailingBlanksTrimmed(databases_.At(i)));
        if (std::optional<std::string> file = FindFileNoCase(programDirectory_, DatabaseFileName(name)))
            files.push_back(*file);
    }
    if (files.empty()) return void(ui_.MessageBox("\r\nNo database to pack!", kCaption, kBoxInformation));

    const std::string field(choice.sort ? sortFields_.At(choice.sortField) : "");
    const PackOrder order = choice.sort ? PackOrderOf(field) : PackOrder::kKeep;
    const std::string what = choice.repair && choice.sort ? "Repair and sort " : choice.repair ? "Repair " : "Sort ";
    const std::string which = files.size() == 1 ? files[0] : "all " + std::to_string(files.size()) + " databases";
    const std::string by = choice.sort ? " by " + field : "";
    const std::string kept = files.size() == 1 ? "The old file is kept as " + BackupName(files[0], files[0]) + "."
                                               : "Each old file is kept as its .bak copy.";
    if (ui_.MessageBox("\r\n" + what + which + by + " now?\r\n" + kept, kCaption,
                       kBoxYesNoQuestion | kBoxSecondDefault) != kAnswerYes)
        return;

    std::string report;
    for (const std::string& file : files) {
        const PackOutcome outcome = PackDatabase(programDirectory_, file, order, progress_);
        if (!outcome.ok) {
            report += "\r\n" + file + " is as it was: " + outcome.error;
            continue;
        }
        packed_ = true;
        report += "\r\n" + file + ": " + std::to_string(outcome.kept) + " messages kept, " +
                  std::to_string(outcome.dropped) + " damaged blocks dropped.";
    }
    ui_.MessageBox(report, kCaption, kBoxInformation);
}

}  // namespace lp
