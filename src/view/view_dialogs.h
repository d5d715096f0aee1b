#pragma once
// The program's own dialogs that the view's commands run, as the commands
// see them: the main window gives them the Qt ones, a test its own.

#include <string>

namespace lp {

struct AppState;
struct Settings;
struct ViewColors;

class ViewDialogs {
public:
    virtual ~ViewDialogs() = default;
    // Menu command 707 "C&olors...": true when the user left with OK. However
    // it ended, colors now holds the colours in force, so the caller draws the
    // message on show again (when there is one) in either case.
    virtual bool RunColorsSetup(Settings& settings, ViewColors& colors) = 0;
    // Menu command 253 "&Bulletins...": the name (in WORK) of the bulletin
    // the user chose, empty when none was.
    virtual std::string RunBulletins(const AppState& state) = 0;
};

}  // namespace lp
