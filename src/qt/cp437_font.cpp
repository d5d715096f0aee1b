#include "qt/cp437_font.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>

#include "formats/cp437.h"

namespace lp {

namespace {
constexpr char kPcFamily[] = "Px IBM EGA8";
constexpr int kPcPixelSize = 16;
constexpr char kFallbackFamily[] = "DejaVu Sans Mono";
constexpr int kFallbackPixelSize = 13;
// A character the PC font has no glyph for (a UTF-8 message's euro sign,
// dash or CJK text) is drawn from any font that has one, in its cell.
const QFont& BorrowingFont() {
    static const QFont font = [] {
        QFont f(kFallbackFamily);
        f.setPixelSize(kFallbackPixelSize);
        f.setStyleHint(QFont::Monospace);
        f.setStyleStrategy(QFont::PreferAntialias);
        return f;
    }();
    return font;
}

bool NeedsBorrowedGlyph(QChar c, const QFont& font) {
    if (c.unicode() < 0x80 || UnicodeToCp437(c.unicode())) return false;
    return !QFontMetrics(font).inFont(c);
}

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
        const QRect cell(x + kCellWidth * static_cast<int>(i), y, kCellWidth, kCellHeight);
        if (NeedsBorrowedGlyph(text[i], painter.font())) {
            const QFont own = painter.font();
            painter.setFont(BorrowingFont());
            painter.drawText(cell, kFlags, QString(text[i]));
            painter.setFont(own);
            continue;
        }
        painter.drawText(cell, kFlags, QString(text[i]));
    }
}

}  // namespace lp
