#pragma once
// The lines the user has marked in the colour-text view for quoting. Marks
// belong to the message on show and cover all of its lines, however long the
// message is. Inverting the row on screen is the view's business; this keeps
// only which lines are marked.

#include <vector>

namespace lp {

class LineMarks {
public:
    // The view row under a pointer at y in the main window's client area, or
    // -1 above the first row. Rows are 12 pixels high from y = 60.
    static int RowAt(int y);

    // Flips the mark of the line shown in row (of visibleRows) when the view
    // starts at topLine. A row outside the view or below the last of the
    // lineCount lines is ignored. Returns whether a mark flipped, so the view
    // inverts the row only then.
    bool Toggle(int row, int topLine, int visibleRows, int lineCount);

    bool IsMarked(int line) const;
    // Ascending, whatever order they were marked in.
    std::vector<int> MarkedLines() const;
    void Clear() { marks_.clear(); }

private:
    std::vector<bool> marks_;  // grows to the highest line ever marked
};

}  // namespace lp
