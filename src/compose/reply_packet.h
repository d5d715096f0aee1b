#pragma once
// What goes into the reply packet beside the outbox file, for replies whose
// To or Subject is longer than the header's 25 characters, that answer a
// message by its id, or that are written in UTF-8.
//
// Such a reply waits in the outbox with top lines as the send writes them
// (ReplyTopLines, compose/send.h): "@REPLY: " and the id answered, the long
// texts as kludge lines, an empty line. The outbox file is what lives on
// between runs, the lines stay with their message when another one is
// deleted from the outbox, and the loader reads them back as it reads any
// packet's. At packing:
// - a system that takes HEADERS.DAT gets one beside <BBSID>.MSG with a
//   section for EVERY message of that .MSG (the system refuses a message
//   without one), named by the hexadecimal offset of its header there: To
//   and Subject (the long text, else the header's copy) and, for a reply
//   with an @REPLY line, In-Reply-To;
// - a reply written in UTF-8 (a body whose lines, ended by LF, are valid
//   UTF-8 with a byte >= 0x80) has its top lines read by the UTF-8 rule,
//   and its section opens with "Utf8 = true": the system then takes its
//   body and the section's To and Subject as UTF-8 (the header's CP437
//   copies converted where no top line carries the text). The send writes
//   To and Subject lines for each of its texts that is not plain ASCII, so
//   those count as long fields here;
// - a system that speaks QWKE reads the kludge lines where they are;
// - a system that takes HEADERS.DAT but not QWKE would show To and Subject
//   lines as the first lines of the text, so it gets a copy of the .MSG
//   without them (and the offsets of HEADERS.DAT are that copy's); the
//   @REPLY line stays, since the system reads it for every user;
// - what the system takes is what the packet in WORK announced; with no
//   packet there, HEADERS.DAT is written and the kludge lines stay: each
//   system then finds the long texts where it reads them.
// An outbox without such a reply, or for a system that takes no HEADERS.DAT
// (the send writes no UTF-8 for one), is packed exactly as it is, alone; the header's reference field and an
// @REPLY line in the body thread a reply there all the same.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lp {

struct AppState;

struct ReplyLongFields {
    // A section for every message; empty when no message carries a long
    // field or an @REPLY id, or is written in UTF-8.
    std::string headersDat;
    // The .MSG to pack in place of the outbox file, when kludge lines had
    // to come out of it.
    std::optional<std::string> messageFile;
    int messages = 0;  // the messages with long fields, an @REPLY id or a UTF-8 body
};

// msgFile: the bytes of an outbox file. Only a run of top lines as the send
// writes them counts: @REPLY, To and Subject only, each To and Subject text
// longer than 25 characters (or, in a UTF-8 body, not plain ASCII), and the
// empty line behind them; a body that merely starts with "To: somebody"
// keeps its line. keepKludges false: messageFile is the file without the To
// and Subject lines of those runs (an @REPLY line and its empty line stay,
// ended as the body's lines are; each message's NumBlocks made to fit).
// Blocks that hold no message are carried over as they are, without a
// section.
ReplyLongFields LongFieldsForReplyPacket(std::string_view msgFile, bool keepKludges);

struct ReplyPacketFiles {
    // For the archiver: the reply packet, then the files it packs.
    std::vector<std::string> paths;
    // Made for this packing alone (HEADERS.DAT in OUTBOX, the copy of the
    // .MSG in OUTBOX/PACKING): RemoveMadeFiles takes them away again.
    std::vector<std::string> made;
    // Not empty: a file could not be made; nothing is to be packed.
    std::string error;
};

// paths: the reply packet and the outbox file, as the archiver packs them
// when no reply carries long fields or an @REPLY id.
ReplyPacketFiles PrepareReplyPacket(const AppState& state, std::vector<std::string> paths);

// The made files and, once empty, OUTBOX/PACKING.
void RemoveMadeFiles(const ReplyPacketFiles& files);

}  // namespace lp
