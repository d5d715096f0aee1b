#pragma once
// The Help menu: the tips (901 "&Index", F1), the about box (902) and the
// manual (903 "&Write Help").

#include <string>
#include <vector>

namespace lp {

class CommandTable;
struct CommandContext;
class Sound;
class Ui;
class ViewDialogs;

// The five lines the tips show in the help box.
const std::vector<std::string>& HelpTips();

// 901: the Win Help sound, then the tips in the help box.
void HelpIndex(Ui& ui, Sound& sound);
// 902: the Win Help sound, then ABOUT.
void About(ViewDialogs& dialogs, Sound& sound);
// 903: the manual in the desktop's browser, or "Write failed".
void WriteHelp(Ui& ui);

void RegisterHelpCommands(CommandTable& commands, const CommandContext& context);

}  // namespace lp
