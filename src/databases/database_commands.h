#pragma once
// The commands of the message folders and the search: Database "Manager..."
// (F5, button 512), Messages "Search Query..." (button 513) and
// "Results..." (button 510).

namespace lp {

class CommandTable;
struct CommandContext;

void RegisterDatabaseCommands(CommandTable& commands, const CommandContext& context);

}  // namespace lp
