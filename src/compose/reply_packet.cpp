#include "compose/reply_packet.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "formats/headers_dat.h"
#include "formats/packet_abilities.h"
#include "formats/qwk_header.h"
#include "formats/qwke_kludges.h"
#include "formats/settings.h"
#include "formats/text.h"
#include "platform/files.h"
#include "state/app_state.h"

namespace lp {

namespace {

constexpr size_t kShortField = 25;
constexpr const char* kHeadersDatName = "HEADERS.DAT";
constexpr const char* kPackingDirectory = "PACKING";
constexpr std::string_view kIniLineEnd = "\r\n";

// The kludge run the send writes: only To and Subject, each longer than the
// header's copy, then the empty line (which the reader counts with them).
bool IsSendersRun(const QwkeKludges& kludges) {
    if (kludges.empty() || !kludges.fields.from.empty()) return false;
    int fields = 0;
    for (const std::string* text : {&kludges.fields.to, &kludges.fields.subject}) {
        if (text->empty()) continue;
        if (text->size() <= kShortField) return false;
        ++fields;
    }
    return fields > 0 && kludges.lines == fields + 1;
}

void AppendSection(std::string& headersDat, int64_t offset, const LongFields& fields) {
    headersDat += HeaderSectionName(offset);
    headersDat += kIniLineEnd;
    if (!fields.to.empty()) headersDat.append("To = ").append(fields.to).append(kIniLineEnd);
    if (!fields.subject.empty()) headersDat.append("Subject = ").append(fields.subject).append(kIniLineEnd);
    headersDat += kIniLineEnd;
}

// The body without its first `skip` bytes, padded anew with blanks to whole
// blocks; the header's NumBlocks made to fit.
std::string WithoutKludges(QwkHeader header, std::string_view body, size_t skip) {
    std::string_view rest = body.substr(skip);
    size_t lastEnd = rest.rfind(kQwkLineEnd);
    std::string text(rest.substr(0, lastEnd == std::string_view::npos ? 0 : lastEnd + 1));
    if (text.size() % kBlockSize != 0) text.append(kBlockSize - text.size() % kBlockSize, ' ');
    const std::string blocks = DecimalText(1 + static_cast<int64_t>(text.size() / kBlockSize));
    std::memset(header.blocks, ' ', sizeof header.blocks);
    std::memcpy(header.blocks, blocks.data(), std::min(blocks.size(), sizeof header.blocks));
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    return bytes + text;
}

std::string BaseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

ReplyLongFields LongFieldsForReplyPacket(std::string_view msgFile, bool keepKludges) {
    ReplyLongFields result;
    std::string copy;
    const int64_t size = static_cast<int64_t>(msgFile.size());
    int64_t at = std::min<int64_t>(kBlockSize, size);
    copy.append(msgFile.substr(0, static_cast<size_t>(at)));
    while (size - at >= kBlockSize) {
        const QwkHeader header = HeaderFromBytes(msgFile.substr(static_cast<size_t>(at)));
        const int32_t numBlocks = ParseNumBlocks(header);
        if (!IsPlausible(numBlocks, size - at - kBlockSize)) {
            copy.append(msgFile.substr(static_cast<size_t>(at), kBlockSize));
            at += kBlockSize;
            continue;
        }
        const std::string_view message = msgFile.substr(static_cast<size_t>(at), kBlockSize + BodyBytes(numBlocks));
        const std::string_view body = message.substr(kBlockSize);
        const QwkeKludges kludges = ReadQwkeKludges(body, header);
        if (IsSendersRun(kludges)) {
            AppendSection(result.headersDat, keepKludges ? at : static_cast<int64_t>(copy.size()), kludges.fields);
            ++result.messages;
            if (!keepKludges) copy += WithoutKludges(header, body, kludges.bodyBytes);
        } else if (!keepKludges) {
            copy.append(message);
        }
        at += static_cast<int64_t>(message.size());
    }
    if (result.messages == 0) return result;
    if (!keepKludges) {
        copy.append(msgFile.substr(static_cast<size_t>(at)));
        result.messageFile = std::move(copy);
    }
    return result;
}

ReplyPacketFiles PrepareReplyPacket(const AppState& state, std::vector<std::string> paths) {
    ReplyPacketFiles files;
    files.paths = std::move(paths);
    if (files.paths.size() < 2) return files;

    // What CheckPackets found at exit: WORK still holds the packet the
    // replies answer, unless an earlier exit emptied it.
    const bool known = state.workHasControl;
    const PacketAbilities abilities =
        known ? ReadPacketAbilities(ResolvePath(state.programDirectory, state.paths().workDir)) : PacketAbilities{};
    const bool takesHeadersDat = !known || abilities.headersDat;
    const bool keepKludges = !known || abilities.qwke;
    if (!takesHeadersDat) return files;

    const std::string outboxFile = files.paths[1];
    std::optional<std::string> bytes = ReadWholeFile(outboxFile);
    // The archiver tells what is wrong with a file that cannot be read.
    if (!bytes) return files;
    ReplyLongFields fields = LongFieldsForReplyPacket(*bytes, keepKludges);
    if (fields.messages == 0) return files;

    const std::string outbox = OutboxDirectory(state.programDirectory);
    if (fields.messageFile) {
        const std::string packing = JoinPath(outbox, kPackingDirectory);
        const std::string copyPath = JoinPath(packing, BaseName(outboxFile));
        Result made = MakeDirectory(packing);
        if (made.ok) made = ReplaceFileAtomically(copyPath, *fields.messageFile);
        if (!made.ok) {
            files.error = made.error;
            return files;
        }
        files.made.push_back(copyPath);
        files.paths[1] = copyPath;
    }
    const std::string headersPath = JoinPath(outbox, kHeadersDatName);
    if (Result written = ReplaceFileAtomically(headersPath, fields.headersDat); !written.ok) {
        files.error = written.error;
        return files;
    }
    files.made.push_back(headersPath);
    files.paths.push_back(headersPath);
    return files;
}

void RemoveMadeFiles(const ReplyPacketFiles& files) {
    std::error_code ignored;
    for (const std::string& path : files.made) {
        RemoveFile(path);
        // The directory goes only when empty: anything else in it is not ours.
        const std::filesystem::path directory = std::filesystem::path(path).parent_path();
        if (directory.filename() == kPackingDirectory) std::filesystem::remove(directory, ignored);
    }
}

}  // namespace lp
