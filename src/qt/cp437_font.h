#pragma once
// The fixed-pitch font with the PC character set that the header panel and
// the body views draw in, and drawing by character cell, so every view
// keeps the 8 x 12 grid its geometry counts in whatever font it got.

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

#include "platform/cell_grid.h"

class QPainter;

namespace lp {

// "Px IBM EGA8" at 16 pixels, unsmoothed, with no glyphs borrowed from
// other fonts: its advance is exactly one cell. Without it, DejaVu Sans
// Mono at the size whose advance is one cell.
QFont Cp437Font();

// Draws text (one character per cell, already converted from CP437) in the
// painter's font from the cell whose top-left corner is (x, y). Each glyph
// is clipped to its cell: the font's own cell is taller than 12 rows and
// would reach into the neighbouring lines. With a background, the cells are
// filled first (opaque text).
void DrawCells(QPainter& painter, int x, int y, const QString& text, const QColor& color,
               std::optional<QColor> background = std::nullopt);

}  // namespace lp
