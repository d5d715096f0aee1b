#include "view/line_marks.h"

namespace lp {

int LineMarks::RowAt(int y) { return y < 60 ? -1 : (y - 60) / 12; }

bool LineMarks::Toggle(int row, int topLine, int visibleRows, int lineCount) {
    if (row < 0 || row >= visibleRows || topLine < 0) return false;
    const int line = topLine + row;
    if (line >= lineCount) return false;
    if (static_cast<int>(marks_.size()) <= line) marks_.resize(line + 1, false);
    marks_[line] = !marks_[line];
    return true;
}

bool LineMarks::IsMarked(int line) const {
    return line >= 0 && line < static_cast<int>(marks_.size()) && marks_[line];
}

std::vector<int> LineMarks::MarkedLines() const {
    std::vector<int> lines;
    for (int i = 0; i < static_cast<int>(marks_.size()); ++i) {
        if (marks_[i]) lines.push_back(i);
    }
    return lines;
}

}  // namespace lp
