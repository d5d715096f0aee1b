#include "formats/written_zone.h"

#include <cstdio>
#include <cstdlib>

namespace lp {

namespace {

constexpr int kMaxMinutes = 18 * 60;
constexpr unsigned kDaylight = 0x8000, kUsZone = 0x4000, kWesternZone = 0x2000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<int> Bounded(int minutes) {
    if (minutes < -kMaxMinutes || minutes > kMaxMinutes) return std::nullopt;
    return minutes;
}

}  // namespace

std::optional<int> ZoneOfWhenWritten(std::string_view value) {
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    // YYYYMMDDhhmmss, then "Z" for UTC or the sign and four digits.
    constexpr size_t kStamp = 14;
    if (value.size() < kStamp + 1) return std::nullopt;
    for (size_t i = 0; i < kStamp; ++i)
        if (!IsDigit(value[i])) return std::nullopt;
    if (value[kStamp] == 'Z') return 0;
    if (value.size() < kStamp + 5) return std::nullopt;
    const char sign = value[kStamp];
    if (sign != '+' && sign != '-') return std::nullopt;
    for (size_t i = kStamp + 1; i < kStamp + 5; ++i)
        if (!IsDigit(value[i])) return std::nullopt;
    const int hours = (value[kStamp + 1] - '0') * 10 + (value[kStamp + 2] - '0');
    const int minutes = (value[kStamp + 3] - '0') * 10 + (value[kStamp + 4] - '0');
    if (minutes >= 60) return std::nullopt;
    const int offset = hours * 60 + minutes;
    return Bounded(sign == '-' ? -offset : offset);
}

std::optional<int> ZoneOfCode(std::string_view hexadecimal) {
    while (!hexadecimal.empty() && hexadecimal.front() == ' ') hexadecimal.remove_prefix(1);
    while (!hexadecimal.empty() && hexadecimal.back() == ' ') hexadecimal.remove_suffix(1);
    if (hexadecimal.empty() || hexadecimal.size() > 4) return std::nullopt;
    unsigned code = 0;
    for (char c : hexadecimal) {
        int digit = IsDigit(c) ? c - '0' : (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10 : -1;
        if (digit < 0) return std::nullopt;
        code = code * 16 + static_cast<unsigned>(digit);
    }
    int minutes = static_cast<int>(code & 0xFFF);
    if (code & (kUsZone | kWesternZone)) minutes = -minutes;
    if (code & kDaylight) minutes += 60;
    return Bounded(minutes);
}

std::string ZoneText(int minutes) {
    const int magnitude = std::abs(minutes);
    char text[8];
    std::snprintf(text, sizeof text, "%c%02d%02d", minutes < 0 ? '-' : '+', magnitude / 60 % 100, magnitude % 60);
    return text;
}

}  // namespace lp
