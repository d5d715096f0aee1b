#pragma once
// Scrolling the body views: which line is at the top, and the four moves of
// the scroll bar with their refusals (a refused move plays sound event 4 and
// changes nothing).

namespace lp {

struct BodyScroll {
    int topLine = 0;
    int lineCount = 0;  // lines of MessageEdit
    int pageRows = 0;   // rows of the coded views: the scroll bar's page
    int viewRows = 0;   // rows of the colour-text view

    // The scroll bar's range: 0 to lineCount - pageRows - 1 when the text is
    // longer than a page, else 0 to 1.
    int RangeMaximum() const { return lineCount > pageRows ? lineCount - pageRows - 1 : 1; }

    // Each returns false, changing nothing, when the move is refused.
    bool PageDown();
    bool PageUp();
    bool LineDown();
    bool LineUp();
};

}  // namespace lp
