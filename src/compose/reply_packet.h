#pragma once
// What goes into the reply packet beside the outbox file, for replies whose
// To or Subject is longer than the header's 25 characters.
//
// Such a reply waits in the outbox with its long texts as kludge lines at the
// top of its body (LongFieldKludges, compose/send.h): the outbox file is what
// lives on between runs, the texts stay with their message when another one
// is deleted from the outbox, and the loader reads them back as it reads any
// packet's. At packing:
// - a system that takes HEADERS.DAT gets one beside <BBSID>.MSG, a section a
//   long-field message, named by the hexadecimal offset of its header in that
//   .MSG, with its long To and Subject;
// - a system that speaks QWKE reads the kludge lines where they are;
// - a system that takes HEADERS.DAT but not QWKE would show them as the first
//   lines of the text, so it gets a copy of the .MSG without them (and the
//   offsets of HEADERS.DAT are that copy's);
// - what the system takes is what the packet in WORK announced; with no
//   packet there, HEADERS.DAT is written and the kludge lines stay: each
//   system then finds the long texts where it reads them.
// An outbox without such a reply, or for a system that announced neither,
// is packed exactly as it is, alone.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lp {

struct AppState;

struct ReplyLongFields {
    std::string headersDat;  // empty when no message carries long fields
    // The .MSG to pack in place of the outbox file, when the kludge lines
    // had to come out of it.
    std::optional<std::string> messageFile;
    int messages = 0;  // the messages with long fields
};

// msgFile: the bytes of an outbox file. Only a run of kludge lines as the
// send writes them counts: To and Subject only, each text longer than 25
// characters, and the empty line behind them; a body that merely starts
// with "To: somebody" keeps its line. keepKludges false: messageFile is the
// file without those runs (each message's NumBlocks made to fit). Blocks
// that hold no message are carried over as they are.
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
// when no reply carries long fields.
ReplyPacketFiles PrepareReplyPacket(const AppState& state, std::vector<std::string> paths);

// The made files and, once empty, OUTBOX/PACKING.
void RemoveMadeFiles(const ReplyPacketFiles& files);

}  // namespace lp
