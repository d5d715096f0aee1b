#include "shell/shell_commands.h"

#include "tables/command_ids.h"
#include "state/command_context.h"
#include "state/command_table.h"

namespace lp {

void RegisterShellCommands(CommandTable& commands, const CommandContext& c) {
    // The exit sequence runs as the window closes, whoever closes it.
    commands.Register(command::kExit, [&c] { c.window.CloseWindow(); });
}

}  // namespace lp
