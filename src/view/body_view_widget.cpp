#include "view/body_view_widget.h"

#include <QMouseEvent>
#include <QPainter>

#include "qt/cp437_font.h"
#include "qt/qt_cp437.h"
#include "view/layout.h"
#include "view/renderers.h"

namespace lp {

namespace {

QColor ColorOf(const Rgb& c) { return QColor(c.red, c.green, c.blue); }
QColor ColorOf(uint8_t index) { return ColorOf(kPalette[index & 0x0F]); }
// A colour beyond the palette is drawn as it is; its palette index is only
// the nearest stand-in.
QColor ColorOf(const std::optional<Rgb>& rgb, uint8_t index) { return rgb ? ColorOf(*rgb) : ColorOf(index); }

// The widget starts at the top of the body area; the rows are placed in the
// client area's coordinates.
int RowTop(int row) { return kFirstRowTop - kHeaderHeight + kCellHeight * row; }

}  // namespace

BodyViewWidget::BodyViewWidget(QWidget* parent) : QWidget(parent) {
    setObjectName("BodyView");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void BodyViewWidget::SetContent(std::vector<ColoredRun> runs, uint8_t fill, bool utf8) {
    runs_ = std::move(runs);
    fill_ = fill;
    utf8_ = utf8;
    inverted_.clear();
    invertedCells_ = {};
    update();
}

void BodyViewWidget::InvertRow(int row) {
    if (!inverted_.insert(row).second) inverted_.erase(row);
    update();
}

void BodyViewWidget::InvertCells(int row, int column, int count) {
    invertedCells_ = QRect(kTextLeft + kCellWidth * column, RowTop(row), kCellWidth * count, kCellHeight);
    update();
}

void BodyViewWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ColorOf(fill_));
    painter.setFont(Cp437Font());
    for (const ColoredRun& run : runs_)
        DrawCells(painter, kTextLeft + kCellWidth * run.column, RowTop(run.row),
                  utf8_ ? Utf8ToQString(run.text) : ToQString(run.text),
                  ColorOf(run.foregroundRgb, run.foreground), ColorOf(run.backgroundRgb, run.background));
    // A marked row shows inverted, on screen only.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    for (int row : inverted_) painter.fillRect(1, RowTop(row), width() - 3, kCellHeight, Qt::white);
    if (!invertedCells_.isEmpty()) painter.fillRect(invertedCells_, Qt::white);
}

void BodyViewWidget::mousePressEvent(QMouseEvent* event) {
    if (onPress_ && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton))
        onPress_(static_cast<int>(event->position().y()) + y());
}

}  // namespace lp
