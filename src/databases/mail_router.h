#pragma once
// What ROUTER ("Mail Router") does: it shows where the mail of newly opened
// packets would go (a database for each conference) and routes nothing yet;
// OK and Cancel both close it with every file as it was.

#include <string>
#include <vector>

#include "formats/string_list.h"

namespace lp {

class Ui;

// The five lines of the dialog's Help button.
const std::vector<std::string>& RouterHelpLines();

class MailRouter {
public:
    MailRouter(std::string programDirectory, Ui& ui) : programDirectory_(std::move(programDirectory)), ui_(ui) {}

    // Opening: the database names in 102, the first selected.
    void SetUp();
    void Help();

    const StringList& databases() const { return databases_; }

private:
    std::string programDirectory_;
    Ui& ui_;
    StringList databases_;
};

}  // namespace lp
