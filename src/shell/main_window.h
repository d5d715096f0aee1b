#pragma once
// The program's one top-level window: it assembles the children (header
// panel, message view, button bar, selectors), the menu and accelerators,
// and routes every command through the command table. What a command does
// lives with its subsystem.

#include <QMainWindow>
#include <QTimer>

#include <array>
#include <map>
#include <memory>
#include <string>

#include "compose/reply.h"
#include "compose/qt_compose_dialogs.h"
#include "compose/taglines.h"
#include "compose/typing_rules.h"
#include "intake/qt_packet_dialogs.h"
#include "qt/qt_printer.h"
#include "qt/qt_processes.h"
#include "qt/qt_ui.h"
#include "qt/qt_wave_player.h"
#include "state/app_state.h"
#include "state/command_context.h"
#include "state/command_table.h"
#include "view/layout.h"
#include "shell/shell_ports.h"
#include "shell/title_clock.h"
#include "view/body_scroll.h"
#include "view/line_marks.h"
#include "view/navigation.h"
#include "view/qt_view_dialogs.h"
#include "view/text_files.h"
#include "tools/qt_tools_dialogs.h"
#include "tools/sounds.h"
#include "databases/qt_database_dialogs.h"

class QAbstractButton;
class QAction;
class QComboBox;
class QScrollBar;

namespace lp {

class BodyViewWidget;
class HeaderPanelWidget;
class ProgressWindow;
class QtEditBox;
class MessageListWindow;
class StringListModel;

struct MainWindowOptions {
    std::string programDirectory;  // where the program keeps its files
    bool firstInstance = true;     // false: another instance runs in that directory
    std::string packet = {};       // a packet named on the command line; empty: none
};

class MainWindow : public QMainWindow,
                   private ShellView,
                   private ReadingView,
                   private ComposeView,
                   private WindowSteps {
    Q_OBJECT
public:
    explicit MainWindow(MainWindowOptions options, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Runs once, after the window exists: the settings, then the start-up
    // packet logic. A second instance only says so and closes.
    void SetupMainWindow();

    // Runs command id as the menu, an accelerator or a button would; false
    // when it has no handler (yet).
    bool RunCommand(int id);

    AppState& state() { return state_; }
    // One tick of the one-second clock, as its timer gives it.
    void Tick();
    int tickCount() const { return tickCount_; }
    ProgressWindow& progressWindow() { return *progress_; }
    // A packet handed from outside after start-up (dropped on the window, or
    // handed over by a second instance): opened as one named on the command line.
    void OpenPacketFrom(const std::string& path);
    QtUi& ui() { return ui_; }
    QtPrinter& printer() { return printer_; }
    QAction* action(int id) const;
    QWidget* client() const { return client_; }
    QtEditBox& messageEdit() { return *edit_; }
    BodyViewWidget& bodyView() { return *body_; }
    QScrollBar& scrollBar() { return *scrollBar_; }
    const BodyScroll& bodyScroll() const { return scroll_; }
    // The Message List window, made when first asked for (View, Message
    // List, or search results to show in it).
    MessageListWindow& messageList();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A packet dropped on the window is opened as one named on the command line.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ShellView
    void AppendNotice(const std::string& text) override;
    void RefreshView() override;
    void ShowMessage() override;
    void ShowNoMessage() override;
    void ShowWelcome() override { lp::ShowWelcome(reading_); }
    void ShowGoodbye() override { lp::ShowGoodbye(reading_); }

    // ReadingView
    void ResetScroll() override;
    void PaintHeader() override;
    void RenderBody() override;
    void CheckViewModeMenu() override;
    void CheckSlideShowMenu() override;
    void FocusMessageSelector() override;
    void FocusMessageEdit() override;
    void OpenList(int selectorId) override;
    void OpenMessageListWindow() override;
    void ShowResultsInMessageList(std::vector<ListedResult> results) override;
    void SelectorsChanged() override;
    void CheckTaglineFile() override;
    void GrabTagline() override;

    // ComposeView (PaintHeader above serves both)
    void RaiseMessageEdit() override;
    void DeleteShown();
    void StealSelection();

    // WindowSteps (RefreshSelectors below, ShowMessage and CheckViewModeMenu above serve it too)
    void CloseWindow() override;
    void ShowSentMessage() override;
    void InvertWord(int line, int column, int length) override;
    void ScanSource() override;
    void SelectCurrentSource() override;
    void ShowSourceMessage() override;
    void SetTitleMode(int mode) override { titleMode_ = mode; }
    int TitleMode() const override { return titleMode_; }

    void ScrollAction(int action);
    void ToggleLineMark(int clientY);
    void PickFromSelector(int id, int index);
    int BodyRight() const;

    void BuildMenu();
    void BuildAccelerators();
    void BuildButtons();
    void BuildSelectors();
    void RegisterCommands();
    void EnableCommands();
    void LayoutControls();
    void SetButtonBar(int position) override;
    void UpdateCheckMarks();
    void RefreshSelectors() override;
    void SyncCombos();
    // Calls visit(id, list) for the three drop-downs by control id, each
    // with the list it shows.
    template <class Visit>
    void ForEachSelector(Visit visit);
    void PlaceWindow();
    void OnTimer();
    bool ClockHeld() const;
    void SlideShowTick();
    void RunButton(int id);

    MainWindowOptions options_;
    AppState state_;
    QtUi ui_;
    QtProcesses processes_;
    QtPrinter printer_;
    QtWavePlayer player_;
    Sounds sound_{player_};
    QtPacketDialogs dialogs_;
    QtViewDialogs viewDialogs_;
    ProgressWindow* progress_;
    ShellPorts ports_;
    CommandTable commands_;
    std::unique_ptr<CommandContext> context_;
    LayoutTracker layout_;

    QWidget* client_;
    HeaderPanelWidget* header_;
    BodyViewWidget* body_;
    std::unique_ptr<QtEditBox> edit_;
    Reading reading_;
    BodyScroll scroll_;
    LineMarks marks_;
    TypingRules typing_;
    TaglineState tags_;
    QtComposeDialogs composeDialogs_;
    QtToolsDialogs toolsDialogs_;
    QtDatabaseDialogs databaseDialogs_;
    // The lines of MessageEdit as the renderers read them: views into the
    // box's own text while it is unchanged, else into linesText_, a copy.
    std::string linesText_;
    const std::string* linesFrom_ = nullptr;  // the box's text lines_ views, if not linesText_
    std::vector<std::string_view> lines_;
    bool linesStale_ = true;  // MessageEdit changed since lines_ was read
    QScrollBar* scrollBar_;
    std::map<int, QAbstractButton*> buttons_;
    std::map<int, QComboBox*> selectors_;
    std::map<int, StringListModel*> selectorModels_;
    std::map<int, QAction*> actions_;
    MessageListWindow* messageList_ = nullptr;
    QTimer clock_;
    int tickCount_ = 0;
    int titleMode_ = kTitleAlternate;
    bool exited_ = false;
};

}  // namespace lp
