#include "shell/title_clock.h"

#include <gtest/gtest.h>

#include "support/clock.h"

namespace lp {
namespace {

using test::TimeAt;

TEST(ClockText, TwelveHourDialWithoutLeadingZeros) {
    EXPECT_EQ(ClockText(TimeAt(1995, 7, 3, 13, 5)), "The date is 7-3-1995 and the time is 1:05");
    EXPECT_EQ(ClockText(TimeAt(2026, 12, 20, 0, 30)), "The date is 12-20-2026 and the time is 12:30");
    EXPECT_EQ(ClockText(TimeAt(2026, 1, 9, 12, 59)), "The date is 1-9-2026 and the time is 12:59");
    EXPECT_EQ(ClockText(TimeAt(2026, 1, 9, 23, 10)), "The date is 1-9-2026 and the time is 11:10");
}

TEST(TitleForTick, ModesEveryFifteenSeconds) {
    std::tm now = TimeAt(1995, 7, 3, 13, 5);
    std::string clock = ClockText(now);
    EXPECT_EQ(TitleForTick(14, kTitleClock, now), std::nullopt);
    EXPECT_EQ(TitleForTick(15, kTitleClock, now), clock);
    EXPECT_EQ(TitleForTick(15, kTitleVersion, now), "Larkpost v1.15");
    for (int tick : {30, 60, 90}) EXPECT_EQ(TitleForTick(tick, kTitleAlternate, now), clock) << tick;
    for (int tick : {15, 45, 75}) EXPECT_EQ(TitleForTick(tick, kTitleAlternate, now), "Larkpost v1.15") << tick;
}

}  // namespace
}  // namespace lp
