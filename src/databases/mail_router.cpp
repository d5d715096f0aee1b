#include "databases/mail_router.h"

#include "formats/database_names.h"
#include "platform/ui.h"

namespace lp {

const std::vector<std::string>& RouterHelpLines() {
    static const std::vector<std::string> lines = {
        "This feature will let you route new incoming packets",
        "To the databases of your choice, according to conference.",
        "",
        "",
        "Not online yet.",
    };
    return lines;
}

void MailRouter::SetUp() {
    LoadDatabaseNames(programDirectory_, databases_, ui_);
    databases_.SetSelIndex(0);
}

void MailRouter::Help() { ui_.ShowHelpLines(RouterHelpLines()); }

}  // namespace lp
