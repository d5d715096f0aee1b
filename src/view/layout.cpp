#include "view/layout.h"

namespace lp {

std::map<int, Rect> LayoutFor(int width, int height, bool barShown) {
    std::map<int, Rect> rects;
    const int bottom = height - 24;
    rects[539] = {0, bottom, 160, 430};
    rects[532] = {160, bottom, 160, 430};
    rects[534] = {320, bottom, width - 320, 430};
    const int barX = width - kButtonBarWidth;
    int y = -1;
    for (int id : kButtonBarOrder) {
        rects[id] = {barX, y, kButtonBarWidth, 30};
        y += 30;
    }
    rects[580] = {width - 64, 389, 16, 16};
    rects[581] = {width - 43, 389, 22, 22};
    rects[582] = {width - 22, 389, 22, 22};
    rects[601] = {0, kHeaderHeight, barShown ? width - kButtonBarWidth : width, height - 82};
    rects[831] = {barShown ? width - 80 : width - 16, kHeaderHeight, 16, height - 83};
    return rects;
}

bool LayoutTracker::NeedsLayout(bool minimized, int width, int height) {
    if (minimized || (width == width_ && height == height_)) return false;
    width_ = width;
    height_ = height;
    return true;
}

}  // namespace lp
