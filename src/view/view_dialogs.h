#pragma once
// The program's own dialogs that the view's commands run, as the commands
// see them: the main window gives them the Qt ones, a test its own.

#include <optional>
#include <string>

#include "databases/find_in_messages.h"

namespace lp {

struct AppState;
struct MessageDetails;
struct MessageStatistics;
struct Settings;
struct ViewColors;

class ViewDialogs {
public:
    virtual ~ViewDialogs() = default;
    // Each method's body stands for the user cancelling at once: nothing
    // chosen, nothing changed. So a test's fake overrides only the dialogs it
    // scripts, and a new dialog adds one method here without touching any
    // fake. The Qt side overrides every one; the window's roads test
    // (tests/shell_qt/dialog_roads_test.cpp) opens each from its menu item.
    // Menu command 707 "C&olors...": true when the user left with OK. However
    // it ended, colors now holds the colours in force, so the caller draws the
    // message on show again (when there is one) in either case.
    virtual bool RunColorsSetup(Settings& /*settings*/, ViewColors& /*colors*/) { return false; }
    // Menu command 253 "&Bulletins...": the name (in WORK) of the bulletin
    // the user chose, empty when none was.
    virtual std::string RunBulletins(const AppState& /*state*/) { return {}; }
    // Menu command 902 "&About...": ABOUT, the program's name, version and
    // credits, until OK.
    virtual void RunAbout() {}
    // Menu command 104 "&Print Buffer..." (F4): PRINT "Print Message"; true
    // when the user left with OK. Its check boxes and Copies are not read.
    virtual bool RunPrint() { return false; }
    // Menu command 705 "T&wits...": TWITS "Setup Twits", with its sound;
    // true when the twit list or its switch changed (lp.twt is written as
    // they change), so the caller filters the lists again.
    virtual bool RunTwitSetup(AppState& /*state*/) { return false; }
    // Menu command 261 "Message &Details..." (Ctrl+D): DETAILS, the lines
    // of details read-only and selectable, until OK.
    virtual void RunMessageDetails(const MessageDetails& /*details*/) {}
    // Menu command 262 "Message S&tatistics...": STATS, the numbers of the
    // source on show, until OK.
    virtual void RunMessageStatistics(const MessageStatistics& /*statistics*/) {}
    // Menu command 419 "Fin&d in Messages..." (Ctrl+F): FIND, starting from
    // start; the query on OK.
    virtual std::optional<FindQuery> RunFindInMessages(const FindQuery& /*start*/) { return std::nullopt; }
    // The search of query over state, with a progress the user can cancel;
    // without a window it runs unseen.
    virtual FindOutcome RunFind(const AppState& state, const FindQuery& query) { return FindInMessages(state, query); }
};

}  // namespace lp
