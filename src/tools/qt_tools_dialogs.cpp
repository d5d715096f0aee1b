#include "tools/qt_tools_dialogs.h"

#include "tools/character_picker_dialog.h"
#include "tools/paths_setup_dialog.h"
#include "tools/phone_list_dialog.h"
#include "tools/sound_setup_dialog.h"
#include "tools/system_setup_dialog.h"

namespace lp {

void QtToolsDialogs::RunCharacterPicker(EditBox& edit) {
    CharacterPickerDialog dialog(edit, ui_, sound_, parent_);
    dialog.exec();
}

void QtToolsDialogs::RunPhoneList(const std::string& programDirectory, EditBox& edit) {
    PhoneListDialog dialog(programDirectory, edit, ui_, sound_, parent_);
    dialog.exec();
}

void QtToolsDialogs::RunSounds(Sounds& sounds) {
    SoundSetupDialog dialog(sounds, ui_, parent_);
    dialog.exec();
}

void QtToolsDialogs::RunPathsSetup(PathSet& paths, const std::string& programDirectory) {
    PathsSetupDialog dialog(paths, programDirectory, ui_, parent_);
    dialog.exec();
}

void QtToolsDialogs::RunSystemSetup(Settings& settings, WindowSteps& window) {
    SystemSetupDialog dialog(settings, window, ui_, parent_);
    dialog.exec();
}

}  // namespace lp
