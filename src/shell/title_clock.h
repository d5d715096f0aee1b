#pragma once
// The window title the one-second timer sets: the clock or the version.

#include <ctime>
#include <optional>
#include <string>

namespace lp {

inline constexpr const char* kVersionTitle = "Larkpost v1.15";

enum TitleMode : int { kTitleClock = 0, kTitleVersion = 1, kTitleAlternate = 2 };

// "The date is 7-3-1995 and the time is 1:05": month and day without a
// leading zero, the hour on the 12-hour dial (0 is 12), no AM or PM.
std::string ClockText(const std::tm& now);

// The title for this tick, or nothing when the title stays: every 15
// seconds; in the alternate mode the clock at multiples of 30 and the
// version in between.
std::optional<std::string> TitleForTick(int tickCount, int mode, const std::tm& now);

}  // namespace lp
