#pragma once
// The writer's offset from UTC, as today's systems give it: HEADERS.DAT's
// WhenWritten ("20261201100000-0500  412c": the local time, its offset or
// "Z" for UTC, and the system's own zone code) or the @TZ top line (that zone code alone, in
// hexadecimal). The zone code keeps the minutes in its low 12 bits; a US or
// western zone (0x4000, 0x2000) lies west of UTC, any other east; daylight
// saving (0x8000) adds an hour.

#include <optional>
#include <string>
#include <string_view>

namespace lp {

// Minutes east of UTC; nothing when the value gives none (no offset, not
// a number, beyond 18 hours).
std::optional<int> ZoneOfWhenWritten(std::string_view value);
std::optional<int> ZoneOfCode(std::string_view hexadecimal);

// "-0500", "+0930", "+0000".
std::string ZoneText(int minutes);

}  // namespace lp
