#include "view/body_scroll.h"

#include <algorithm>

namespace lp {

bool BodyScroll::PageDown() {
    if (topLine >= lineCount - pageRows - 1) return false;
    topLine = std::min(topLine + pageRows - 1, lineCount - pageRows);
    return true;
}

bool BodyScroll::PageUp() {
    if (topLine <= 0) return false;
    topLine = std::max(topLine - pageRows - 1, 0);
    return true;
}

bool BodyScroll::LineDown() {
    if (topLine >= lineCount - viewRows) return false;
    ++topLine;
    return true;
}

bool BodyScroll::LineUp() {
    if (topLine <= 0) return false;
    --topLine;
    return true;
}

}  // namespace lp
