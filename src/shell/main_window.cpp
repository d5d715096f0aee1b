#include "shell/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QListView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <QToolButton>

#include <ctime>

#include "compose/compose_commands.h"
#include "compose/send.h"
#include "compose/tagline_steal.h"
#include "databases/message_files.h"
#include "intake/pick_source.h"
#include "intake/loader.h"
#include "intake/intake_commands.h"
#include "intake/open_packet.h"
#include "qt/button_icon.h"
#include "qt/cp437_font.h"
#include "qt/qt_edit_box.h"
#include "qt/qt_paths.h"
#include "qt/string_list_model.h"
#include "tables/command_ids.h"
#include "tables/menu_table.h"
#include "tables/sound_events.h"
#include "shell/exit_sequence.h"
#include "shell/progress_window.h"
#include "shell/shell_commands.h"
#include "shell/startup.h"
#include "tools/tools_commands.h"
#include "databases/database_commands.h"
#include "view/body_split.h"
#include "view/body_view_widget.h"
#include "view/header_panel_widget.h"
#include "view/find_messages.h"
#include "view/message_list_window.h"
#include "view/renderers.h"
#include "view/view_commands.h"

// The pictures are compiled into the library, which a static link would
// otherwise drop.
static void LoadPictures() { Q_INIT_RESOURCE(larkpost); }

namespace lp {

namespace {

const QColor kBackground(64, 128, 64);
// The items that carry a check mark.
constexpr int kCheckable[] = {command::kPersonal,  command::kAll,     command::kOther,
                               command::kColorText, command::kEditBox, command::kSlideShow};

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

}  // namespace

MainWindow::MainWindow(MainWindowOptions options, QWidget* parent)
    : QMainWindow(parent),
      options_(std::move(options)),
      ui_(this),
      dialogs_(this, ui_),
      viewDialogs_(this, ui_, sound_),
      progress_(new ProgressWindow(this)),
      ports_{ui_, sound_, processes_, dialogs_, *this, *progress_},
      edit_(std::make_unique<QtEditBox>()),
      reading_{state_, *edit_, ui_, sound_, *this},
      composeDialogs_(this, ui_),
      toolsDialogs_(this, ui_, sound_),
      databaseDialogs_(this, ui_, sound_) {
    LoadPictures();
    setObjectName("MainWindow");
    setAcceptDrops(true);
    setWindowTitle("Larkpost");
    setWindowIcon(QIcon(":/icons/larkpost.svg"));

    client_ = new QWidget(this);
    client_->setObjectName("client");
    QPalette palette = client_->palette();
    palette.setColor(QPalette::Window, kBackground);
    client_->setPalette(palette);
    client_->setAutoFillBackground(true);
    setCentralWidget(client_);

    header_ = new HeaderPanelWidget(state_, [this](HeaderClick click) {
        if (click == HeaderClick::kShowEditBox) ShowBodyAs(reading_, BodyView::kEditBox);
        if (click == HeaderClick::kShowColorText) ShowBodyAs(reading_, BodyView::kColorText);
    }, client_);
    body_ = new BodyViewWidget(client_);
    body_->SetPressHandler([this](int y) { ToggleLineMark(y); });
    body_->hide();
    edit_->widget()->setParent(client_);
    edit_->widget()->setFont(Cp437Font());
    edit_->widget()->installEventFilter(this);
    edit_->SetChangeHandler([this] {
        linesStale_ = true;
        typing_.Apply(*edit_, state_.settings, state_.editBusy);
    });
    scrollBar_ = new QScrollBar(Qt::Vertical, client_);
    scrollBar_->setObjectName(QString::number(control::kScrollBar));
    scrollBar_->setRange(0, 1);
    scrollBar_->hide();
    connect(scrollBar_, &QScrollBar::actionTriggered, this, &MainWindow::ScrollAction);

    BuildButtons();
    BuildSelectors();
    RegisterCommands();
    BuildMenu();
    BuildAccelerators();
    EnableCommands();

    connect(&clock_, &QTimer::timeout, this, &MainWindow::OnTimer);
    SetWindowDefaults(state_.settings, QGuiApplication::primaryScreen()->geometry().width(),
                      QGuiApplication::primaryScreen()->geometry().height());
    PlaceWindow();
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildMenu() {
    QMenuBar* bar = menuBar();
    QMenuBar* right = nullptr;
    for (const Menu& menu : MainMenu()) {
        QMenuBar* target = bar;
        if (menu.rightEnd) {
            // Help stands apart at the right end of the bar.
            right = new QMenuBar(bar);
            target = right;
        }
        QMenu* drop = target->addMenu(Text(menu.title));
        for (const MenuItem& item : menu.items) {
            if (item.IsSeparator()) {
                drop->addSeparator();
                continue;
            }
            QAction* action = drop->addAction(Text(item.text));
            action->setObjectName(QString::number(item.id));
            int id = item.id;
            connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
            actions_[id] = action;
        }
    }
    for (int id : kCheckable)
        if (QAction* a = action(id)) a->setCheckable(true);
    if (right) bar->setCornerWidget(right, Qt::TopRightCorner);
}

void MainWindow::BuildAccelerators() {
    for (const Accelerator& accelerator : MainAccelerators()) {
        auto* shortcut = new QShortcut(QKeySequence(Text(accelerator.key)), this);
        shortcut->setObjectName(Text(accelerator.key));
        int id = accelerator.command;
        connect(shortcut, &QShortcut::activated, this, [this, id] {
            if (QAction* a = action(id); a && a->isEnabled()) RunCommand(id);
        });
    }
}

void MainWindow::BuildButtons() {
    for (const PictureButton& button : MainButtons()) {
        auto* tool = new QToolButton(client_);
        tool->setObjectName(QString::number(button.id));
        const QSize size = button.id >= control::kPersonalButton ? QSize(14, 14) : QSize(26, 24);
        tool->setIcon(ButtonIcon(":/icons/" + Text(button.icon), size));
        tool->setIconSize(size);
        tool->setToolTip(Text(button.tooltip));
        tool->setFocusPolicy(Qt::NoFocus);
        int id = button.id;
        connect(tool, &QToolButton::clicked, this, [this, id] { RunButton(id); });
        buttons_[button.id] = tool;
    }
}

template <class Visit>
void MainWindow::ForEachSelector(Visit visit) {
    visit(control::kDatabaseSelector, state_.DatabaseSelector);
    visit(control::kConferenceSelector, state_.ConferenceSelector);
    visit(control::kMessageSelector, state_.MessageSelector);
}

void MainWindow::BuildSelectors() {
    ForEachSelector([this](const int id, const auto& list) {
        auto* combo = new QComboBox(client_);
        combo->setObjectName(QString::number(id));
        auto* model = new StringListModel(list, combo);
        auto* view = new QListView(combo);
        // A packet of 100,000 messages: rows of one height are laid out
        // without measuring each.
        view->setUniformItemSizes(true);
        combo->setView(view);
        combo->setModel(model);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMaxVisibleItems(25);
        // The message lines are laid out in columns of 25 characters.
        combo->setFont(Cp437Font());
        selectors_[id] = combo;
        selectorModels_[id] = model;
        connect(combo, &QComboBox::activated, this, [this, id](int index) { PickFromSelector(id, index); });
    });
}

void MainWindow::PickFromSelector(int id, int index) {
    if (id == control::kConferenceSelector) {
        state_.ConferenceSelector.SetSelIndex(index);
        GoToConference(reading_);
    } else if (id == control::kMessageSelector) {
        state_.MessageSelector.SetSelIndex(index);
        GoToMessage(reading_);
    }
    if (id == control::kDatabaseSelector) {
        state_.DatabaseSelector.SetSelIndex(index);
        PickSource(state_, *edit_, ui_, sound_, *progress_, [this] { lp::ShowMessage(reading_); });
        RefreshSelectors();
        if (state_.totalCount == 0) RenderBody();
    }
    SyncCombos();
}

// Each subsystem registers its own commands; the window only hands them
// what they work with.
void MainWindow::RegisterCommands() {
    context_ = std::make_unique<CommandContext>(CommandContext{
        state_, ui_, sound_, processes_, *progress_, *edit_, dialogs_, *this, databaseDialogs_, reading_, marks_,
        viewDialogs_, *this, composeDialogs_, tags_, toolsDialogs_, sound_, *this, printer_});
    RegisterProgramCommands(commands_, *context_);
}

// Items and buttons of commands whose subsystem is not there yet stay
// disabled until it is.
void MainWindow::EnableCommands() {
    for (auto& [id, a] : actions_) {
        const MenuItem* item = FindMenuItem(id);
        a->setEnabled(item && !item->grayed && commands_.Has(id));
    }
    for (auto& [id, button] : buttons_) {
        const PictureButton* info = FindButton(id);
        button->setEnabled(id == control::kExitButton || id == control::kDeleteButton ||
                           id == control::kGrabTaglineButton ||
                           (info && info->command != 0 && commands_.Has(info->command)));
    }
}

bool MainWindow::RunCommand(int id) { return commands_.Run(id); }

void MainWindow::RunButton(int id) {
    if (id == control::kExitButton) {
        if (LeaveProgram(ui_, sound_)) close();
        return;
    }
    if (id == control::kDeleteButton) return DeleteShown();
    if (id == control::kGrabTaglineButton) return StealSelection();
    if (const PictureButton* button = FindButton(id); button && button->command) RunCommand(button->command);
}

QAction* MainWindow::action(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

void MainWindow::PlaceWindow() {
    const Settings& s = state_.settings;
    // The stored size is the client area plus the frame the window had then.
    int menuHeight = menuBar()->sizeHint().height();
    resize(std::max(200, s.windowWidth - 8), std::max(150, s.windowHeight - 46 + menuHeight));
    move(s.windowX, s.windowY);
}

void MainWindow::SetupMainWindow() {
    if (!options_.firstInstance) {
        ui_.MessageBox("\r\nLarkpost is already running!", kCaption, kBoxStop);
        exited_ = true;  // nothing to write: the other instance owns the files
        close();
        // A window that was never shown closing does not end the program;
        // this instance has nothing more to do.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return;
    }
    show();
    clock_.start(1000);
    tickCount_ = 0;
    QRect screen = QGuiApplication::primaryScreen()->geometry();
    sound_.LoadSounds(options_.programDirectory);
    SetUpState(state_, options_.programDirectory, screen.width(), screen.height(), ui_);
    state_.starterDictionary = ShippedDataPath("lp.spl");
    state_.viewColors = ViewColorsOf(state_.settings);
    PlaceWindow();
    if (state_.settings.buttonBar == 2) SetButtonBar(2);
    setWindowTitle(kVersionTitle);
    UpdateCheckMarks();
    StartupPacket(state_, ports_, options_.packet);
    RefreshSelectors();
}

void MainWindow::UpdateCheckMarks() {
    const int modeItem = state_.viewMode == ViewMode::kPersonal ? command::kPersonal
                         : state_.viewMode == ViewMode::kAll    ? command::kAll
                                                                : command::kOther;
    for (int id : {command::kPersonal, command::kAll, command::kOther})
        if (QAction* a = action(id)) a->setChecked(id == modeItem);
    if (QAction* a = action(command::kColorText)) a->setChecked(state_.settings.colorTextView == 1);
    if (QAction* a = action(command::kEditBox)) a->setChecked(state_.settings.colorTextView != 1);
    if (QAction* a = action(command::kSlideShow)) a->setChecked(state_.slideShowOn);
}

// The drop-downs show what their lists select, without notifying anyone.
// The database selector names the source being read, so without a
// selection it shows nothing; the others then keep what they show.
void MainWindow::SyncCombos() {
    ForEachSelector([this](const int id, const auto& list) {
        QSignalBlocker quiet(selectors_[id]);
        if (list.GetSelIndex() >= 0 || id == control::kDatabaseSelector) selectors_[id]->setCurrentIndex(list.GetSelIndex());
    });
}

// After a list was filled anew: the views reread it, and a conference or
// message list without a selection shows its first entry.
void MainWindow::RefreshSelectors() {
    ForEachSelector([this](const int id, const auto& list) {
        QSignalBlocker quiet(selectors_[id]);
        selectorModels_[id]->Refresh();
        if (list.GetSelIndex() < 0 && id != control::kDatabaseSelector) selectors_[id]->setCurrentIndex(list.Count() ? 0 : -1);
    });
    SyncCombos();
    if (messageList_) messageList_->Reload();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    LayoutControls();
}

void MainWindow::LayoutControls() {
    if (!layout_.NeedsLayout(isMinimized(), client_->width(), client_->height())) return;
    int w = layout_.width(), h = layout_.height();
    state_.settings.windowWidth = static_cast<int16_t>(w + 8);
    state_.settings.windowHeight = static_cast<int16_t>(h + 46);
    bool barShown = state_.settings.buttonBar != 2;
    header_->setGeometry(0, 0, w, kHeaderHeight);
    body_->setGeometry(0, kHeaderHeight, BodyRight(), std::max(0, h - 23 - kHeaderHeight));
    for (const auto& [id, rect] : LayoutFor(w, h, barShown)) {
        QWidget* widget = nullptr;
        if (id == control::kMessageEdit) widget = edit_->frame();
        else if (id == control::kScrollBar) widget = scrollBar_;
        else if (auto b = buttons_.find(id); b != buttons_.end()) widget = b->second;
        else if (auto c = selectors_.find(id); c != selectors_.end()) widget = c->second;
        if (!widget) continue;
        // A drop-down's height is its list's; closed it is one line high.
        int height = selectors_.count(id) ? 24 : rect.height;
        widget->setGeometry(rect.x, rect.y, rect.width, height);
    }
    // The rows follow the height: the view is drawn again for the new size.
    if (state_.totalCount > 0 && body_->isVisible()) {
        scroll_.pageRows = CodedViewRows(h);
        scroll_.viewRows = ColorTextRows(h);
        RenderBody();
    }
}

void MainWindow::SetButtonBar(int position) {
    bool shown = position != 2;
    for (auto& [id, button] : buttons_)
        if (id != control::kNextButton && id != control::kPreviousButton) button->setVisible(shown);
    int w = layout_.width(), h = layout_.height();
    edit_->frame()->setGeometry(0, kHeaderHeight, shown ? w - kButtonBarWidth : w, h - 82);
    scrollBar_->setGeometry(shown ? w - 80 : w - 16, kHeaderHeight, 16, h - 83);
    body_->setGeometry(0, kHeaderHeight, BodyRight(), std::max(0, h - 23 - kHeaderHeight));
}

// The body area ends left of the scroll bar.
int MainWindow::BodyRight() const {
    return state_.settings.buttonBar == 2 ? layout_.width() - 15 : layout_.width() - 79;
}

// The program waits in a load, an unpack, an outside program or a modal
// dialog; each lets timers through to keep the screen alive, and a tick
// then could show another message under it.
bool MainWindow::ClockHeld() const {
    return QApplication::activeModalWidget() != nullptr || progress_->running() || ui_.busy();
}

void MainWindow::Tick() { OnTimer(); }

void MainWindow::OnTimer() {
    if (ClockHeld()) return;
    ++tickCount_;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    if (auto title = TitleForTick(tickCount_, titleMode_, local)) setWindowTitle(QString::fromStdString(*title));
    SlideShowTick();
}

void MainWindow::SlideShowTick() { lp::SlideShowTick(reading_, tickCount_); }

void MainWindow::AppendNotice(const std::string& text) { edit_->Append(text); }

// Mode changes made by operations other than the Messages menu leave its
// check marks as they were.
void MainWindow::RefreshView() { client_->update(); }

void MainWindow::ShowMessage() { lp::ShowMessage(reading_); }
void MainWindow::ShowNoMessage() { lp::ShowNoMessage(reading_); }

void MainWindow::CheckTaglineFile() { lp::CheckTaglineFile(state_.programDirectory, ui_); }

void MainWindow::GrabTagline() { GrabTaglineFromMessage(state_, tags_, *edit_, composeDialogs_, ui_); }

void MainWindow::StealSelection() { StealSelectedTagline(state_, *edit_, composeDialogs_, ui_); }

void MainWindow::RaiseMessageEdit() {
    body_->hide();
    scrollBar_->hide();
    edit_->SetVisible(true);
    edit_->frame()->raise();
    UpdateCheckMarks();
}

void MainWindow::CloseWindow() { close(); }

void MainWindow::ScanSource() {
    progress_->Open();
    ResetIndexes(state_);
    ScanMessageFile(state_, ui_, sound_, *progress_);
    progress_->Close();
}

void MainWindow::SelectCurrentSource() { lp::SelectCurrentSource(state_); }

void MainWindow::ShowSourceMessage() {
    if (state_.totalCount > 0)
        lp::ShowMessage(reading_);
    else
        lp::ShowNoMessage(reading_);
}

// What went out is shown in the colour-text view from its top line.
void MainWindow::ShowSentMessage() {
    ResetScroll();
    UpdateCheckMarks();
    header_->update();
    RenderBody();
}

void MainWindow::DeleteShown() {
    DeleteShownMessage(state_, ui_, sound_, [this] {
        LoadMessages(state_, ui_, sound_, *progress_);
        RefreshSelectors();
        if (state_.totalCount > 0) lp::ShowMessage(reading_);
        else RenderBody();
    });
}

void MainWindow::ResetScroll() {
    int h = layout_.height();
    scroll_ = {0, edit_->LineCount(), CodedViewRows(h), ColorTextRows(h)};
    QSignalBlocker quiet(scrollBar_);
    scrollBar_->setRange(0, scroll_.RangeMaximum());
    scrollBar_->setPageStep(std::max(1, scroll_.pageRows));
    scrollBar_->setValue(0);
    marks_.Clear();
}

void MainWindow::PaintHeader() { header_->update(); }

void MainWindow::RenderBody() {
    // Scrolling draws again and again from the same text; it is read from
    // the box only after the box changed, and not at all while the box holds
    // the text as the program put it in: the lines are views into that.
    const bool utf8 = state_.charset == Charset::kUtf8;
    // A UTF-8 message is drawn from the box's characters, not its CP437 bytes.
    const std::string* unchanged = utf8 ? edit_->UnchangedTextUtf8() : edit_->UnchangedText();
    // The user's typing lets the box's own text go before the change handler
    // hears of it.
    if (linesFrom_ && unchanged != linesFrom_) linesStale_ = true;
    if (linesStale_) {
        linesFrom_ = unchanged;
        if (unchanged)
            std::string().swap(linesText_);
        else
            linesText_ = utf8 ? edit_->TextUtf8() : edit_->Text();
        lines_ = LineViewsOfText(unchanged ? *unchanged : linesText_);
        linesStale_ = false;
        // A quoted or composed text scrolls to its own end, not to that of
        // the message last shown.
        scroll_.lineCount = static_cast<int>(lines_.size());
        scroll_.topLine = std::clamp(scroll_.topLine, 0, std::max(0, scroll_.lineCount - 1));
        QSignalBlocker quiet(scrollBar_);
        scrollBar_->setRange(0, scroll_.RangeMaximum());
        scrollBar_->setValue(scroll_.topLine);
    }
    int h = layout_.height();
    RenderRequest request;
    request.lines = lines_;
    request.topLine = scroll_.topLine;
    request.columns = VisibleColumns(BodyRight());
    request.colors = state_.viewColors;
    request.toField = state_.header().to;
    request.utf8 = utf8;
    bool coded = state_.HasColorCodes();
    if (!coded && state_.settings.colorTextView != 1) {
        body_->hide();
        scrollBar_->hide();
        edit_->SetVisible(true);
        return;
    }
    if (coded) {
        request.rows = CodedViewRows(h);
        const auto render = state_.hasAtXCodes    ? RenderAtX
                            : state_.hasAnsiCodes ? RenderAnsi
                            : state_.hasCtrlACodes ? RenderCtrlA
                                                   : RenderPipe;
        body_->SetContent(render(request), kCodedViewFill, utf8);
    } else {
        edit_->SetVisible(false);
        request.rows = ColorTextRows(h);
        body_->SetContent(RenderColorText(request), state_.viewColors.background, utf8);
    }
    // The coded views scroll like the colour text, so a long one can be read
    // to its end.
    body_->show();
    body_->raise();
    scrollBar_->show();
    scrollBar_->raise();
}

// Only the plain colour text puts each character of a line in a cell of its
// own; in the coded views the word is not where its characters are.
void MainWindow::InvertWord(int line, int column, int length) {
    if (!body_->isVisible() || state_.HasColorCodes()) return;
    const int rows = ColorTextRows(layout_.height());
    if (line < scroll_.topLine || line >= scroll_.topLine + rows) {
        scroll_.topLine = std::clamp(line, 0, std::max(0, scroll_.lineCount - 1));
        scrollBar_->setValue(scroll_.topLine);
        RenderBody();
    }
    body_->InvertCells(line - scroll_.topLine, column, length);
}

void MainWindow::ScrollAction(int action) {
    bool moved = true;
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: moved = scroll_.LineDown(); break;
        case QAbstractSlider::SliderSingleStepSub: moved = scroll_.LineUp(); break;
        case QAbstractSlider::SliderPageStepAdd: moved = scroll_.PageDown(); break;
        case QAbstractSlider::SliderPageStepSub: moved = scroll_.PageUp(); break;
        case QAbstractSlider::SliderMove:
            // Dragging the thumb scrolls too, within the bar's range.
            scroll_.topLine = std::clamp(scrollBar_->sliderPosition(), 0, std::max(0, scroll_.lineCount - 1));
            break;
        default: return;
    }
    if (!moved) sound_.Play(sound::kUserError);
    scrollBar_->setSliderPosition(scroll_.topLine);
    if (moved) RenderBody();
}

void MainWindow::ToggleLineMark(int clientY) {
    int row = LineMarks::RowAt(clientY);
    if (marks_.Toggle(row, scroll_.topLine, ColorTextRows(layout_.height()), edit_->LineCount())) body_->InvertRow(row);
}

void MainWindow::CheckViewModeMenu() {
    UpdateCheckMarks();
    if (messageList_) messageList_->Follow();
}
void MainWindow::CheckSlideShowMenu() { UpdateCheckMarks(); }
void MainWindow::FocusMessageSelector() { selectors_[control::kMessageSelector]->setFocus(); }
void MainWindow::FocusMessageEdit() { edit_->Focus(); }
void MainWindow::SelectorsChanged() {
    SyncCombos();
    if (messageList_) messageList_->Follow();
}

MessageListWindow& MainWindow::messageList() {
    if (!messageList_) {
        messageList_ = new MessageListWindow(reading_, options_.programDirectory, this);
        messageList_->list().openResult = [this](const ListedResult& result) { OpenFoundResult(*context_, result); };
    }
    return *messageList_;
}

void MainWindow::OpenMessageListWindow() { messageList().Open(); }

void MainWindow::ShowResultsInMessageList(std::vector<ListedResult> results) {
    messageList().ShowResults(std::move(results));
}

void MainWindow::OpenList(int selectorId) {
    QComboBox* combo = selectors_[selectorId];
    combo->setFocus();
    combo->showPopup();
}

namespace {

// The first local file a drag carries; nothing for other drags.
std::optional<std::string> DroppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) return std::nullopt;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return url.toLocalFile().toStdString();
    return std::nullopt;
}

}  // namespace

// The edit box would take some of the window's keys for its own editing
// (Ctrl+K deletes to the end of the line); the accelerators come first.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // A file dragged over the edit box is a packet for the window, not text.
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (DroppedFile(drag->mimeData())) {
            drag->acceptProposedAction();
            return true;
        }
    }
    if (event->type() == QEvent::Drop && DroppedFile(static_cast<QDropEvent*>(event)->mimeData())) {
        dropEvent(static_cast<QDropEvent*>(event));
        return true;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        QKeySequence pressed(key->keyCombination());
        for (const Accelerator& accelerator : MainAccelerators())
            if (pressed == QKeySequence(Text(accelerator.key))) return true;
    }
    return QMainWindow::eventFilter(watched, event);
}


void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (DroppedFile(event->mimeData())) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const std::optional<std::string> path = DroppedFile(event->mimeData());
    if (!path) return;
    event->acceptProposedAction();
    OpenPacketFrom(*path);
}

void MainWindow::OpenPacketFrom(const std::string& path) {
    // Not while a dialog of ours is up: the packet waits its turn.
    if (QApplication::activeModalWidget() != nullptr) {
        QTimer::singleShot(200, this, [this, path] { OpenPacketFrom(path); });
        return;
    }
    raise();
    activateWindow();
    if (OpenHandedPacket(state_, path, *this, ui_, sound_, processes_, *progress_)) RefreshSelectors();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!exited_) {
        exited_ = true;
        clock_.stop();
        if (messageList_ && messageList_->isVisible()) messageList_->SavePlace();
        QPoint at = pos();
        ExitSequence(state_, ports_, {at.x(), at.y(), client_->width(), client_->height()});
    }
    event->accept();
}

}  // namespace lp
