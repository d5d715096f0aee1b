#include "databases/database_commands.h"

#include "databases/database_dialogs.h"
#include "databases/database_manager.h"
#include "platform/sound.h"
#include "platform/ui.h"
#include "databases/search.h"
#include "tables/command_ids.h"
#include "tables/sound_events.h"
#include "state/app_state.h"
#include "state/command_context.h"
#include "state/command_table.h"

namespace lp {

namespace {


// The manager opens folders through the window's reading side.
class WindowReading final : public DatabaseReading {
public:
    explicit WindowReading(WindowSteps& window) : window_(window) {}
    void ScanSource() override { window_.ScanSource(); }
    void SelectCurrentSource() override { window_.SelectCurrentSource(); }

private:
    WindowSteps& window_;
};

void ManageDatabases(const CommandContext& c) {
    c.sound.Play(sound::kDbManager);
    WindowReading reading(c.window);
    bool opened = c.databaseDialogs.RunDatabaseManager(c.state, c.edit, reading);
    if (opened) c.window.SelectCurrentSource();
    // New, Rename and Delete change DatabaseSelector whether or not a folder
    // was opened.
    c.window.RefreshSelectors();
    if (!opened) return;
    c.window.ShowSourceMessage();
    if (c.state.totalCount == 0) c.ui.MessageBox("\r\nNo messages to show!", kCaption, kBoxInformation);
}

void OpenResults(const CommandContext& c) {
    c.sound.Play(sound::kDbResults);
    std::optional<int32_t> chosen = c.databaseDialogs.RunSearchResults(c.state);
    if (!chosen) return;
    bool show = TakeSearchResult(c.state, *chosen);
    c.window.CheckViewModeMenu();
    if (show) c.window.ShowMessage();
}

void OpenSearch(const CommandContext& c) {
    c.sound.Play(sound::kDbQuery);
    if (c.databaseDialogs.RunSearchQuery(c.state.settings, c.state.NameList, c.state.SubjectList)) OpenResults(c);
}

}  // namespace

void RegisterDatabaseCommands(CommandTable& commands, const CommandContext& c) {
    commands.Register(command::kDatabaseManager, [&c] { ManageDatabases(c); });
    commands.Register(command::kSearchQuery, [&c] { OpenSearch(c); });
    commands.Register(command::kSearchResults, [&c] { OpenResults(c); });
    commands.Register(command::kSelectConference, [&c] {
        c.sound.Play(sound::kSelectConferences);
        c.databaseDialogs.RunConferenceSelection(c.state);
    });
    commands.Register(command::kRoute, [&c] {
        c.sound.Play(sound::kRoute);
        c.databaseDialogs.RunMailRouter(c.state.programDirectory);
    });
    commands.Register(command::kPack, [&c] {
        c.sound.Play(sound::kPack);
        // A database on show that was rewritten has its messages elsewhere now.
        if (c.databaseDialogs.RunPack(c.state.programDirectory, c.progress) &&
            c.state.settings.messageSource == MessageSource::kDatabase) {
            c.window.ScanSource();
            c.window.ShowSourceMessage();
        }
    });
}

}  // namespace lp
