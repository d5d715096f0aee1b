#include "view/body_scroll.h"

#include <gtest/gtest.h>

namespace lp {
namespace {

TEST(BodyScroll, MovesAndRefusals) {
    BodyScroll shortBody{0, 10, 19, 20};  // a 10-line body in a view of 20 rows
    EXPECT_FALSE(shortBody.PageDown());
    EXPECT_FALSE(shortBody.LineDown());
    EXPECT_FALSE(shortBody.PageUp());
    EXPECT_FALSE(shortBody.LineUp());
    EXPECT_EQ(shortBody.RangeMaximum(), 1);

    BodyScroll s{0, 100, 19, 20};
    EXPECT_EQ(s.RangeMaximum(), 80);
    ASSERT_TRUE(s.PageDown());
    EXPECT_EQ(s.topLine, 18);
    for (int i = 0; i < 10; ++i) s.PageDown();
    EXPECT_EQ(s.topLine, 81);  // stops where the last page starts
    EXPECT_FALSE(s.PageDown());
    ASSERT_TRUE(s.LineUp());
    EXPECT_EQ(s.topLine, 80);
    EXPECT_FALSE(s.LineDown());  // the last line is in the bottom row of 20
    ASSERT_TRUE(s.LineUp());
    ASSERT_TRUE(s.LineDown());
    EXPECT_EQ(s.topLine, 80);
    ASSERT_TRUE(s.PageUp());
    EXPECT_EQ(s.topLine, 60);  // a page up moves one line more than a page down
    s.topLine = 3;
    s.PageUp();
    EXPECT_EQ(s.topLine, 0);
}

}  // namespace
}  // namespace lp
