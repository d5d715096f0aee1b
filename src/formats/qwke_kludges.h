#pragma once
// QWKE kludge lines: "To: ", "From: " and "Subject: " lines at the very top
// of a body that carry a field longer than the header's 25 characters.
//
// What counts:
// - only a run of such lines from the first byte of the body on; the first
//   line that is none ends the run;
// - each keyword once, any case, at the start of its line, then any blanks
//   and a value that is not empty (trailing blanks trimmed; at most
//   kMaxLongField bytes kept);
// - a line ends with 0xE3, as every body line, or with CR (CR LF, LF): the
//   QWKE description allows a carriage return there. A line without an end
//   runs into the block's padding and is not a kludge;
// - the value must agree with the header's copy of its field
//   (AgreesWithCopy), so a body that merely begins with "From: somebody" (a
//   forwarded letter) keeps that line;
// - one blank line right behind the run is eaten with it: producers write
//   one there, and the description says to cope when it is missing.

#include <cstddef>
#include <string_view>

#include "formats/long_fields.h"
#include "formats/qwk_header.h"

namespace lp {

struct QwkeKludges {
    LongFields fields;     // the values (utf8 stays false: the body's charset decides)
    size_t bodyBytes = 0;  // the start of the body they take, blank line included: the view leaves it out
    int lines = 0;         // the lines those bytes hold
    bool empty() const { return bodyBytes == 0; }
};

// body: the bytes behind the header, as the message file holds them.
QwkeKludges ReadQwkeKludges(std::string_view body, const QwkHeader& header);

}  // namespace lp
