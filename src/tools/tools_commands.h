#pragma once
// The commands of the tools: the character picker and the phone list.

namespace lp {

class CommandTable;
struct CommandContext;

void RegisterToolsCommands(CommandTable& commands, const CommandContext& context);

}  // namespace lp
