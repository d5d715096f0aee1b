#include "compose/outbox_replies.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "formats/body_text.h"
#include "formats/headers_dat.h"
#include "platform/archive.h"
#include "platform/files.h"

namespace lp {

std::vector<OutboxReply> OutboxRepliesOf(std::string_view outboxFile, const RepliesMarker& marker,
                                         std::vector<std::string>& problems) {
    std::vector<OutboxReply> replies;
    static const HeadersDat kNoHeaders;
    int number = 0;
    for (size_t at = 0; at + kBlockSize <= outboxFile.size();) {
        const QwkHeader header = HeaderFromBytes(outboxFile.substr(at, kBlockSize));
        const int32_t blocks = ParseNumBlocks(header);
        if (!IsPlausible(blocks, static_cast<int64_t>(outboxFile.size() - at - kBlockSize))) {
            at += kBlockSize;  // the outbox's name block, or damage: on to the next block
            continue;
        }
        OutboxReply reply;
        reply.number = ++number;
        reply.header = header;
        const size_t offset = at;
        const std::string_view body = outboxFile.substr(at + kBlockSize, static_cast<size_t>(BodyBytes(blocks)));
        at += kBlockSize * static_cast<size_t>(blocks);
        const uint16_t conference = ConferenceOf(header);
        for (const ReplyArea& area : marker.areas)
            if (area.conference == conference) reply.area = &area;
        if (!reply.area) {
            problems.push_back(reply.Which() + " is for conference " + std::to_string(conference) +
                               ", which the packet has no area for");
            continue;
        }
        reply.extras = ReadMessageExtras(kNoHeaders, true, header, static_cast<int64_t>(offset), body);
        const std::string text =
            ShownBodyText(body.substr(std::min(reply.extras.top.bodyBytes, body.size())), reply.utf8()).text;
        for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            reply.lines.push_back(text.substr(start, end - start));
        replies.push_back(std::move(reply));
    }
    return replies;
}

Result PackFilesAsZip(const std::string& zipPath, const std::vector<std::pair<std::string, std::string>>& files) {
    std::string pattern = zipPath + ".tmp-XXXXXX";
    if (!mkdtemp(pattern.data())) return Result::Failure("cannot make a directory beside " + zipPath);
    const std::string dir = pattern;
    std::vector<std::string> paths;
    Result result = Result::Success();
    for (const auto& [name, bytes] : files) {
        paths.push_back(JoinPath(dir, name));
        if (!(result = ReplaceFileAtomically(paths.back(), bytes)).ok) break;
    }
    if (result.ok) result = PackZip(zipPath, paths);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return result;
}

}  // namespace lp
