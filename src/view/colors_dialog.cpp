#include "view/colors_dialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPainter>

#include "qt/dialog_controls.h"

namespace lp {

namespace {

QColor ToQColor(const Rgb& rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

// Frame 222, with the sixteen swatches and the cross drawn inside it.
class PickFrame : public QGroupBox {
public:
    PickFrame(const ColorsSetup& setup, const char* title, QWidget* parent)
        : QGroupBox(QString::fromLatin1(title), parent), setup_(setup) {}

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

using enum ControlKind;

constexpr int kPickFrameId = 222;
constexpr int kPictureId = 530;

// Frames first, so the controls over them stay on top and take their own
// clicks.
constexpr DialogControl kControls[] = {
    {101, kGroup, "Section", {10, 12, 116, 142}},
    {kPickFrameId, kCustom, "Pick Colors", {kPickFrameLeft, kPickFrameTop, 250, 142}},
    {102, kLine, "", {10, 160, 374, 2}},
    {103, kPanel, "", {10, 166, 322, 40}},
    {106, kPanel, "", {340, 166, 44, 40}},
    {108, kRadio, "Background", {22, 36, 100, 22}},
    {109, kRadio, "Message", {22, 64, 100, 22}},
    {110, kRadio, "Quote", {22, 92, 100, 22}},
    {111, kRadio, "Tags", {22, 120, 100, 22}},
    {1, kDefaultButton, "OK", {16, 172, 72, 28}},
    {2, kButton, "Cancel", {94, 172, 72, 28}},
    {529, kButton, "Default", {172, 172, 72, 28}},
    {205, kButton, "Help", {250, 172, 72, 28}},
    {kPictureId, kCustom, "", {344, 170, 36, 32}},
};

// The frames are statics of the dialog: a click on them is a click on the
// dialog, which is how the swatches inside frame 222 are picked.
constexpr int kFrameIds[] = {101, kPickFrameId, 102, 103, 106};

}  // namespace

ColorsDialog::ColorsDialog(Settings& settings, ViewColors& colors, Ui& ui, Sound& sound, QWidget* parent)
    : QDialog(parent), setup_(settings, colors, ui, sound) {
    SetUpFrame(this, {"COLORS", "Setup Colors", 394, 214});

    DialogControls controls = BuildControls(this, kControls, [this](const DialogControl& row, QWidget* dialog) {
        return row.id == kPickFrameId ? new PickFrame(setup_, row.text, dialog) : ProgramPicture(dialog);
    });
    for (int id : kFrameIds) controls.Get(id)->setAttribute(Qt::WA_TransparentForMouseEvents);
    swatches_ = controls.Get(kPickFrameId);

    connect(controls.RadioGroup(108), &QButtonGroup::idClicked, this, [this](int id) { setup_.SetSection(id - 108); });
    controls.OnClick(1, this, &ColorsDialog::accept);
    controls.OnClick(2, this, &ColorsDialog::reject);
    controls.OnClick(529, this, [this] { setup_.Default(); });
    controls.OnClick(205, this, [this] { setup_.Help(); });

    // Drawn at once, so that Default's box shows over the restored swatches.
    setup_.OnRedraw([this] { swatches_->repaint(); });
    setup_.SetUp();
    controls.RadioGroup(108)->button(108 + setup_.section())->setChecked(true);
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

}  // namespace lp
