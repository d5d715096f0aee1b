#include "view/layout.h"

#include <gtest/gtest.h>

namespace lp {
namespace {

TEST(LayoutFor, NarrowWindow) {
    auto r = LayoutFor(400, 300, true);
    EXPECT_EQ(r[534], (Rect{320, 276, 80, 430}));  // the message selector keeps what is left
    EXPECT_EQ(r[501], (Rect{336, -1, 64, 30}));
    EXPECT_EQ(r[511], (Rect{336, 359, 64, 30}));
    EXPECT_EQ(r[512].y, 149);  // the database manager sits between Send and Delete
    EXPECT_EQ(r[506].y, 179);
    EXPECT_EQ(r[601], (Rect{0, 59, 336, 218}));
    EXPECT_EQ(r[831], (Rect{320, 59, 16, 217}));
    EXPECT_EQ(r[539], (Rect{0, 276, 160, 430}));
    EXPECT_EQ(r[532], (Rect{160, 276, 160, 430}));
    EXPECT_EQ(r[580], (Rect{336, 389, 16, 16}));
    EXPECT_EQ(r[582], (Rect{378, 389, 22, 22}));
}

TEST(LayoutFor, HiddenBarGivesTheViewTheWholeWidth) {
    auto r = LayoutFor(712, 474, false);
    EXPECT_EQ(r[601], (Rect{0, 59, 712, 392}));
    EXPECT_EQ(r[831], (Rect{696, 59, 16, 391}));
}

TEST(LayoutTracker, OnlyRealSizeChanges) {
    LayoutTracker tracker;
    EXPECT_TRUE(tracker.NeedsLayout(false, 712, 474));
    EXPECT_FALSE(tracker.NeedsLayout(true, 0, 0));      // minimized
    EXPECT_FALSE(tracker.NeedsLayout(false, 712, 474));  // restored to the same size
    EXPECT_TRUE(tracker.NeedsLayout(false, 400, 474));
    EXPECT_EQ(tracker.width(), 400);
}

}  // namespace
}  // namespace lp
