#include "view/header_panel_widget.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "qt/cp437_font.h"
#include "qt/qt_cp437.h"

namespace lp {

namespace {

QColor ToQColor(Rgb rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

PointerButton ButtonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton: return PointerButton::kLeft;
        case Qt::RightButton: return PointerButton::kRight;
        default: return PointerButton::kOther;
    }
}

}  // namespace

HeaderPanelWidget::HeaderPanelWidget(const AppState& state, std::function<void(HeaderClick)> onClick,
                                     QWidget* parent)
    : QWidget(parent), state_(state), onClick_(std::move(onClick)), font_(Cp437Font()) {
    setObjectName("HeaderPanel");
    // A right press means the colour-text view; without this, the main
    // window would also get it as a request for its context menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

QSize HeaderPanelWidget::sizeHint() const { return {640, kHeaderPanelBottom + 1}; }

void HeaderPanelWidget::paintEvent(QPaintEvent*) {
    // Drawn at one image pixel per logical pixel, then scaled as a whole, so
    // on a dense screen the cells stay the grid of pixels they are here.
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(font_);
        const HeaderPanel panel = HeaderPanelFor(state_, width());
        const QColor blue = ToQColor(kHeaderBlue);
        if (!panel.rect.empty())
            painter.fillRect(QRect(QPoint(panel.rect.left, panel.rect.top), QPoint(panel.rect.right, panel.rect.bottom)),
                             blue);
        for (const PanelText& t : panel.texts)
            DrawCells(painter, t.x, t.y, t.utf8 ? Utf8ToQString(t.text) : ToQString(t.text), ToQColor(t.color), blue);
    }
    QPainter(this).drawImage(rect(), image);
}

void HeaderPanelWidget::mousePressEvent(QMouseEvent* event) {
    const HeaderClick click =
        HeaderClickAt(ButtonOf(event->button()), static_cast<int>(std::floor(event->position().y())));
    if (click == HeaderClick::kNone || !onClick_) {
        event->ignore();
        return;
    }
    event->accept();
    onClick_(click);
}

}  // namespace lp
