#pragma once
// A message text of a Blue Wave packet's DAT file, split as a reader shows
// it: the blank that marks its start is no text; CR ends a line and LF is
// passed over; a soft CR (0x8D) is passed over too unless kept (in CP437 it
// is also a letter); a NUL, which the format forbids, reads as a blank. A
// line that starts with Ctrl-A is hidden: a FidoNet kludge, or in an
// Internet area a line of the RFC header.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lp {

struct BwText {
    std::vector<std::string> lines;   // shown, without their ends
    std::vector<std::string> hidden;  // without the Ctrl-A
    bool markedStart = true;          // the text began with its blank
};

BwText SplitBwText(std::string_view text, bool keepSoftCr = false);

// The value of the first hidden line "<key>: value" or "<key> value" (the
// FidoNet kludges name MSGID with a colon, FMPT without), key in any case;
// nothing when none has it.
std::optional<std::string> HiddenValue(const std::vector<std::string>& hidden, std::string_view key);

}  // namespace lp

namespace lp {

struct BwDate {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// FTI_REC.date, free-form: "01 Dec 26  10:30:00" (FidoNet's), with a
// weekday before it or without seconds, "12-01-26 10:30" (month first) or
// "2026-12-01". Two-digit years below 70 are of this century. Nothing when
// it holds no day, month and year.
std::optional<BwDate> ParseBwDate(std::string_view text);

}  // namespace lp
