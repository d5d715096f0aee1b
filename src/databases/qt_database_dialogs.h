#pragma once
// The folder and search dialogs on Qt, modal over the main window.

#include <QPointer>
#include <QWidget>

#include "databases/database_dialogs.h"

namespace lp {

class Sound;
class Ui;

class QtDatabaseDialogs : public DatabaseDialogs {
public:
    QtDatabaseDialogs(QWidget* parent, Ui& ui, Sound& sound) : parent_(parent), ui_(ui), sound_(sound) {}

    bool RunDatabaseManager(AppState& state, const EditBox& edit, DatabaseReading& reading) override;
    bool RunSearchQuery(Settings& settings, const StringList& names, const StringList& subjects) override;
    std::optional<int32_t> RunSearchResults(const AppState& state) override;
    void RunMailRouter(const std::string& programDirectory) override;
    bool RunPack(const std::string& programDirectory, LoadProgress& progress) override;
    void RunConferenceSelection(const AppState& state) override;

private:
    QPointer<QWidget> parent_;
    Ui& ui_;
    Sound& sound_;
};

}  // namespace lp
