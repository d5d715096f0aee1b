#pragma once
// What the commands of the main window work with, handed to each
// subsystem's registrar (RegisterIntakeCommands, RegisterViewCommands,
// RegisterComposeCommands): the state, the ports, the views of the window
// and the few steps only the window itself can take. A registrar uses the
// members of its own layer and those below it; the types are only named
// here, each is declared in its own folder.

#include <vector>

namespace lp {

struct AppState;
class ComposeDialogs;
class ComposeView;
class DatabaseDialogs;
class EditBox;
class LineMarks;
class LoadProgress;
class PacketDialogs;
class PacketView;
class Printer;
class Processes;
struct Reading;
class Sound;
class Sounds;
struct TaglineState;
class ToolsDialogs;
class Ui;
class ViewDialogs;

// The steps a command ends with that only the window can take.
class WindowSteps {
public:
    virtual ~WindowSteps() = default;
    // The drop-downs show their lists again after a load.
    virtual void RefreshSelectors() = 0;
    // The exit sequence, as closing the window runs it.
    virtual void CloseWindow() = 0;
    // After a message went out: the colour-text view from its top line.
    virtual void ShowSentMessage() = 0;
    // For the layers below the view: the message at currentPosition of the
    // current mode, with the selectors following it, and the menu ticks of
    // the view mode.
    virtual void ShowMessage() = 0;
    virtual void CheckViewModeMenu() = 0;
    // A folder opened in the database manager: ResetIndexes and the loader's
    // scan of sourceFileName, without the personal and to-ALL lists.
    virtual void ScanSource() = 0;
    // DatabaseSelector to the current source, or to no entry.
    virtual void SelectCurrentSource() = 0;
    // The message at currentPosition, or none on show when none is loaded.
    virtual void ShowSourceMessage() = 0;
    // The buttons shown (1) or hidden but Next and Previous (2), as
    // settings.buttonBar now says, the edit box and scroll bar following.
    virtual void SetButtonBar(int position) = 0;
    // What the window title shows at its ticks (0 clock, 1 version, 2 both
    // in turn); not kept in lp.cfg.
    virtual void SetTitleMode(int mode) = 0;
    virtual int TitleMode() const = 0;
};

struct CommandContext {
    AppState& state;
    Ui& ui;
    Sound& sound;
    Processes& processes;
    LoadProgress& progress;
    EditBox& edit;
    // intake
    PacketDialogs& packetDialogs;
    PacketView& packetView;
    // databases
    DatabaseDialogs& databaseDialogs;
    // view
    Reading& reading;
    LineMarks& marks;
    ViewDialogs& viewDialogs;
    // compose
    ComposeView& composeView;
    ComposeDialogs& composeDialogs;
    TaglineState& tags;
    // tools
    ToolsDialogs& toolsDialogs;
    // The sound table behind sound, for its dialog.
    Sounds& sounds;
    WindowSteps& window;
    // The print job of Print Buffer.
    Printer& printer;
};

}  // namespace lp
