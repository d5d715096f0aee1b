#pragma once
// Packets laid out as today's most-used QWK producer writes them, for tests
// and benchmarks, with what a reader must make of each message.
//
// The packet: MESSAGES.DAT (a banner block, then the messages; CP437
// messages end their lines with byte 227, UTF-8 messages with LF), its
// HEADERS.DAT (LF lines, one section a message in file order, "[hex
// offset]", "Utf8 = ..." first, "Key: value" lines, "Conference: N" last),
// CONTROL.DAT, DOOR.ID and TOREADER.EXT. The conferences are the e-mail
// conference 0 first, then four message areas in runs (1001, 1002 local,
// 2001 a QWK network with @VIA, 3001 a FidoNet echo with X-FTN keys).
//
// Each body opens with top lines, in an order that changes from message to
// message (every order of a set of lines comes round): the QWKE "To: ",
// "From: ", "Subject: " for texts over 25 bytes, and "@VIA: ", "@MSGID: ",
// "@REPLY: ", "@TZ: ", "@REPLYTO: ". Most have one blank line behind them,
// some none; a forwarded message has "Forwarded from NAME on DATE" right
// behind them, which is body text.
//
// Among the first messages of conference 1001 come, at fixed places, the
// cases that are easy to get wrong: a CP437 name with umlauts and ß, a CP437
// line holding π (written as '*', the producer's stand-in for a character
// equal to the line end), a Japanese subject of 32 kana (its header copy
// cut inside a character), a Cyrillic sender, a long To, a reply by the
// reference number only, replies whose id names no message (one with a
// reference number that finds its parent, one without), a message whose
// reference is its own number, and, on request, an invalid UTF-8 byte, a
// cycle of two messages and many replies to one message.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lp::test {

struct TodayOptions {
    int count = 200;  // messages
    uint32_t seed = 1;
    // Without HEADERS.DAT the long texts live only in the QWKE top lines,
    // the ids in @MSGID / @REPLY and the zone in @TZ.
    bool writeHeadersDat = true;
    double utf8Share = 0.25;  // of the messages, UTF-8; 0 gives none, 1 all
    // Two messages of conference 1001 that answer each other by id (its
    // 11th and 13th; needs 13 messages there).
    bool withCycle = false;
    // This many messages of conference 1001, from its 15th on, answer its
    // first message by id (fewer when the conference holds fewer).
    int repliesToOne = 0;
    bool announceMsgId = false;  // DOOR.ID lists CONTROLTYPE = MSGID
    // DOOR.ID lists CONTROLTYPE = UTF8 (the producer does not).
    bool announceUtf8 = false;
    bool invalidUtf8 = false;  // one UTF-8 message carries a byte 0xE9 that starts no character
};

// What a reader must make of one message.
struct TodayMessage {
    int64_t headerOffset = 0;  // of its 128-byte header in MESSAGES.DAT
    int blocks = 0;            // header included
    uint16_t conference = 0;
    uint32_t number = 0;
    uint32_t reference = 0;  // the header's reference field; 0 when it answers nothing
    bool utf8 = false;
    std::string charset;  // "utf-8" or "cp437"
    // The whole texts, UTF-8 (the header holds their first 25 bytes in the
    // message's charset).
    std::string from, to, subject;
    // Ids as HEADERS.DAT's Message-ID / In-Reply-To give them (@MSGID and
    // @REPLY carry the same; e-mail has no @MSGID). Empty: none.
    std::string messageId, inReplyTo;
    // Every body line as MESSAGES.DAT holds it, in the message's charset,
    // line ends left off: top lines, the blank behind them, the text.
    std::vector<std::string> writtenLines;
    size_t topLineCount = 0;    // of writtenLines, the top lines
    size_t firstShownLine = 0;  // of writtenLines, the first a reader shows (the eaten blank skipped)
    // The lines a reader shows: writtenLines from firstShownLine on, as
    // UTF-8 (a CP437 message through the project's CP437 table, so an ESC of
    // an ANSI line becomes U+2190 there; a UTF-8 one as it is). The '*' that
    // stood for π stays '*'.
    std::vector<std::string> lines;
    // The parent a reader must thread it under, by its header offset; -1 for
    // none. The rule: the message whose Message-ID equals this one's
    // In-Reply-To (or @REPLY); when no such message is in the packet, the
    // message of the same conference whose number equals the reference
    // field; never itself. In a cycle the link of the cycle's message that
    // comes first in the file is cut: of A (earlier) and B (later), which
    // answer each other, B keeps A as its parent and A has none.
    int64_t parentOffset = -1;
    // Minutes east of UTC: WhenWritten's offset, or without HEADERS.DAT the
    // @TZ code. A message written at UTC has none without HEADERS.DAT: the
    // producer writes no @TZ for zone code 0 (and "Z" for the offset in
    // WhenWritten).
    std::optional<int> zoneMinutes;
    bool invalidUtf8 = false;  // its text holds the byte that is no UTF-8
    bool forwarded = false;    // a "Forwarded from" line opens the shown text
};

struct TodayPacket {
    // The files' bytes; headersDat is empty when none is written.
    std::string messagesDat, headersDat, controlDat, doorId, toReaderExt;
    std::vector<TodayMessage> messages;     // in file order
    std::string userName;                   // CONTROL.DAT's user
    int toAll = 0;                          // messages whose To is "All"
    int manyRepliesTo = -1;                 // the message repliesToOne answer (index), -1 without
    int cycleFirst = -1, cycleSecond = -1;  // A and B of withCycle (indexes), -1 without
};

// The packet and its expectations, in memory; the same options give the
// same bytes.
TodayPacket MakeTodayPacket(const TodayOptions& options);

// Writes MESSAGES.DAT, HEADERS.DAT (when the packet has one), CONTROL.DAT,
// DOOR.ID and TOREADER.EXT into directory, which must exist. False when a
// file cannot be written.
bool WriteTodayPacket(const std::string& directory, const TodayPacket& packet);

}  // namespace lp::test
