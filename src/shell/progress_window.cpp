#include "shell/progress_window.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>

namespace lp {

namespace {
constexpr int kBarLeft = 17, kBarTop = 22, kBarBottom = 88, kBarFullWidth = 517;
// Large packets would spend their time drawing; the window keeps up at
// twenty pictures a second.
constexpr int kDrawIntervalMs = 50;
// Work that ends sooner is over before a window could be seen: mapping and
// painting one would cost more than the work itself.
constexpr int kShowAfterMs = 200;
const char* const kLoadingTitle = "Larkpost: Loading the database...and creating lists...";
const char* const kLoadingLabel = "Messages Processed:";
const char* const kUnpackingTitle = "Larkpost: Unpacking the packet...";
const char* const kUnpackingLabel = "Bytes Unpacked:";
}  // namespace

ProgressWindow::ProgressWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("PARUSE");
    setWindowTitle(kLoadingTitle);
    // The load runs to its end without taking user input (see Draw), so the
    // window need not be modal; being modal it would count as a dialog the
    // user has to answer.
    setModal(false);
    setFixedSize(kBarLeft * 2 + kBarFullWidth, 150);
    label_ = new QLabel(kLoadingLabel, this);
    label_->setGeometry(kBarLeft, 104, 200, 24);
    count_ = new QLabel("0", this);
    count_->setObjectName("105");
    count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    count_->setGeometry(kBarLeft + 200, 104, 120, 24);
}

int ProgressWindow::BarWidth(int64_t position, int64_t size) {
    if (size <= 0 || position <= 0) return 0;
    if (position >= size) return kBarFullWidth;
    return static_cast<int>(position * kBarFullWidth / size);
}

void ProgressWindow::Open() { Start(kLoadingTitle, kLoadingLabel); }

void ProgressWindow::OpenUnpack() { Start(kUnpackingTitle, kUnpackingLabel); }

void ProgressWindow::OpenPack() { Start("Larkpost: Packing the database...", kLoadingLabel); }

void ProgressWindow::Start(const QString& title, const QString& countLabel) {
    running_ = true;
    setWindowTitle(title);
    label_->setText(countLabel);
    barWidth_ = 0;
    count_->setText("0");
    sinceStart_.start();
    sinceDrawn_.start();
}

void ProgressWindow::Show(int32_t count, int64_t position, int64_t size) {
    Advance(QString::number(count), position, size);
}

void ProgressWindow::ShowUnpacked(int64_t done, int64_t size) { Advance(QString::number(done), done, size); }

void ProgressWindow::Advance(const QString& count, int64_t position, int64_t size) {
    // The bar is drawn over the last one, so it only grows.
    barWidth_ = std::max(barWidth_, BarWidth(position, size));
    bool done = position >= size;
    if (!done && sinceDrawn_.isValid() && sinceDrawn_.elapsed() < kDrawIntervalMs) return;
    count_->setText(count);
    if (!done && !isVisible() && sinceStart_.elapsed() >= kShowAfterMs) show();
    Draw();
}

void ProgressWindow::Close() {
    if (isVisible()) Draw();
    hide();
    running_ = false;
}

void ProgressWindow::Draw() {
    sinceDrawn_.start();
    if (isVisible()) repaint();
    // Lets the window system map and expose the windows, the main window's
    // too, while the window is not shown yet; the user's input waits until
    // the load is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ProgressWindow::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(QColor(255, 0, 0));
    if (barWidth_ > 0) painter.drawRect(kBarLeft, kBarTop, barWidth_, kBarBottom - kBarTop);
}

}  // namespace lp
