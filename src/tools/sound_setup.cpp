#include "tools/sound_setup.h"

#include <optional>

#include "platform/ui.h"
#include "tables/sound_events.h"
#include "tools/sounds.h"

namespace lp {

const std::vector<std::string>& SoundHelpLines() {
    static const std::vector<std::string> lines = {
        "This dialog lets you have a little fun by associating .wav sound files",
        "with any of the dialogs and message events in Larkpost.",
        "You can selectively turn individual sounds on and off with the checkbox.",
        "Use the little silver button to browse, and Retry to hear it.",
        "This feature is now working in version 1.15 and later!",
    };
    return lines;
}

void SoundSetup::SetUp() { Show(0); }

void SoundSetup::Pick(int event) {
    if (event < 0 || event >= sound::kEventCount) return;
    Store();
    Show(event);
}

void SoundSetup::Ok() {
    Store();
    sounds_.SaveSounds();
}

void SoundSetup::Browse() {
    std::optional<std::string> chosen = ui_.OpenFileName("*.wav", sounds_.programDirectory());
    if (!chosen) return;
    // Cut, the path would name another file, or none.
    if (chosen->size() > kMaxSoundPath)
        return void(ui_.MessageBox("\r\nThe path of that file is longer than 249 characters.\r\n"
                                   "Move the file to a shorter path and choose it again.",
                                   kCaption, kBoxOk));
    path_ = *chosen;
}

void SoundSetup::Tryout() { sounds_.Play(current_); }

void SoundSetup::Defaults() {
    if (ui_.MessageBox("Reset all sound paths/names to defaults?", kCaption, kBoxYesNo) != kAnswerYes) return;
    sounds_.DefaultSounds();
}

void SoundSetup::Help() { ui_.ShowHelpLines(SoundHelpLines()); }

void SoundSetup::Store() { sounds_.StoreEvent(current_, path_, enabled_); }

void SoundSetup::Show(int event) {
    current_ = event;
    path_ = sounds_.Path(event);
    enabled_ = sounds_.Enabled(event);
}

}  // namespace lp
