#pragma once
// A calendar time for tests: year, month 1-12, day, hour, minute.

#include <ctime>

namespace lp::test {

inline std::tm TimeAt(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    return t;
}

}  // namespace lp::test
