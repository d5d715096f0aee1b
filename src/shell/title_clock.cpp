#include "shell/title_clock.h"

#include "formats/text.h"

namespace lp {

std::string ClockText(const std::tm& now) {
    int hour = now.tm_hour % 12 == 0 ? 12 : now.tm_hour % 12;
    std::string minutes = (now.tm_min < 10 ? "0" : "") + DecimalText(now.tm_min);
    return "The date is " + DecimalText(now.tm_mon + 1) + "-" + DecimalText(now.tm_mday) + "-" +
           DecimalText(now.tm_year + 1900) + " and the time is " + DecimalText(hour) + ":" + minutes;
}

std::optional<std::string> TitleForTick(int tickCount, int mode, const std::tm& now) {
    if (tickCount % 15 != 0) return std::nullopt;
    bool clock = mode == kTitleClock || (mode == kTitleAlternate && tickCount % 30 == 0);
    if (clock) return ClockText(now);
    return std::string(kVersionTitle);
}

}  // namespace lp
