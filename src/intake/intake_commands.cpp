#include "intake/intake_commands.h"

#include "intake/open_packet.h"
#include "tables/command_ids.h"
#include "state/command_context.h"
#include "state/command_table.h"

namespace lp {

void RegisterIntakeCommands(CommandTable& commands, const CommandContext& c) {
    commands.Register(command::kOpenQwk, [&c] {
        if (OpenQwk(c.state, c.packetDialogs, c.packetView, c.ui, c.sound, c.processes, c.progress))
            c.window.RefreshSelectors();
    });
    commands.Register(command::kSaveRep, [&c] { SaveRep(c.ui); });
    commands.Register(command::kPacketInfo, [&c] { PacketInfoDialog(c.state, c.packetDialogs, c.sound); });
}

}  // namespace lp
