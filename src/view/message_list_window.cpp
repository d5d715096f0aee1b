#include "view/message_list_window.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <QVBoxLayout>

#include <utility>

#include "qt/qt_cp437.h"
#include "qt/window_caption.h"
#include "view/message_list_place.h"
#include "view/qt_message_list_model.h"

namespace lp {

namespace {

constexpr int kDefaultWidth = 860, kDefaultHeight = 420, kNarrowest = 480;
// The columns' first widths, in characters of the window's font.
constexpr int kColumnCharacters[kResultColumns] = {8, 9, 17, 18, 18, 36, 20, 50};

}  // namespace

MessageListWindow::MessageListWindow(Reading& reading, std::string programDirectory, QWidget* parent)
    : QWidget(parent, Qt::Window), list_(reading), programDirectory_(std::move(programDirectory)) {
    setObjectName("MSGLIST");
    SetCaption(this, "Message List");

    threads_ = new QCheckBox("&Threads", this);
    threads_->setObjectName("threads");
    summary_ = new QLabel(this);
    summary_->setObjectName("summary");
    messages_ = new QPushButton("&Messages", this);
    messages_->setObjectName("messages");
    messages_->setToolTip("The messages of the view mode in place of the search results");
    messages_->hide();

    view_ = new QTreeView(this);
    view_->setObjectName("list");
    model_ = new MessageListModel(list_, view_);
    view_->setModel(model_);
    // A row a message, each as high as the next: 100,000 rows are laid out
    // without measuring one.
    view_->setRootIsDecorated(false);
    view_->setItemsExpandable(false);
    view_->setUniformRowHeights(true);
    view_->setAllColumnsShowFocus(true);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setTextElideMode(Qt::ElideRight);
    view_->installEventFilter(this);
    QHeaderView* header = view_->header();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);  // file order until a head is clicked
    header->setStretchLastSection(true);
    const int character = fontMetrics().averageCharWidth();
    for (int column = 0; column < kResultColumns; ++column)
        header->resizeSection(column, kColumnCharacters[column] * character);

    auto* bar = new QHBoxLayout;
    bar->addWidget(threads_);
    bar->addWidget(summary_, 1);
    bar->addWidget(messages_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(view_, 1);

    const std::optional<ListPlace> place = ReadListPlace(programDirectory_);
    list_.SetThreads(!place || place->threads);
    threads_->setChecked(list_.threads());

    connect(header, &QHeaderView::sortIndicatorChanged, this, [this](int column, Qt::SortOrder order) {
        model_->sort(column, order);
        Rebuilt();
    });
    connect(threads_, &QCheckBox::toggled, this, [this](bool on) {
        list_.SetThreads(on);
        model_->Reset();
        Rebuilt();
    });
    connect(messages_, &QPushButton::clicked, this, [this] { ShowMessages(); });
    connect(view_, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) { Activate(index); });
}

MessageListWindow::~MessageListWindow() = default;

void MessageListWindow::Place() {
    if (placed_) return;
    placed_ = true;
    const std::optional<ListPlace> place = ReadListPlace(programDirectory_);
    QRect frame;
    if (place) {
        frame = QRect(place->x, place->y, place->width, place->height);
        // A place on a screen that is no longer there is no place.
        if (!QGuiApplication::screenAt(frame.center())) frame = QRect();
    }
    if (frame.isNull()) {
        const QWidget* main = parentWidget();
        const QRect beside = main ? main->frameGeometry() : QRect();
        const QScreen* screen = main ? main->screen() : QGuiApplication::primaryScreen();
        const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, kDefaultWidth, kDefaultHeight);
        frame = QRect(beside.right() + 1, beside.top(), kDefaultWidth, kDefaultHeight);
        // Narrower rather than over the main window, while the columns fit.
        if (frame.right() > room.right() && room.right() - frame.left() + 1 >= kNarrowest)
            frame.setRight(room.right());
        if (frame.right() > room.right()) frame.moveRight(room.right());
        if (frame.left() < room.left()) frame.moveLeft(room.left());
        if (frame.top() < room.top()) frame.moveTop(room.top());
    }
    resize(frame.size());
    move(frame.topLeft());
}

void MessageListWindow::Open() {
    Place();
    if (stale_) {
        stale_ = false;
        list_.Reload();
        model_->Reset();
    }
    show();
    raise();
    activateWindow();
    view_->setFocus();
    Follow();
}

void MessageListWindow::Follow() {
    if (!isVisible()) return;
    switch (list_.Refresh()) {
        case MessageList::Change::kRows: model_->Reset(); break;
        case MessageList::Change::kRedraw: model_->Redraw(); break;
        case MessageList::Change::kNone: break;
    }
    Rebuilt();
}

void MessageListWindow::Reload() {
    if (!isVisible()) {
        stale_ = true;
        return;
    }
    list_.Reload();
    model_->Reset();
    Rebuilt();
}

void MessageListWindow::ShowResults(std::vector<ListedResult> results) {
    list_.ShowResults(std::move(results));
    stale_ = false;
    view_->header()->setSortIndicator(-1, Qt::AscendingOrder);
    model_->Reset();
    Open();
}

void MessageListWindow::ShowMessages() {
    list_.ShowMessages();
    stale_ = false;
    model_->Reset();
    Rebuilt();
}

// After the rows changed: the controls say what is listed, and the message
// on show is selected.
void MessageListWindow::Rebuilt() {
    const bool results = list_.mode() == MessageList::Mode::kResults;
    threads_->setEnabled(!results);
    messages_->setVisible(results);
    summary_->setText(SystemText(list_.Summary()));
    Select(list_.RowOfMessageOnShow());
}

void MessageListWindow::Select(int row) {
    if (row < 0 || row >= model_->rowCount()) {
        view_->selectionModel()->clearSelection();
        return;
    }
    const QModelIndex index = model_->index(row, 0);
    view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view_->scrollTo(index);
}

int MessageListWindow::CurrentRow() const {
    const QModelIndex current = view_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void MessageListWindow::Activate(const QModelIndex& index) {
    if (!index.isValid()) return;
    if (!list_.Activate(index.row())) Follow();  // out of date: the rows are made again
}

bool MessageListWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != view_ || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const int row = CurrentRow();
    int (MessageList::*step)(int) = nullptr;
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: Activate(view_->currentIndex()); return true;
        case Qt::Key_Left: step = &MessageList::Left; break;
        case Qt::Key_Right: step = &MessageList::Right; break;
        case Qt::Key_Plus: step = &MessageList::Expand; break;
        case Qt::Key_Minus: step = &MessageList::Collapse; break;
        default: return QWidget::eventFilter(watched, event);
    }
    // Outside the thread view the arrows scroll sideways, as in any list.
    if (!list_.threads() || row < 0) return QWidget::eventFilter(watched, event);
    const int before = list_.RowCount();
    const int next = (list_.*step)(row);
    if (list_.RowCount() != before)
        model_->Reset();
    else
        model_->Redraw();
    Select(next);
    return true;
}

void MessageListWindow::hideEvent(QHideEvent* event) {
    SavePlace();
    QWidget::hideEvent(event);
}

void MessageListWindow::SavePlace() {
    if (!placed_) return;
    // A place that cannot be written is no loss worth a box: the window
    // opens beside the main window next time.
    (void)WriteListPlace(programDirectory_, {x(), y(), width(), height(), list_.threads()});
}

}  // namespace lp
