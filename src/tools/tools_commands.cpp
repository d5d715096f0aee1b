#include "tools/tools_commands.h"

#include "platform/sound.h"
#include "tables/command_ids.h"
#include "tables/sound_events.h"
#include "state/app_state.h"
#include "state/command_context.h"
#include "state/command_table.h"
#include "tools/tools_dialogs.h"

namespace lp {

void RegisterToolsCommands(CommandTable& commands, const CommandContext& c) {
    commands.Register(command::kCharacterPicker, [&c] { c.toolsDialogs.RunCharacterPicker(c.edit); });
    // Button 507 runs this command through the button table.
    commands.Register(command::kPhoneList, [&c] { c.toolsDialogs.RunPhoneList(c.state.programDirectory, c.edit); });
    commands.Register(command::kSounds, [&c] {
        c.sound.Play(sound::kSounds);
        c.toolsDialogs.RunSounds(c.sounds);
    });
    commands.Register(command::kPaths, [&c] {
        c.sound.Play(sound::kPaths);
        c.toolsDialogs.RunPathsSetup(c.state.paths(), c.state.programDirectory);
    });
    // F8 runs this command through the accelerator table.
    commands.Register(command::kSystem, [&c] {
        c.sound.Play(sound::kSystem);
        c.toolsDialogs.RunSystemSetup(c.state.settings, c.window);
    });
}

}  // namespace lp
