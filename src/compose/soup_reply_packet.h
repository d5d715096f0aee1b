#pragma once
// The replies of an outbox file to a system whose packets come in SOUP, as
// the SOUP reply packet its host takes: REPLIES, and a message file for the
// mail and one for the news, each message behind its four-byte length. A
// reply becomes an Internet message in UTF-8: From (the user's address),
// To for mail or Newsgroups for news, Subject (the long texts), Date, and
// In-Reply-To and References naming the message it answers.

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "intake/converted_packet.h"
#include "platform/result.h"

namespace lp {

struct SoupReply {
    std::string kind;     // "mail" or "news"
    std::string message;  // header, empty line, body; LF line ends
};

struct SoupReplies {
    std::vector<SoupReply> replies;
    // Replies that cannot go (their conference is no area of the packet),
    // a line each; they stay in the outbox.
    std::vector<std::string> problems;
};

// outboxFile: the bytes of the outbox file (QWK blocks, as the send wrote them).
SoupReplies SoupRepliesOf(std::string_view outboxFile, const RepliesMarker& marker, const std::tm& now);

// Writes the reply packet, a ZIP at zipPath, whole or not at all; files
// made on the way go again.
[[nodiscard]] Result WriteSoupReplyPacket(const SoupReplies& replies, const std::string& zipPath);

}  // namespace lp
