#pragma once
// A packet of another offline-mail format, written into WORK in the layout
// the rest of the program reads: MESSAGES.DAT with control.dat, the long
// fields, ids and zones in HEADERS.DAT, areas as conferences, and a DOOR.ID.
// Every index, view, search, database, thread and list then works on it as
// on a packet of today's systems. A reader of such a format fills a
// ConvertedPacket and hands it here.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace lp {

struct ConvertedMessage {
    uint16_t conference = 0;
    uint32_t number = 0;
    // UTF-8 when utf8, else CP437 bytes; of any length (the header keeps the
    // first 25 bytes, HEADERS.DAT the whole).
    std::string from, to, subject;
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    std::optional<int> zoneMinutes;  // the writer's offset from UTC, where known
    uint32_t reference = 0;           // the number of the message answered, 0 for none
    std::string messageId, inReplyTo;
    bool isPrivate = false, isRead = false;
    bool utf8 = false;
    std::vector<std::string> lines;  // the body's lines, without their ends
};

// What answering a conference takes: where its replies go.
struct ReplyArea {
    uint16_t conference = 0;
    std::string kind;  // "mail" or "news" in SOUP
    std::string name;  // the area's own name (a newsgroup's, an echotag)
};

struct ConvertedPacket {
    std::string format;  // what the packet was, for DOOR.ID: "Blue Wave", "SOUP"
    std::vector<ReplyArea> replyAreas;
    std::string userAddress;  // the user's own, where the packet gives it
    int version = 0;          // of the packet's layout, where the format has versions
    // What the system says to the user, shown as the packet's welcome screen
    // (WELCOME in WORK); empty for none.
    std::string welcome;
    std::string bbsName, bbsId, sysopName, userName, location;
    // The name the user also goes by on the system, when it has one: mail to
    // it is personal too (DOOR.ID's ALIAS).
    std::string aliasName;
    std::string creation;  // "MM-DD-YYYY,HH:MM:SS"
    std::vector<std::pair<uint16_t, std::string>> conferences;  // number, title
    std::vector<ConvertedMessage> messages;
    // What the conversion keeps for answering, written beside the packet:
    // file name (a plain name), bytes.
    std::vector<std::pair<std::string, std::string>> filesBeside;
};

// The 128-byte blocks of one message: header, then the body (CP437 lines
// end with byte 227, UTF-8 ones with LF), padded with blanks.
std::string ConvertedMessageBlocks(const ConvertedMessage& message);

// Writes MESSAGES.DAT, HEADERS.DAT, control.dat, DOOR.ID and the files
// beside into work, each whole; a message too long for 32,767 blocks is cut to fit. A failure
// names the file.
[[nodiscard]] Result WriteConvertedPacket(const std::string& work, const ConvertedPacket& packet);

// Beside the outbox file of a system whose packets come in another format,
// OUTBOX/BBSID.FMT names that format, so that its replies are never packed
// as a QWK reply packet its host cannot read.
// With it go the reply areas and the user's address, a line each.
[[nodiscard]] Result MarkRepliesFormat(const std::string& programDirectory, const ConvertedPacket& packet);
struct RepliesMarker {
    std::string format;  // empty for QWK
    std::string userAddress, alias;
    int version = 0;  // of the packet's layout, where the format has versions
    std::vector<ReplyArea> areas;
};
// What is marked for the outbox file msgFileName (BBSID.MSG).
RepliesMarker ReadRepliesMarker(const std::string& programDirectory, const std::string& msgFileName);


}  // namespace lp
