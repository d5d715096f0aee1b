#include "shell/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QListView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>

#include <ctime>

#include "intake/open_packet.h"
#include "platform/qt/qt_edit_box.h"
#include "platform/qt/string_list_model.h"
#include "resources/menu_table.h"
#include "shell/exit_sequence.h"
#include "shell/progress_window.h"
#include "shell/startup.h"

// The pictures are compiled into the library, which a static link would
// otherwise drop.
static void LoadPictures() { Q_INIT_RESOURCE(larkpost); }

namespace lp {

namespace {

const QColor kBackground(64, 128, 64);
// The items that carry a check mark.
constexpr int kCheckable[] = {401, 402, 403, 258, 259, 260};

QString Text(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

}  // namespace

MainWindow::MainWindow(MainWindowOptions options, QWidget* parent)
    : QMainWindow(parent),
      options_(std::move(options)),
      ui_(this),
      dialogs_(this, ui_),
      progress_(new ProgressWindow(this)),
      ports_{ui_, sound_, processes_, dialogs_, *this, *progress_} {
    LoadPictures();
    setObjectName("MainWindow");
    setWindowTitle("Larkpost");
    setWindowIcon(QIcon(":/icons/larkpost.svg"));

    client_ = new QWidget(this);
    client_->setObjectName("client");
    QPalette palette = client_->palette();
    palette.setColor(QPalette::Window, kBackground);
    client_->setPalette(palette);
    client_->setAutoFillBackground(true);
    setCentralWidget(client_);

    edit_ = std::make_unique<QtEditBox>(client_);
    edit_->widget()->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    scrollBar_ = new QScrollBar(Qt::Vertical, client_);
    scrollBar_->setObjectName("831");
    scrollBar_->setRange(0, 100);
    // The colour text view that scrolls with it joins with the reading view.
    scrollBar_->hide();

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
        tool->setIcon(QIcon(":/icons/" + Text(button.icon)));
        tool->setIconSize(button.id >= 580 ? QSize(14, 14) : QSize(26, 24));
        tool->setToolTip(Text(button.tooltip));
        tool->setFocusPolicy(Qt::NoFocus);
        int id = button.id;
        connect(tool, &QToolButton::clicked, this, [this, id] { RunButton(id); });
        buttons_[button.id] = tool;
    }
}

void MainWindow::BuildSelectors() {
    const std::pair<int, StringList*> lists[] = {
        {539, &state_.DatabaseSelector}, {532, &state_.ConferenceSelector}, {534, &state_.MessageSelector}};
    for (auto [id, list] : lists) {
        auto* combo = new QComboBox(client_);
        combo->setObjectName(QString::number(id));
        auto* model = new StringListModel(*list, combo);
        auto* view = new QListView(combo);
        // A packet of 100,000 messages: rows of one height are laid out
        // without measuring each.
        view->setUniformItemSizes(true);
        combo->setView(view);
        combo->setModel(model);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMaxVisibleItems(25);
        combo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        selectors_[id] = combo;
        selectorModels_[id] = model;
    }
}

void MainWindow::RegisterCommands() {
    commands_.Register(101, [this] {
        if (OpenQwk(state_, dialogs_, *this, ui_, sound_, processes_, *progress_)) RefreshSelectors();
    });
    commands_.Register(106, [this] { SaveRep(ui_); });
    commands_.Register(105, [this] { close(); });
    commands_.Register(250, [this] { PacketInfoDialog(state_, dialogs_, sound_); });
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
        button->setEnabled(id == 511 || (info && info->command != 0 && commands_.Has(info->command)));
    }
}

bool MainWindow::RunCommand(int id) { return commands_.Run(id); }

void MainWindow::RunButton(int id) {
    if (id == 511) {
        if (LeaveProgram(ui_, sound_)) close();
        return;
    }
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
        return;
    }
    show();
    clock_.start(1000);
    tickCount_ = 0;
    QRect screen = QGuiApplication::primaryScreen()->geometry();
    SetUpState(state_, options_.programDirectory, screen.width(), screen.height(), ui_);
    PlaceWindow();
    if (state_.settings.buttonBar == 2) SetButtonBar(2);
    setWindowTitle(kVersionTitle);
    UpdateCheckMarks();
    StartupPacket(state_, ports_);
    RefreshSelectors();
}

void MainWindow::UpdateCheckMarks() {
    const int modeItem[] = {403, 401, 402};  // Other, Personal, All
    for (int id : {401, 402, 403})
        if (QAction* a = action(id)) a->setChecked(id == modeItem[state_.viewMode % 3]);
    if (QAction* a = action(258)) a->setChecked(state_.settings.colorTextView == 1);
    if (QAction* a = action(259)) a->setChecked(state_.settings.colorTextView != 1);
    if (QAction* a = action(260)) a->setChecked(state_.slideShowOn);
}

void MainWindow::RefreshSelectors() {
    const std::pair<int, const StringList*> lists[] = {
        {539, &state_.DatabaseSelector}, {532, &state_.ConferenceSelector}, {534, &state_.MessageSelector}};
    for (auto [id, list] : lists) {
        QComboBox* combo = selectors_[id];
        QSignalBlocker quiet(combo);
        selectorModels_[id]->Refresh();
        combo->setCurrentIndex(list->GetSelIndex() >= 0 ? list->GetSelIndex() : (list->Count() ? 0 : -1));
    }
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
    for (const auto& [id, rect] : LayoutFor(w, h, barShown)) {
        QWidget* widget = nullptr;
        if (id == 601) widget = edit_->widget();
        else if (id == 831) widget = scrollBar_;
        else if (auto b = buttons_.find(id); b != buttons_.end()) widget = b->second;
        else if (auto c = selectors_.find(id); c != selectors_.end()) widget = c->second;
        if (!widget) continue;
        // A drop-down's height is its list's; closed it is one line high.
        int height = selectors_.count(id) ? 24 : rect.height;
        widget->setGeometry(rect.x, rect.y, rect.width, height);
    }
}

void MainWindow::SetButtonBar(int position) {
    bool shown = position != 2;
    for (auto& [id, button] : buttons_)
        if (id != 501 && id != 502) button->setVisible(shown);
    int w = layout_.width(), h = layout_.height();
    edit_->widget()->setGeometry(0, kHeaderHeight, shown ? w - kButtonBarWidth : w, h - 82);
    scrollBar_->setGeometry(shown ? w - 80 : w - 16, kHeaderHeight, 16, h - 83);
}

void MainWindow::OnTimer() {
    ++tickCount_;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    if (auto title = TitleForTick(tickCount_, titleMode_, local)) setWindowTitle(QString::fromStdString(*title));
    SlideShowTick();
}

// The slideshow moves on here once navigation can show a message; until
// then ToggleSlideShow does not exist and slideShowOn stays off.
void MainWindow::SlideShowTick() {}

void MainWindow::AppendNotice(const std::string& text) { edit_->Append(text); }

// Mode changes made by operations other than the Messages menu leave its
// check marks as they were.
void MainWindow::RefreshView() { client_->update(); }

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!exited_) {
        exited_ = true;
        clock_.stop();
        QPoint at = pos();
        ExitSequence(state_, ports_, {at.x(), at.y(), client_->width(), client_->height()});
    }
    event->accept();
}

}  // namespace lp
