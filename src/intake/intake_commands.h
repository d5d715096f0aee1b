#pragma once
// The commands of opening packets: File "Open QWK..." and "Save REP...",
// View "Packet Info...".

namespace lp {

class CommandTable;
struct CommandContext;

void RegisterIntakeCommands(CommandTable& commands, const CommandContext& context);

}  // namespace lp
