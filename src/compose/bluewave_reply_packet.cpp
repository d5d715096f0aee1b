#include "compose/bluewave_reply_packet.h"

#include <cstdio>
#include <cstdlib>

#include "compose/outbox_replies.h"
#include "formats/cp437.h"
#include "formats/text.h"

namespace lp {

namespace {

constexpr size_t kHeaderSize = 256, kRecordSize = 320;
// Area flags and reply attributes, as the door reads them.
constexpr uint16_t kAliasName = 0x0002, kAnyName = 0x0004, kEcho = 0x0008, kNetmail = 0x0010, kPost = 0x0020;
constexpr uint16_t kPrivate = 0x0002, kReplyNetmail = 0x0010, kIsReply = 0x0020;

void PutText(std::string& record, size_t at, size_t size, std::string_view text) {
    const size_t n = std::min(text.size(), size - 1);  // NUL-ended within its field
    record.replace(at, n, text.substr(0, n));
}
void Put16(std::string& record, size_t at, uint32_t value) {
    record[at] = static_cast<char>(value & 0xFF);
    record[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}
void Put32(std::string& record, size_t at, uint32_t value) {
    Put16(record, at, value & 0xFFFF);
    Put16(record, at + 2, value >> 16);
}

// CP437, as the door takes texts.
std::string Cp437Of(const ShownField& field) { return field.utf8 ? Utf8ToCp437(field.text) : field.text; }

struct AreaKind {
    uint16_t flags = 0;
    uint8_t networkType = 0;
};

AreaKind KindOf(const ReplyArea& area) {
    AreaKind kind;
    const size_t slash = area.kind.find('/');
    const ParsedInt flags = ParseInt(std::string_view(area.kind).substr(0, slash));
    const ParsedInt type =
        slash == std::string::npos ? ParsedInt{} : ParseInt(std::string_view(area.kind).substr(slash + 1));
    if (flags.ok()) kind.flags = static_cast<uint16_t>(flags.value);
    if (type.ok()) kind.networkType = static_cast<uint8_t>(type.value);
    return kind;
}

std::string Header(const RepliesMarker& marker) {
    std::string header(kHeaderSize, '\0');
    std::string version = "1.15";
    for (char& c : version) c = static_cast<char>(c + 10);  // the kit stores each character plus 10
    PutText(header, 10, 20, version);
    header[30] = 1;
    header[31] = 15;
    PutText(header, 32, 80, "Larkpost");
    Put16(header, 112, kHeaderSize);
    Put16(header, 114, kRecordSize);
    PutText(header, 116, 44, marker.userAddress);
    PutText(header, 160, 44, marker.alias);
    PutText(header, 204, 16, "Larkpost");
    return header;
}

}  // namespace

BlueWaveReplies BlueWaveRepliesOf(std::string_view outboxFile, const RepliesMarker& marker, std::time_t now) {
    BlueWaveReplies out;
    out.upl = Header(marker);
    for (const OutboxReply& reply : OutboxRepliesOf(outboxFile, marker, out.problems)) {
        const ReplyArea& area = *reply.area;
        const MessageExtras& extras = reply.extras;
        const AreaKind kind = KindOf(area);
        // Version 3 says Internet with 1, revision 2 with 2.
        const bool internet = kind.networkType == (marker.version >= 3 ? 1 : 2);
        const bool netmail = (kind.flags & kEcho) && (kind.flags & kNetmail);
        if (!(kind.flags & kPost)) {
            out.problems.push_back(reply.Which() + " is for " + area.name + ", where the system takes no message");
            continue;
        }
        if (netmail && !internet) {
            out.problems.push_back(reply.Which() + " is NetMail for " + area.name +
                                   ", which needs a FidoNet address this version does not ask for");
            continue;
        }
        std::string record(kRecordSize, '\0');
        const std::string from = (kind.flags & kAnyName)    ? Cp437Of(extras.shown.from)
                                 : (kind.flags & kAliasName) && !marker.alias.empty() ? marker.alias
                                                                                      : marker.userAddress;
        PutText(record, 0, 36, from);
        const std::string to = Cp437Of(extras.shown.to);
        if (internet && netmail)
            PutText(record, 220, 100, to);  // the e-mail address goes to net_dest
        else if (!internet || !(kind.flags & kEcho))
            PutText(record, 36, 36, to);  // Usenet leaves To empty
        PutText(record, 72, 72, Cp437Of(extras.shown.subject));
        const QwkHeader& header = reply.header;
        const ParsedInt answered = ParseInt(BlanksTrimmed(std::string_view(header.ref, sizeof header.ref)));
        const uint32_t replyTo = answered.ok() && answered.value > 0 ? static_cast<uint32_t>(answered.value) & 0xFFFF : 0;
        uint16_t attributes = 0;
        if (header.status == '*' || header.status == '+') attributes |= kPrivate;
        if (netmail) attributes |= kReplyNetmail;
        if (replyTo) attributes |= kIsReply;
        Put16(record, 152, attributes);
        Put32(record, 156, static_cast<uint32_t>(now));
        Put32(record, 160, replyTo);
        char name[16];
        std::snprintf(name, sizeof name, "REPLY%03d.TXT", reply.number % 1000);
        PutText(record, 164, 13, name);
        PutText(record, 177, 21, area.name);
        Put16(record, 198, kind.flags);
        record[219] = static_cast<char>(kind.networkType);
        out.upl += record;

        // The text: its shown lines, each ended by CR, in CP437. In an
        // Internet area hidden lines go first, which the door turns into the
        // message's own header: a subject longer than the record holds, and
        // for a newsgroup its name and the id answered.
        std::string lines;
        if (internet) {
            const std::string subject = Cp437Of(extras.shown.subject);
            if (subject.size() > 71) lines += "\x01Subject: " + subject + '\r';
            if ((kind.flags & kEcho) && !netmail) {
                lines += "\x01Newsgroups: " + area.name + '\r';
                if (!extras.inReplyTo.empty()) lines += "\x01References: " + extras.inReplyTo + '\r';
            }
        }
        for (std::string line : reply.lines) {
            if (reply.utf8()) line = Utf8ToCp437(line);
            for (char& c : line)
                if (c == '\0' || c == '\x01') c = ' ';  // no NUL, no control line of the reader's
            lines += line + '\r';
        }
        out.texts.emplace_back(name, std::move(lines));
    }
    return out;
}

Result WriteBlueWaveReplyPacket(const BlueWaveReplies& replies, const std::string& bbsId, const std::string& zipPath) {
    std::vector<std::pair<std::string, std::string>> files = {{bbsId + ".UPL", replies.upl}};
    files.insert(files.end(), replies.texts.begin(), replies.texts.end());
    return PackFilesAsZip(zipPath, files);
}

}  // namespace lp
