#pragma once
// The three drawings of a message body. Each turns the lines on show into
// runs of coloured text placed by character cell; the body widget fills the
// body area, paints the runs and decides no colour of its own.
//
//  - RenderColorText: quotes and the tearline block in the user's colours;
//  - RenderAtX: PCBoard "@X" colour codes;
//  - RenderAnsi: ANSI SGR escapes.
//
// Row r of a view is drawn at y = kFirstRowTop + kCellHeight * r and column c
// at x = kTextLeft + kCellWidth * c, in the fixed-pitch OEM font. Runs are
// cut at the right edge of the view; an empty line gives no run.
//
// All three start at topLine. Colours that the codes of earlier lines set
// are worked out from the lines above the top, and codes beyond the right
// edge still count, so a line shows the same colours however the view is
// scrolled or sized.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cell_grid.h"
#include "state/palette.h"

namespace lp {

inline constexpr int kTextLeft = 3;
inline constexpr int kFirstRowTop = 61;
// The coded views paint on black whatever the user's background is, since
// their codes choose colours for a black screen.
inline constexpr uint8_t kCodedViewFill = 0;

// Rows of the colour-text view for the main window's client height.
inline int ColorTextRows(int clientHeight) { return std::max(0, (clientHeight - 82) / kCellHeight); }
// Rows of the @X and ANSI views, also the page size of the scroll bar.
inline int CodedViewRows(int clientHeight) { return std::max(0, (clientHeight - 91) / kCellHeight); }
// Whole cells between the text's left margin and the right edge of the body
// area (bodyRight, left of the scroll bar); the same for all three views.
inline int VisibleColumns(int bodyRight) { return std::max(0, (bodyRight - 5) / kCellWidth); }

struct RenderRequest {
    std::span<const std::string> lines;  // the lines of MessageEdit (LinesOfText)
    int topLine = 0;                     // the line drawn in row 0
    int rows = 0;                        // rows the view has room for
    int columns = 0;                     // cells across the view
    // The colour-text view only:
    ViewColors colors;
    std::string toField;  // the recipient, the 25-character field as stored
};

// Foreground of each line: tags from a tearline ("---", never "----") among
// the last seven lines down to the end; otherwise quote for a line that
// looks quoted (a ">" early on or before any "<", or the recipient's
// initials at its start); otherwise message. Background: colors.background.
std::vector<ColoredRun> RenderColorText(const RenderRequest& request);

// Starts white on black. "@X" and two characters: the first picks the cell
// background (its value modulo 8), the second the foreground (0-9, A-F);
// anything else gives black and white. The four bytes take no cell.
std::vector<ColoredRun> RenderAtX(const RenderRequest& request);

// Starts white on the black fill. ESC "[" ... "m" sets colours (0 reset,
// 1 bright, 30-37 and 90-97 foreground, 40-47 background, 39 and 49 the
// defaults); every other control sequence is skipped whole and draws nothing.
std::vector<ColoredRun> RenderAnsi(const RenderRequest& request);

namespace render_detail {

// The lines a request shows: [first, first + count).
struct VisibleLines {
    int first = 0, count = 0;
};
inline VisibleLines VisibleLinesOf(const RenderRequest& request) {
    const int total = static_cast<int>(request.lines.size());
    const int first = std::clamp(request.topLine, 0, total);
    return {first, std::clamp(request.rows, 0, total - first)};
}

// Draws text from cell column on, cut at the right edge; joins the previous
// run when this one carries it on in the same colours.
inline void AppendRun(std::vector<ColoredRun>& runs, int row, int column, std::string_view text, int columns,
                      uint8_t foreground, uint8_t background) {
    if (column >= columns || text.empty()) return;
    text = text.substr(0, static_cast<size_t>(columns - column));
    if (!runs.empty()) {
        ColoredRun& last = runs.back();
        if (last.row == row && last.column + static_cast<int>(last.text.size()) == column &&
            last.foreground == foreground && last.background == background) {
            last.text.append(text);
            return;
        }
    }
    runs.push_back({row, column, std::string(text), foreground, background});
}

// The coded views: codes on the lines above the top set the colours the
// first visible line starts with, then each visible line is drawn.
// walk(line, state, row, columns, runs) draws one line (runs null: only
// follow its codes).
template <class State, class Walk>
std::vector<ColoredRun> RenderCoded(const RenderRequest& request, State state, Walk walk) {
    const auto [first, count] = VisibleLinesOf(request);
    for (int i = 0; i < first; ++i) walk(request.lines[i], state, 0, 0, nullptr);
    std::vector<ColoredRun> runs;
    for (int row = 0; row < count; ++row) walk(request.lines[first + row], state, row, request.columns, &runs);
    return runs;
}

}  // namespace render_detail

}  // namespace lp
