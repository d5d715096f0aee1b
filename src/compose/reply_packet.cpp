#include "compose/reply_packet.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "formats/cp437.h"
#include "formats/header_fields.h"
#include "formats/headers_dat.h"
#include "formats/long_fields.h"
#include "formats/packet_abilities.h"
#include "formats/qwk_header.h"
#include "formats/settings.h"
#include "formats/text.h"
#include "formats/top_lines.h"
#include "platform/files.h"
#include "state/app_state.h"

namespace lp {

namespace {

constexpr size_t kShortField = 25;
constexpr const char* kHeadersDatName = "HEADERS.DAT";
constexpr const char* kPackingDirectory = "PACKING";
constexpr std::string_view kIniLineEnd = "\r\n";
constexpr std::string_view kReplyKeyword = "@REPLY";

// The top-line run the send writes: only @REPLY, To and Subject, each To and
// Subject longer than the header's copy (in a UTF-8 body also one that is
// not plain ASCII), then the empty line (which the reader counts with them).
bool IsSendersRun(const TopLines& top, bool utf8) {
    if (top.empty() || top.lines.empty()) return false;
    for (const TopLine& line : top.lines) {
        if (line.keyword == kReplyKeyword) continue;
        if (line.keyword != "To" && line.keyword != "Subject") return false;
        if (line.value.size() <= kShortField && !(utf8 && !IsPlainAscii(line.value))) return false;
    }
    return top.lineCount == static_cast<int>(top.lines.size()) + 1;
}

bool HasLongField(const TopLines& top) { return !top.fields.to.empty() || !top.fields.subject.empty(); }

// A message's section: To and Subject (the long text, else the header's
// copy), In-Reply-To when it answers a message by id. The system takes a
// REP's HEADERS.DAT only when every message has its section. A message
// written in UTF-8 (utf8) says so first, and its section's texts are UTF-8:
// the copies, CP437, converted.
void AppendSection(std::string& headersDat, int64_t offset, const QwkHeader& header, const TopLines* top, bool utf8) {
    HeaderFields copies;
    QuickCopy(header, copies);
    auto value = [utf8](const std::string* longText, const std::string& copy) {
        if (longText && !longText->empty()) return *longText;
        return utf8 ? Cp437ToUtf8(TrimTrailingBlanks(copy)) : TrimTrailingBlanks(copy);
    };
    headersDat += HeaderSectionName(offset);
    headersDat += kIniLineEnd;
    if (utf8) headersDat.append("Utf8 = true").append(kIniLineEnd);
    headersDat.append("To = ").append(value(top ? &top->fields.to : nullptr, copies.to)).append(kIniLineEnd);
    headersDat.append("Subject = ")
        .append(value(top ? &top->fields.subject : nullptr, copies.subj))
        .append(kIniLineEnd);
    if (top && !top->replyId.empty()) headersDat.append("In-Reply-To = ").append(top->replyId).append(kIniLineEnd);
    headersDat += kIniLineEnd;
}

// The line end of a body in its charset.
char LineEndOf(bool utf8) { return utf8 ? '\n' : kQwkLineEnd; }

// The message with the body's first `skip` bytes replaced by `top`, padded
// anew with blanks to whole blocks; the header's NumBlocks made to fit.
std::string WithTopOf(QwkHeader header, std::string_view top, std::string_view body, size_t skip, bool utf8) {
    std::string_view rest = body.substr(skip);
    size_t lastEnd = rest.rfind(LineEndOf(utf8));
    std::string text(top);
    text += rest.substr(0, lastEnd == std::string_view::npos ? 0 : lastEnd + 1);
    if (text.size() % kBlockSize != 0) text.append(kBlockSize - text.size() % kBlockSize, ' ');
    const std::string blocks = DecimalText(1 + static_cast<int64_t>(text.size() / kBlockSize));
    std::memset(header.blocks, ' ', sizeof header.blocks);
    std::memcpy(header.blocks, blocks.data(), std::min(blocks.size(), sizeof header.blocks));
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    return bytes + text;
}

// What stays at the top of a body for a system that would show To and
// Subject lines as text: the @REPLY line (the system reads it for every
// user) and the empty line behind it.
std::string ReplyLineOnly(const TopLines& top, bool utf8) {
    if (top.replyId.empty()) return {};
    std::string line = std::string(kReplyKeyword) + ": " + top.replyId;
    line += LineEndOf(utf8);
    line += LineEndOf(utf8);
    return line;
}

std::string BaseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

ReplyLongFields LongFieldsForReplyPacket(std::string_view msgFile, bool keepKludges) {
    ReplyLongFields result;
    std::string copy;
    bool stripped = false;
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
        // A reply to a UTF-8 message may be written in UTF-8 (its bytes tell),
        // any other in CP437.
        const bool utf8 = MessageCharset(nullptr, body, true) == Charset::kUtf8;
        const TopLines top = ReadTopLines(body, header, utf8 ? Charset::kUtf8 : Charset::kCp437);
        const bool ours = IsSendersRun(top, utf8);
        const int64_t offset = keepKludges ? at : static_cast<int64_t>(copy.size());
        AppendSection(result.headersDat, offset, header, ours ? &top : nullptr, utf8);
        if (ours || utf8) ++result.messages;
        if (!keepKludges && ours && HasLongField(top)) {
            copy += WithTopOf(header, ReplyLineOnly(top, utf8), body, top.bodyBytes, utf8);
            stripped = true;
        } else if (!keepKludges) {
            copy.append(message);
        }
        at += static_cast<int64_t>(message.size());
    }
    if (result.messages == 0) {
        result.headersDat.clear();
        return result;
    }
    if (stripped) {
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
