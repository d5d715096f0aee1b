#include "shell/progress_window.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "support/modal_driver.h"

namespace lp {
namespace {

struct BarCase {
    const char* name;
    int64_t position, size;
    int width;
};

void PrintTo(const BarCase& c, std::ostream* out) { *out << c.name; }

class ProgressWindowBar : public ::testing::TestWithParam<BarCase> {};

TEST_P(ProgressWindowBar, GrowsWithThePartRead) {
    EXPECT_EQ(ProgressWindow::BarWidth(GetParam().position, GetParam().size), GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(Parts, ProgressWindowBar,
                         ::testing::Values(BarCase{"NothingRead", 0, 1000, 0}, BarCase{"HalfRead", 500, 1000, 258},
                                           BarCase{"AllRead", 1000, 1000, 517},
                                           BarCase{"PastTheEndStaysFull", 2000, 1000, 517},
                                           BarCase{"AnEmptyFileDrawsNoBar", 5, 0, 0},
                                           BarCase{"AThirdRoundsDown", 1, 3, 172}),
                         ::testing::PrintToStringParamName());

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

// Work over before a window could be seen shows none; work that lasts
// shows the window with its bar.
TEST(ProgressWindow, ComesUpOnlyForWorkThatLasts) {
    ProgressWindow window;
    window.Open();
    window.Show(1000, 4000, 8000);
    window.Show(2000, 8000, 8000);
    EXPECT_FALSE(window.isVisible());
    window.Close();
    EXPECT_FALSE(window.isVisible());

    window.OpenUnpack();
    window.ShowUnpacked(1000, 8000);
    EXPECT_FALSE(window.isVisible());
    QTest::qWait(250);
    window.ShowUnpacked(2000, 8000);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.barWidth(), 129);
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
