#pragma once
// The tools' own dialogs, as the commands see them: the main window gives
// them the Qt ones, a test its own.

#include <string>

namespace lp {

class EditBox;
struct PathSet;
struct Settings;
class Sounds;
class WindowSteps;

class ToolsDialogs {
public:
    virtual ~ToolsDialogs() = default;
    // Each body stands for the user cancelling at once (nothing chosen,
    // nothing changed), so a test's fake overrides only what it scripts; see
    // view/view_dialogs.h.
    // Menu command 251 "C&haracter Picker...": however it ends, the picked
    // characters are in edit at its caret.
    virtual void RunCharacterPicker(EditBox& /*edit*/) {}
    // Menu command 256 "&Phone List..." and button 507: the notebook lp.phn
    // in programDirectory; Paste puts an entry into edit.
    virtual void RunPhoneList(const std::string& /*programDirectory*/, EditBox& /*edit*/) {}
    // Menu command 703 "S&ounds...", after its sound: the sound table, kept
    // in lp.snd when the user says OK.
    virtual void RunSounds(Sounds& /*sounds*/) {}
    // Menu command 701 "&Paths...", after its sound: the ten paths, in
    // memory until exit; Defaults resets them from programDirectory.
    virtual void RunPathsSetup(PathSet& /*paths*/, const std::string& /*programDirectory*/) {}
    // Menu command 702 "&System..." and F8, after its sound: the settings
    // it edits, and the window's button bar and title mode.
    virtual void RunSystemSetup(Settings& /*settings*/, WindowSteps& /*window*/) {}
};

}  // namespace lp
