#include "view/line_marks.h"

#include <gtest/gtest.h>

namespace lp {
namespace {

using Lines = std::vector<int>;

constexpr int kRows = 33;

int YOfRow(int row) { return 61 + 12 * row + 6; }

TEST(LineMarks, AClickTogglesTheLineUnderItsRow) {
    LineMarks marks;
    EXPECT_TRUE(marks.Toggle(LineMarks::RowAt(YOfRow(2)), 5, kRows, 100));
    EXPECT_TRUE(marks.IsMarked(7));
    EXPECT_EQ(marks.MarkedLines(), (Lines{7}));
    EXPECT_TRUE(marks.Toggle(LineMarks::RowAt(YOfRow(2)), 5, kRows, 100));
    EXPECT_FALSE(marks.IsMarked(7));
    EXPECT_TRUE(marks.MarkedLines().empty());
}

TEST(LineMarks, ClicksOutsideTheLinesOnShowChangeNothing) {
    LineMarks marks;
    EXPECT_EQ(LineMarks::RowAt(59), -1);  // the header panel's last pixel row
    EXPECT_EQ(LineMarks::RowAt(60), 0);
    EXPECT_FALSE(marks.Toggle(LineMarks::RowAt(59), 0, kRows, 100));
    EXPECT_FALSE(marks.Toggle(kRows, 0, kRows, 100));      // below the view
    EXPECT_FALSE(marks.Toggle(4, 0, kRows, 4));            // below the last line
    EXPECT_TRUE(marks.MarkedLines().empty());
}

TEST(LineMarks, CoverEveryLineOfALongMessageInOrder) {
    LineMarks marks;
    marks.Toggle(3, 5000, kRows, 6000);
    marks.Toggle(0, 200, kRows, 6000);
    marks.Toggle(1, 0, kRows, 6000);
    EXPECT_EQ(marks.MarkedLines(), (Lines{1, 200, 5003}));
    marks.Clear();
    EXPECT_TRUE(marks.MarkedLines().empty());
    EXPECT_FALSE(marks.IsMarked(5003));
}

}  // namespace
}  // namespace lp
