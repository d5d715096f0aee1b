#include "shell/shell_commands.h"

#include "compose/compose_commands.h"
#include "databases/database_commands.h"
#include "intake/intake_commands.h"
#include "tables/command_ids.h"
#include "state/command_context.h"
#include "state/command_table.h"
#include "tools/tools_commands.h"
#include "view/view_commands.h"

namespace lp {

void RegisterShellCommands(CommandTable& commands, const CommandContext& c) {
    // The exit sequence runs as the window closes, whoever closes it.
    commands.Register(command::kExit, [&c] { c.window.CloseWindow(); });
}

void RegisterProgramCommands(CommandTable& commands, const CommandContext& context) {
    RegisterIntakeCommands(commands, context);
    RegisterDatabaseCommands(commands, context);
    RegisterViewCommands(commands, context);
    RegisterComposeCommands(commands, context);
    RegisterToolsCommands(commands, context);
    RegisterShellCommands(commands, context);
}

}  // namespace lp
