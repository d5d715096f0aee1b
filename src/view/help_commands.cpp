#include "view/help_commands.h"

#include "platform/sound.h"
#include "platform/ui.h"
#include "tables/command_ids.h"
#include "tables/sound_events.h"
#include "state/command_context.h"
#include "state/command_table.h"
#include "view/view_dialogs.h"

namespace lp {

const std::vector<std::string>& HelpTips() {
    static const std::vector<std::string> tips = {
        "Windows help is not yet available, but will be soon.",
        "Quick new user tip: To quote and reply to a message you see,",
        "click the blue header to go to edit mode. Drag text to be",
        "quoted with mouse. Click on Reply button. Add your new text.",
        "To send message to outbox, click on Send.",
    };
    return tips;
}

void HelpIndex(Ui& ui, Sound& sound) {
    sound.Play(sound::kWinHelp);
    ui.ShowHelpLines(HelpTips());
}

void About(ViewDialogs& dialogs, Sound& sound) {
    sound.Play(sound::kWinHelp);
    dialogs.RunAbout();
}

void WriteHelp(Ui& ui) {
    if (!ui.ShowManual()) ui.MessageBox("\r\nWrite failed", kCaption, kBoxStop);
}

void RegisterHelpCommands(CommandTable& commands, const CommandContext& c) {
    commands.Register(command::kHelpIndex, [&c] { HelpIndex(c.ui, c.sound); });
    commands.Register(command::kAbout, [&c] { About(c.viewDialogs, c.sound); });
    commands.Register(command::kWriteHelp, [&c] { WriteHelp(c.ui); });
}

}  // namespace lp
