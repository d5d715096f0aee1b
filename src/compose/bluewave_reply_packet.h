#pragma once
// The replies of an outbox file to a system whose packets come in Blue Wave,
// as the reply packet its door takes: BBSID.UPL (a 256-byte header naming
// the reader and the user, then a 320-byte record a reply: from, to,
// subject, attributes, the time, the number answered, its text file and the
// echotag of its area) and a text file a reply (CR lines, CP437; in an
// Internet area behind the hidden lines the door makes header lines of: a
// long Subject, and a newsgroup's name and References). Written for doors
// of layout version 3 and later, which all read the UPL.

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "intake/converted_packet.h"
#include "platform/result.h"

namespace lp {

struct BlueWaveReplies {
    std::string upl;                                        // BBSID.UPL's bytes
    std::vector<std::pair<std::string, std::string>> texts;  // file name, bytes
    // Replies that cannot go, a line each; they stay in the outbox.
    std::vector<std::string> problems;
};

// outboxFile: the bytes of the outbox file, as the send wrote them.
BlueWaveReplies BlueWaveRepliesOf(std::string_view outboxFile, const RepliesMarker& marker, std::time_t now);

// Writes the reply packet, a ZIP at zipPath (BBSID.NEW), whole or not at
// all, holding BBSID.UPL and the text files.
[[nodiscard]] Result WriteBlueWaveReplyPacket(const BlueWaveReplies& replies, const std::string& bbsId,
                                              const std::string& zipPath);

}  // namespace lp
