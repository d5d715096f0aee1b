#pragma once
// A SOUP packet (mail and news from an Internet host) unpacked into a
// directory: AREAS names each message file (PREFIX.MSG), its area and how
// its messages are kept (a batch of rnews counts, a Unix mailbox, an MMDF
// mailbox, or four-byte lengths). Each area becomes a conference and each
// message one of a converted packet, its texts as UTF-8.

#include <string>
#include <string_view>
#include <vector>

#include "intake/converted_packet.h"

namespace lp {

// A directory of unpacked files that holds AREAS and no MESSAGES.DAT.
bool IsUnpackedSoupPacket(const std::string& directory);

struct SoupReading {
    ConvertedPacket packet;
    // What could not be read, a line each, naming the file and the message.
    std::vector<std::string> problems;
};

// name: the packet's, which names the system it came from. The user is the
// one most of its mail is addressed to (SOUP names nobody), else userName.
SoupReading ReadSoupPacket(const std::string& directory, std::string_view name, std::string_view userName);

}  // namespace lp
