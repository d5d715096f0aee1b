#include "shell/progress_window.h"

#include <QLabel>
#include <gtest/gtest.h>

#include "support/modal_driver.h"

namespace lp {
namespace {

TEST(ProgressWindow, BarGrowsWithThePartRead) {
    struct Case { int64_t position, size; int width; } cases[] = {
        {0, 1000, 0}, {500, 1000, 258}, {1000, 1000, 517}, {2000, 1000, 517}, {5, 0, 0}, {1, 3, 172},
    };
    for (const auto& c : cases) EXPECT_EQ(ProgressWindow::BarWidth(c.position, c.size), c.width);
}

TEST(ProgressWindow, ShowsTheCountAndOnlyGrows) {
    ProgressWindow window;
    EXPECT_EQ(window.objectName(), "PARUSE");
    EXPECT_EQ(window.windowTitle(), "Larkpost: Loading the database...and creating lists...");
    window.Open();
    window.Show(10, 600, 1000);
    window.Show(10, 300, 1000);  // never shrinks
    EXPECT_EQ(window.barWidth(), 310);
    window.Show(25, 1000, 1000);  // the end is always drawn
    EXPECT_EQ(test::Child<QLabel>(&window, "105")->text(), "25");
    EXPECT_EQ(window.barWidth(), 517);
    window.Close();
    EXPECT_FALSE(window.isVisible());
}

TEST(ProgressWindow, AnUnpackCountsTheBytesReadAndLoadingTitlesComeBack) {
    ProgressWindow window;
    EXPECT_FALSE(window.running());
    window.OpenUnpack();
    EXPECT_TRUE(window.running());
    EXPECT_EQ(window.windowTitle(), "Larkpost: Unpacking the packet...");
    window.ShowUnpacked(4000, 8000);
    EXPECT_EQ(window.barWidth(), 258);
    window.ShowUnpacked(8000, 8000);
    EXPECT_EQ(test::Child<QLabel>(&window, "105")->text(), "8000");
    window.Close();
    EXPECT_FALSE(window.running());
    window.Open();
    EXPECT_EQ(window.windowTitle(), "Larkpost: Loading the database...and creating lists...");
    EXPECT_EQ(window.barWidth(), 0);
    window.Close();
}

}  // namespace
}  // namespace lp
