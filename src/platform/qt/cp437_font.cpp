#include "platform/qt/cp437_font.h"

#include <QFontInfo>
#include <QPainter>
#include <QRect>

namespace lp {

namespace {
constexpr char kPcFamily[] = "Px IBM EGA8";
constexpr int kPcPixelSize = 16;
constexpr char kFallbackFamily[] = "DejaVu Sans Mono";
constexpr int kFallbackPixelSize = 13;
}  // namespace

QFont Cp437Font() {
    QFont font(kPcFamily);
    font.setPixelSize(kPcPixelSize);
    // Smoothing would blur the pixel shapes; merging would bring in glyphs
    // of another width.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
    if (QFontInfo(font).family() == kPcFamily) return font;
    QFont fallback(kFallbackFamily);
    fallback.setPixelSize(kFallbackPixelSize);
    fallback.setStyleHint(QFont::Monospace);
    return fallback;
}

void DrawCells(QPainter& painter, int x, int y, const QString& text, const QColor& color,
               std::optional<QColor> background) {
    if (text.isEmpty()) return;
    if (background) painter.fillRect(QRect(x, y, kCellWidth * static_cast<int>(text.size()), kCellHeight), *background);
    painter.setPen(color);
    // Centred vertically, the 14-row cell of the PC font loses its top and
    // bottom rows, which its glyphs hardly use; a narrower fallback glyph
    // sits in the middle of its cell. drawText clips to the cell rectangle.
    constexpr int kFlags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QChar(' ')) continue;
        painter.drawText(QRect(x + kCellWidth * static_cast<int>(i), y, kCellWidth, kCellHeight), kFlags,
                         QString(text[i]));
    }
}

}  // namespace lp
