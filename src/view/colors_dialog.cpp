#include "view/colors_dialog.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "platform/qt/dialog_controls.h"

namespace lp {

namespace {

QColor ToQColor(const Rgb& rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

// Frame 222, with the sixteen swatches and the cross drawn inside it.
class PickFrame : public QGroupBox {
public:
    PickFrame(const ColorsSetup& setup, QWidget* parent) : QGroupBox("Pick Colors", parent), setup_(setup) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QGroupBox::paintEvent(event);
        QPainter painter(this);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 1));
        for (int i = 0; i < 16; ++i) {
            PixelRect r = SwatchRect(i);
            QRect area(r.left, r.top, r.right - r.left, r.bottom - r.top);
            painter.fillRect(area, ToQColor(kPalette[i]));
            // A stroked QRect covers one pixel more than the rectangle.
            painter.drawRect(area.adjusted(0, 0, -1, -1));
        }
        ColorCross cross = CrossOf(setup_.current());
        painter.setPen(QPen(cross.white ? Qt::white : Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(cross.x0, cross.y0, cross.x1, cross.y1);
        painter.drawLine(cross.x0, cross.y1, cross.x1, cross.y0);
    }

private:
    const ColorsSetup& setup_;
};

// The frames are statics of the dialog: a click on them is a click on the
// dialog, which is how the swatches inside frame 222 are picked.
template <class Frame>
Frame* Decoration(Frame* frame, const char* id, QRect geometry) {
    frame->setObjectName(QString::fromLatin1(id));
    frame->setGeometry(geometry);
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    return frame;
}

QFrame* Panel(QWidget* parent, const char* id, QRect geometry) {
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return Decoration(frame, id, geometry);
}

}  // namespace

ColorsDialog::ColorsDialog(Settings& settings, ViewColors& colors, Ui& ui, Sound& sound, QWidget* parent)
    : QDialog(parent), setup_(settings, colors, ui, sound) {
    setObjectName("COLORS");
    setWindowTitle("Setup Colors");
    setFixedSize(394, 214);

    // Frames first, so the controls over them stay on top and take their
    // own clicks.
    Decoration(new QGroupBox("Section", this), "101", {10, 12, 116, 142});
    swatches_ = Decoration(new PickFrame(setup_, this), "222", {kPickFrameLeft, kPickFrameTop, 250, 142});
    auto* line = Panel(this, "102", {10, 160, 374, 2});
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    Panel(this, "103", {10, 166, 322, 40});
    Panel(this, "106", {340, 166, 44, 40});

    auto* sections = new QButtonGroup(this);
    const std::pair<int, const char*> radios[] = {{108, "Background"}, {109, "Message"}, {110, "Quote"}, {111, "Tags"}};
    int y = 36;
    for (const auto& [id, text] : radios) {
        auto* radio = new QRadioButton(QString::fromLatin1(text), this);
        radio->setObjectName(QString::number(id));
        radio->setGeometry(22, y, 100, 22);
        sections->addButton(radio, id);
        y += 28;
    }

    QPushButton* ok = DialogButton(this, "1", "OK", {16, 172, 72, 28});
    QPushButton* cancel = DialogButton(this, "2", "Cancel", {94, 172, 72, 28});
    QPushButton* restore = DialogButton(this, "529", "Default", {172, 172, 72, 28});
    QPushButton* help = DialogButton(this, "205", "Help", {250, 172, 72, 28});
    ok->setDefault(true);
    auto* picture = new QToolButton(this);
    picture->setObjectName("530");
    picture->setGeometry(344, 170, 36, 32);
    picture->setIcon(QIcon(":/icons/larkpost.svg"));
    picture->setIconSize({28, 28});
    picture->setAutoRaise(true);

    connect(sections, &QButtonGroup::idClicked, this, [this](int id) { setup_.SetSection(id - 108); });
    connect(ok, &QPushButton::clicked, this, &ColorsDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &ColorsDialog::reject);
    connect(restore, &QPushButton::clicked, this, [this] { setup_.Default(); });
    connect(help, &QPushButton::clicked, this, [this] { setup_.Help(); });

    // Drawn at once, so that Default's box shows over the restored swatches.
    setup_.OnRedraw([this] { swatches_->repaint(); });
    setup_.Open();
    sections->button(108 + setup_.section())->setChecked(true);
}

void ColorsDialog::accept() {
    setup_.Ok();
    QDialog::accept();
}

void ColorsDialog::reject() {
    setup_.Cancel();
    QDialog::reject();
}

void ColorsDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    QPoint at = event->position().toPoint();
    setup_.Pick(at.x(), at.y());
}

bool RunColorsSetup(Settings& settings, ViewColors& colors, Ui& ui, Sound& sound, QWidget* parent) {
    ColorsDialog dialog(settings, colors, ui, sound, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace lp
