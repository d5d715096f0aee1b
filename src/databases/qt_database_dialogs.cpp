#include "databases/qt_database_dialogs.h"

#include "databases/conference_selection_dialog.h"
#include "databases/database_manager_dialog.h"
#include "databases/mail_router_dialog.h"
#include "databases/pack_dialog.h"
#include "databases/search_query_dialog.h"
#include "databases/search_results_dialog.h"

namespace lp {

bool QtDatabaseDialogs::RunDatabaseManager(AppState& state, const EditBox& edit, DatabaseReading& reading) {
    DatabaseManagerDialog dialog(state, edit, ui_, sound_, reading, parent_);
    dialog.exec();
    return dialog.databaseOpened();
}

bool QtDatabaseDialogs::RunSearchQuery(Settings& settings, const StringList& names, const StringList& subjects) {
    bool accepted = false;
    {
        SearchQueryDialog dialog(settings, names, subjects, ui_, parent_);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    // The results open next; the window behind them shows itself whole first.
    if (accepted && parent_) parent_->repaint();
    return accepted;
}

std::optional<int32_t> QtDatabaseDialogs::RunSearchResults(const AppState& state) {
    SearchResultsDialog dialog(state, ui_, parent_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.chosen();
}

void QtDatabaseDialogs::RunMailRouter(const std::string& programDirectory) {
    MailRouterDialog dialog(programDirectory, ui_, parent_);
    dialog.exec();
}

bool QtDatabaseDialogs::RunPack(const std::string& programDirectory, LoadProgress& progress) {
    PackDialog dialog(programDirectory, ui_, progress, parent_);
    dialog.exec();
    return dialog.packed();
}

void QtDatabaseDialogs::RunConferenceSelection(const AppState& state) {
    ConferenceSelectionDialog dialog(state, ui_, parent_);
    dialog.exec();
}

}  // namespace lp
