#pragma once
// The replies of an outbox file as the writers of other formats' reply
// packets take them: each with its header, its area (from what the outbox's
// mark says of the packet's areas), its long fields and id answered, and its
// shown lines. And the packing of such a packet's files into a ZIP.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/message_extras.h"
#include "formats/qwk_header.h"
#include "intake/converted_packet.h"
#include "platform/result.h"

namespace lp {

struct OutboxReply {
    int number = 0;  // 1 for the first reply of the file
    QwkHeader header;
    const ReplyArea* area = nullptr;
    MessageExtras extras;            // its long fields, the id it answers, its charset
    std::vector<std::string> lines;  // its shown lines, in its charset (UTF-8 when extras says so)
    bool utf8() const { return extras.charset == Charset::kUtf8; }
    std::string Which() const { return "Reply " + std::to_string(number); }
};

// Every reply of outboxFile (the outbox's name block and damaged blocks are
// passed over) whose conference is one of marker's areas; a reply for
// another conference is a line in problems and stays in the outbox.
std::vector<OutboxReply> OutboxRepliesOf(std::string_view outboxFile, const RepliesMarker& marker,
                                         std::vector<std::string>& problems);

// Writes files (name, bytes) into a directory of their own beside zipPath
// and packs them there, whole or not at all; the directory goes again.
[[nodiscard]] Result PackFilesAsZip(const std::string& zipPath,
                                    const std::vector<std::pair<std::string, std::string>>& files);

}  // namespace lp
