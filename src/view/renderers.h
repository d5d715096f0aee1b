#pragma once
// The drawings of a message body. Each turns the lines on show into
// runs of coloured text placed by character cell; the body widget fills the
// body area, paints the runs and decides no colour of its own.
//
//  - RenderColorText: quotes and the tearline block in the user's colours;
//  - RenderAtX: PCBoard "@X" colour codes;
//  - RenderAnsi: ANSI SGR escapes;
//  - RenderCtrlA: Ctrl-A attribute codes;
//  - RenderPipe: "|nn" pipe codes.
//
// Row r of a view is drawn at y = kFirstRowTop + kCellHeight * r and column c
// at x = kTextLeft + kCellWidth * c, in the fixed-pitch OEM font. Runs are
// cut at the right edge of the view; an empty line gives no run.
//
// All of them start at topLine. Colours that the codes of earlier lines set
// are worked out from the lines above the top, and codes beyond the right
// edge still count, so a line shows the same colours however the view is
// scrolled or sized.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/cp437.h"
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
// Rows of the coded views (@X, ANSI, Ctrl-A, pipe), also the page size of the scroll bar.
inline int CodedViewRows(int clientHeight) { return std::max(0, (clientHeight - 91) / kCellHeight); }
// Whole cells between the text's left margin and the right edge of the body
// area (bodyRight, left of the scroll bar); the same for all views.
inline int VisibleColumns(int bodyRight) { return std::max(0, (bodyRight - 5) / kCellWidth); }

// The lines a renderer reads, borrowed for the call: texts of their own
// (LinesOfText) or views into one text (LineViewsOfText). Either converts to
// it as it would to a span.
class RenderLines {
public:
    RenderLines() = default;
    RenderLines(std::span<const std::string> lines) : owned_(lines) {}
    RenderLines(const std::vector<std::string>& lines) : owned_(lines) {}
    RenderLines(std::span<const std::string_view> lines) : views_(lines), viewed_(true) {}
    RenderLines(const std::vector<std::string_view>& lines) : views_(lines), viewed_(true) {}

    size_t size() const { return viewed_ ? views_.size() : owned_.size(); }
    bool empty() const { return size() == 0; }
    std::string_view operator[](size_t i) const { return viewed_ ? views_[i] : std::string_view(owned_[i]); }

private:
    std::span<const std::string> owned_;
    std::span<const std::string_view> views_;
    bool viewed_ = false;
};

struct RenderRequest {
    RenderLines lines;  // the lines of MessageEdit (LinesOfText, LineViewsOfText)
    int topLine = 0;    // the line drawn in row 0
    int rows = 0;       // rows the view has room for
    int columns = 0;    // cells across the view
    // The colour-text view only:
    ViewColors colors;
    std::string toField;  // the recipient, the 25-character field as stored
    // The lines are UTF-8 (a message of a system that writes it): a cell
    // is a character, and the runs hold UTF-8.
    bool utf8 = false;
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
// defaults, 38;5;n and 48;5;n the 256 colours, 38;2;r;g;b and 48;2;r;g;b
// any colour); every other control sequence is skipped whole and draws
// nothing.
std::vector<ColoredRun> RenderAnsi(const RenderRequest& request);

// Starts light grey on black, the normal colours of the systems that write
// these codes. Ctrl-A (0x01) and one character, of any case: K R G Y B M C
// W the foreground, 0-7 the background (in the same colour order), H high
// intensity, N normal, "-" normal when high intensity, blink or a background
// is set, "_" normal when blink or a background is set, A a Ctrl-A drawn as a
// character. I (blink) is remembered but not drawn; L (clear screen) and the
// cursor codes "<" ">" "[" "]" draw nothing and change no colour; any other
// character after a Ctrl-A is skipped with it. The codes take no cell.
std::vector<ColoredRun> RenderCtrlA(const RenderRequest& request);

// Starts light grey on black. "|" and two digits: 00-15 the foreground,
// 16-23 the background, 24-31 the background with blink (drawn without),
// in the palette's order. Any other "|" is drawn, and so is a "|" right
// after one, so "||" shows as it stands.
std::vector<ColoredRun> RenderPipe(const RenderRequest& request);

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

// The cells text takes: one a byte, or in UTF-8 one a character.
inline int Cells(std::string_view text, bool utf8) {
    if (!utf8) return static_cast<int>(text.size());
    int cells = 0;
    for (char c : text) cells += !IsUtf8Continuation(c);
    return cells;
}

// The start of text that fills at most cells cells.
inline std::string_view FirstCells(std::string_view text, int cells, bool utf8) {
    if (!utf8) return text.substr(0, static_cast<size_t>(std::max(0, cells)));
    int seen = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (!IsUtf8Continuation(text[i]) && seen++ == cells) return text.substr(0, i);
    return text;
}

// Draws text from cell column on, cut at the right edge; joins the previous
// run when this one carries it on in the same colours.
inline void AppendRun(std::vector<ColoredRun>& runs, int row, int column, std::string_view text, int columns,
                      uint8_t foreground, uint8_t background, std::optional<Rgb> foregroundRgb = {},
                      std::optional<Rgb> backgroundRgb = {}, bool utf8 = false) {
    if (column >= columns || text.empty()) return;
    text = FirstCells(text, columns - column, utf8);
    if (!runs.empty()) {
        ColoredRun& last = runs.back();
        if (last.row == row && last.column + Cells(last.text, utf8) == column &&
            last.foreground == foreground && last.background == background && last.foregroundRgb == foregroundRgb &&
            last.backgroundRgb == backgroundRgb) {
            last.text.append(text);
            return;
        }
    }
    runs.push_back({row, column, std::string(text), foreground, background, foregroundRgb, backgroundRgb});
}

// The coded views: codes on the lines above the top set the colours the
// first visible line starts with, then each visible line is drawn.
// walk(line, state, row, columns, runs, utf8) draws one line (runs null:
// only follow its codes).
template <class State, class Walk>
std::vector<ColoredRun> RenderCoded(const RenderRequest& request, State state, Walk walk) {
    const auto [first, count] = VisibleLinesOf(request);
    for (int i = 0; i < first; ++i) walk(request.lines[static_cast<size_t>(i)], state, 0, 0, nullptr, request.utf8);
    std::vector<ColoredRun> runs;
    for (int row = 0; row < count; ++row)
        walk(request.lines[static_cast<size_t>(first + row)], state, row, request.columns, &runs, request.utf8);
    return runs;
}

}  // namespace render_detail

}  // namespace lp
