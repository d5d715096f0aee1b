#pragma once
// The dialogs of the message folders and the search, as the commands see
// them: the main window gives them the Qt ones, a test its own.

#include <cstdint>
#include <optional>
#include <string>

namespace lp {

struct AppState;
struct Settings;
class StringList;
class DatabaseReading;
class EditBox;
class LoadProgress;

class DatabaseDialogs {
public:
    virtual ~DatabaseDialogs() = default;
    // Each body stands for the user cancelling at once (nothing chosen,
    // nothing changed), so a test's fake overrides only what it scripts; see
    // view/view_dialogs.h.
    // Database "Manager..." (601, F5, button 512): the dialog DATABASE; true
    // when a folder was opened in it.
    virtual bool RunDatabaseManager(AppState& /*state*/, const EditBox& /*edit*/, DatabaseReading& /*reading*/) {
        return false;
    }
    // Messages "Search Query..." (404, button 513): true on OK, with the
    // query's texts and switches stored in settings; names and subjects fill
    // the drop-downs. After OK the window behind is drawn again at once.
    virtual bool RunSearchQuery(Settings& /*settings*/, const StringList& /*names*/, const StringList& /*subjects*/) {
        return false;
    }
    // "R&esults..." (405, button 510): the stored query over the
    // MessageSelector of state; the MessageSelector index of the chosen
    // result, nothing on Cancel or with no result.
    virtual std::optional<int32_t> RunSearchResults(const AppState& /*state*/) { return std::nullopt; }
    // Conferences "&Route..." (505): ROUTER over the databases of
    // programDirectory; it routes and changes nothing.
    virtual void RunMailRouter(const std::string& /*programDirectory*/) {}
    // Conferences "&Select..." (501): NETWORKS over the packet's conferences;
    // the moves and groups last while it is open.
    virtual void RunConferenceSelection(const AppState& /*state*/) {}
    // Database "&Pack..." (605): PACK over the databases of programDirectory;
    // true when a database file was rewritten in it.
    virtual bool RunPack(const std::string& /*programDirectory*/, LoadProgress& /*progress*/) { return false; }
};

}  // namespace lp
