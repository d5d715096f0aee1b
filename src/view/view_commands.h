#pragma once
// The commands of reading: the three view modes, first, next, previous and
// last, the list boxes of the drop-downs, the slideshow, the choice of the
// colour-text view or the edit box, and the colours of the colour-text view.

namespace lp {

class CommandTable;
struct CommandContext;

void RegisterViewCommands(CommandTable& commands, const CommandContext& context);

}  // namespace lp
