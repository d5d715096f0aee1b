#pragma once
// The lines a system writes at the very top of a body, before the text, in
// any order: the QWKE lines "To: ", "From: " and "Subject: " (a field
// longer than the header's 25 characters) and the QWKnet lines "@VIA: "
// (the route), "@MSGID: " (the message's id), "@REPLY: " (the id of the
// message answered), "@TZ: " (the writer's zone code, hexadecimal) and
// "@REPLYTO: ".
//
// What counts:
// - only a run of such lines from the first byte of the body on; the first
//   line that is none ends the run;
// - each keyword once, any case, at the start of its line, then any blanks
//   and a value that is not empty (trailing blanks trimmed; at most
//   kMaxLongField bytes kept, cut at a whole character in UTF-8);
// - a line ends as a body line of its message ends (QwkLineEndFrom), or
//   with CR (CR LF): the QWKE description allows a carriage return there.
//   A CP437 body also ends one with LF. A line without an end runs into the
//   block's padding and is not a top line;
// - a QWKE value must agree with the header's copy of its field
//   (AgreesWithCopy), so a body that merely begins with "From: somebody" (a
//   forwarded letter) keeps that line;
// - one blank line right behind the run is eaten with it: producers write
//   one there, and the description says to cope when it is missing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/long_fields.h"
#include "formats/qwk_header.h"

namespace lp {

struct TopLine {
    std::string keyword;  // as the table below names it: "@MSGID", "Subject"
    std::string value;
};

struct TopLines {
    LongFields fields;  // the QWKE values (utf8 stays false: the body's charset decides)
    std::string via, msgId, replyId, zone, replyTo;
    std::vector<TopLine> lines;  // every line taken, in body order
    size_t bodyBytes = 0;        // the start of the body they take, blank line included: the view leaves it out
    int lineCount = 0;           // the lines those bytes hold
    bool empty() const { return bodyBytes == 0; }
};

// body: the bytes behind the header, as the message file holds them.
// keepLines false leaves TopLines::lines empty (the loader needs only the values).
TopLines ReadTopLines(std::string_view body, const QwkHeader& header, Charset charset, bool keepLines = true);

// Whether the first bytes of a body could open a top line: the loader reads
// a body whole only then.
bool CouldOpenTopLines(std::string_view head);

// The id part of an @MSGID, @REPLY, Message-ID or In-Reply-To value: up to
// its first blank, as systems compare them.
std::string_view IdOf(std::string_view value);
// An id as the loader keeps it: 0 for an empty id, never 0 otherwise.
uint64_t IdHash(std::string_view id);

}  // namespace lp
