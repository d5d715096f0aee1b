#include "intake/converted_packet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "formats/cp437.h"
#include "formats/qwk_header.h"
#include "formats/text.h"
#include "formats/settings.h"
#include "formats/text_lines.h"
#include "platform/dos_pattern.h"
#include "platform/files.h"

namespace lp {

namespace {

template <size_t N>
void Put(char (&field)[N], std::string_view text, char fill = ' ') {
    std::memset(field, fill, N);
    std::memcpy(field, text.data(), std::min(text.size(), N));
}

std::string Digits(int value, int width) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

// A header field holds no line end, nor the byte that ends a CP437 line.
std::string OneLine(std::string_view text) {
    std::string line(text);
    std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return line;
}

std::string Body(const ConvertedMessage& m) {
    const char end = m.utf8 ? '\n' : kQwkLineEnd;
    std::string body;
    for (const std::string& line : m.lines) {
        std::string text = line;
        // The byte that would end the line early stands for itself no more.
        if (!m.utf8) std::replace(text.begin(), text.end(), kQwkLineEnd, '*');
        if (m.utf8) std::replace(text.begin(), text.end(), '\n', ' ');
        body += text;
        body += end;
    }
    const size_t most = static_cast<size_t>(kMaxBlocks - 1) * kBlockSize;
    if (body.size() > most) body.resize(most);
    body.resize((body.size() + kBlockSize - 1) / kBlockSize * kBlockSize, ' ');
    return body;
}

std::string WhenWritten(const ConvertedMessage& m) {
    std::string when = Digits(m.year, 4) + Digits(m.month, 2) + Digits(m.day, 2) + Digits(m.hour, 2) +
                       Digits(m.minute, 2) + Digits(m.second, 2);
    if (m.zoneMinutes) {
        const int zone = *m.zoneMinutes;
        const int magnitude = zone < 0 ? -zone : zone;
        when += (zone < 0 ? "-" : "+") + Digits(magnitude / 60, 2) + Digits(magnitude % 60, 2);
    }
    return when;
}

std::string Section(int64_t offset, const ConvertedMessage& m) {
    char name[32];
    std::snprintf(name, sizeof name, "[%llx]\n", static_cast<unsigned long long>(offset));
    std::string section = name;
    section += std::string("Utf8 = ") + (m.utf8 ? "true" : "false") + "\n";
    if (!m.messageId.empty()) section += "Message-ID: " + OneLine(m.messageId) + "\n";
    if (!m.inReplyTo.empty()) section += "In-Reply-To: " + OneLine(m.inReplyTo) + "\n";
    section += "WhenWritten: " + WhenWritten(m) + "\n";
    section += "Sender: " + OneLine(m.from) + "\n";
    section += "Subject: " + OneLine(m.subject) + "\n";
    section += "To: " + OneLine(m.to) + "\n";
    section += "Conference: " + std::to_string(m.conference) + "\n\n";
    return section;
}

std::string ControlDat(const ConvertedPacket& p) {
    std::vector<std::string> lines = {OneLine(p.bbsName), OneLine(p.location), "", OneLine(p.sysopName),
                                      "0," + OneLine(p.bbsId), OneLine(p.creation), OneLine(p.userName), "", "0",
                                      std::to_string(p.messages.size()),
                                      std::to_string(static_cast<int>(p.conferences.size()) - 1)};
    for (const auto& [number, title] : p.conferences) {
        lines.push_back(std::to_string(number));
        lines.push_back(OneLine(title));
    }
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

}  // namespace

std::string ConvertedMessageBlocks(const ConvertedMessage& m) {
    const std::string body = Body(m);
    QwkHeader h;
    std::memset(&h, ' ', sizeof h);
    h.status = m.isPrivate ? (m.isRead ? '*' : '+') : (m.isRead ? '-' : ' ');
    Put(h.num, std::to_string(m.number));
    Put(h.date, Digits(m.month, 2) + "-" + Digits(m.day, 2) + "-" + Digits(m.year % 100, 2));
    Put(h.time, Digits(m.hour, 2) + ":" + Digits(m.minute, 2));
    // The first 25 bytes of each text; a UTF-8 one may be cut inside a
    // character, as today's systems cut it.
    Put(h.to, OneLine(m.to));
    Put(h.from, OneLine(m.from));
    Put(h.subj, OneLine(m.subject));
    Put(h.password, "");
    Put(h.ref, m.reference ? std::to_string(m.reference) : "");
    Put(h.blocks, std::to_string(1 + body.size() / kBlockSize));
    h.active = static_cast<char>(0xE1);
    h.conf[0] = static_cast<unsigned char>(m.conference & 0xFF);
    h.conf[1] = static_cast<unsigned char>(m.conference >> 8);
    h.logical[0] = h.logical[1] = 0;
    h.netTag = ' ';
    std::string blocks(reinterpret_cast<const char*>(&h), sizeof h);
    return blocks + body;
}

Result WriteConvertedPacket(const std::string& work, const ConvertedPacket& packet) {
    std::string messages(kBlockSize, ' ');
    const std::string banner = "Converted by Larkpost from a " + packet.format + " packet";
    messages.replace(0, std::min(banner.size(), size_t{kBlockSize}), banner.substr(0, kBlockSize));
    std::string headers;
    for (const ConvertedMessage& m : packet.messages) {
        headers += Section(static_cast<int64_t>(messages.size()), m);
        messages += ConvertedMessageBlocks(m);
    }
    const std::string doorId = "DOOR = Larkpost " + OneLine(packet.format) + " conversion\r\nVERSION = 1\r\n" +
                               "SYSTEM = " + OneLine(packet.format) + "\r\nMIXEDCASE = YES\r\n" +
                               (packet.aliasName.empty() ? "" : "ALIAS = " + OneLine(packet.aliasName) + "\r\n");
    const std::pair<const char*, const std::string*> files[] = {
        {"MESSAGES.DAT", &messages}, {"HEADERS.DAT", &headers}, {"DOOR.ID", &doorId}};
    for (const auto& [name, bytes] : files)
        if (Result written = ReplaceFileAtomically(JoinPath(work, name), *bytes); !written.ok) return written;
    if (!packet.welcome.empty())
        if (Result written = ReplaceFileAtomically(JoinPath(work, "WELCOME"), packet.welcome); !written.ok)
            return written;
    for (const auto& [name, bytes] : packet.filesBeside) {
        // Only a plain name, which cannot lead out of work.
        if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..")
            return Result::Failure("not a file name of its own: " + OneLine(name));
        if (Result written = ReplaceFileAtomically(JoinPath(work, name), bytes); !written.ok) return written;
    }
    return ReplaceFileAtomically(JoinPath(work, "control.dat"), ControlDat(packet));
}

Result MarkRepliesFormat(const std::string& programDirectory, const ConvertedPacket& packet) {
    std::string text = OneLine(packet.format) + "\r\n";
    if (!packet.userAddress.empty()) text += "from\t" + OneLine(packet.userAddress) + "\r\n";
    if (!packet.aliasName.empty()) text += "alias\t" + OneLine(packet.aliasName) + "\r\n";
    if (packet.version != 0) text += "version\t" + std::to_string(packet.version) + "\r\n";
    for (const ReplyArea& area : packet.replyAreas)
        text += "area\t" + std::to_string(area.conference) + "\t" + OneLine(area.kind) + "\t" + OneLine(area.name) +
                "\r\n";
    return ReplaceFileAtomically(JoinPath(OutboxDirectory(programDirectory), packet.bbsId + ".FMT"), text);
}

RepliesMarker ReadRepliesMarker(const std::string& programDirectory, const std::string& msgFileName) {
    RepliesMarker marker;
    const std::string outbox = OutboxDirectory(programDirectory);
    const std::string stem = msgFileName.substr(0, msgFileName.rfind('.'));
    const std::optional<std::string> name = FindFileNoCase(outbox, stem + ".FMT");
    const auto lines = name ? ReadTextFile(JoinPath(outbox, *name), {.maxLine = 1024, .maxFile = 1 << 20})
                            : std::nullopt;
    if (!lines || lines->empty()) return marker;
    marker.format = std::string(BlanksTrimmed((*lines)[0]));
    for (size_t i = 1; i < lines->size(); ++i) {
        const std::string& line = (*lines)[i];
        if (line.starts_with("from\t")) {
            marker.userAddress = line.substr(5);
        } else if (line.starts_with("alias\t")) {
            marker.alias = line.substr(6);
        } else if (line.starts_with("version\t")) {
            const ParsedInt version = ParseInt(std::string_view(line).substr(8));
            if (version.ok() && version.value > 0 && version.value < 256) marker.version = static_cast<int>(version.value);
        } else if (line.starts_with("area\t")) {
            const size_t a = line.find('\t', 5), b = a == std::string::npos ? a : line.find('\t', a + 1);
            if (b == std::string::npos) continue;
            const ParsedInt number = ParseInt(std::string_view(line).substr(5, a - 5));
            if (!number.ok() || number.value < 0 || number.value > 65535) continue;
            marker.areas.push_back(
                {static_cast<uint16_t>(number.value), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
        }
    }
    return marker;
}


}  // namespace lp
