#pragma once
// Where the main window's children go for a client size: the header panel
// on top, the message view with its scroll bar, the button bar at the
// right, the three selectors along the bottom.

#include <map>

namespace lp {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

inline constexpr int kHeaderHeight = 59;
inline constexpr int kButtonBarWidth = 64;

// The buttons from the top of the bar down.
inline constexpr int kButtonBarOrder[] = {501, 502, 503, 504, 505, 512, 506, 509, 513, 510, 508, 507, 511};

// Control id to its rectangle (selectors with their list dropped open).
// barShown: buttons 503 to 513 and 580 to 582 are shown; without them the
// edit box (601) and the scroll bar (831) take the whole width.
std::map<int, Rect> LayoutFor(int width, int height, bool barShown);

// Remembers the last client size laid out; a size change is laid out only
// when the window is not minimized and the size differs.
class LayoutTracker {
public:
    [[nodiscard]] bool NeedsLayout(bool minimized, int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_ = 0, height_ = 0;
};

}  // namespace lp
