#include "compose/soup_reply_packet.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "formats/body_text.h"
#include "formats/cp437.h"
#include "formats/headers_dat.h"
#include "formats/message_extras.h"
#include "formats/qwk_header.h"
#include "platform/archive.h"
#include "platform/files.h"

namespace lp {

namespace {

std::string Base64(std::string_view bytes) {
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) group |= static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[(group >> 18) & 63];
        out += kDigits[(group >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(group >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[group & 63] : '=';
    }
    return out;
}

// A header text that is not plain ASCII as one encoded word; an address in
// angle brackets behind a name stays as it is.
std::string HeaderText(const std::string& utf8, bool address) {
    std::string name = utf8, rest;
    if (address) {
        const size_t open = utf8.find('<');
        if (open != std::string::npos) name = utf8.substr(0, open), rest = utf8.substr(open);
    }
    std::string text;
    for (char c : name) text += (c == '\r' || c == '\n') ? ' ' : c;
    if (!IsPlainAscii(text)) {
        const bool blank = !text.empty() && text.back() == ' ';
        if (blank) text.pop_back();
        text = "=?UTF-8?B?" + Base64(text) + "?=" + (blank ? " " : "");
    }
    return text + rest;
}

std::string Utf8Of(const ShownField& field) { return field.utf8 ? field.text : Cp437ToUtf8(field.text); }

std::string Date(const std::tm& t) {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    const long zone = t.tm_gmtoff / 60;
    std::snprintf(text, sizeof text, "%s, %d %s %d %02d:%02d:%02d %c%02ld%02ld", kDays[(t.tm_wday % 7 + 7) % 7],
                  t.tm_mday, kMonths[(t.tm_mon % 12 + 12) % 12], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec,
                  zone < 0 ? '-' : '+', std::labs(zone) / 60, std::labs(zone) % 60);
    return text;
}

void PutLength(std::string& file, size_t length) {
    file += static_cast<char>((length >> 24) & 0xFF);
    file += static_cast<char>((length >> 16) & 0xFF);
    file += static_cast<char>((length >> 8) & 0xFF);
    file += static_cast<char>(length & 0xFF);
}

}  // namespace

SoupReplies SoupRepliesOf(std::string_view outboxFile, const RepliesMarker& marker, const std::tm& now) {
    SoupReplies out;
    static const HeadersDat kNoHeaders;
    int number = 0;
    for (size_t at = 0; at + kBlockSize <= outboxFile.size();) {
        const QwkHeader header = HeaderFromBytes(outboxFile.substr(at, kBlockSize));
        const int32_t blocks = ParseNumBlocks(header);
        if (!IsPlausible(blocks, static_cast<int64_t>(outboxFile.size() - at - kBlockSize))) {
            at += kBlockSize;  // the outbox's name block, or damage: on to the next block
            continue;
        }
        ++number;
        const size_t offset = at;
        const std::string_view body = outboxFile.substr(at + kBlockSize, static_cast<size_t>(BodyBytes(blocks)));
        const uint16_t conference = ConferenceOf(header);
        at += kBlockSize * static_cast<size_t>(blocks);
        const ReplyArea* area = nullptr;
        for (const ReplyArea& a : marker.areas)
            if (a.conference == conference) area = &a;
        if (!area) {
            out.problems.push_back("Reply " + std::to_string(number) + " is for conference " +
                                   std::to_string(conference) + ", which the packet has no area for");
            continue;
        }
        const MessageExtras extras = ReadMessageExtras(kNoHeaders, true, header, static_cast<int64_t>(offset), body);
        const bool utf8 = extras.charset == Charset::kUtf8;
        // The shown lines, each ended by CR LF, as LF lines in UTF-8.
        const std::string text = ShownBodyText(body.substr(std::min(extras.top.bodyBytes, body.size())), utf8).text;
        std::string lines;
        for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
            const std::string_view line = std::string_view(text).substr(start, end - start);
            lines += utf8 ? std::string(line) : Cp437ToUtf8(line);
            lines += '\n';
        }

        const bool mail = area->kind == "mail";
        std::string message = "From: " + HeaderText(marker.userAddress.empty() ? Utf8Of(extras.shown.from)
                                                                                : marker.userAddress,
                                                    true) + "\n";
        message += mail ? "To: " + HeaderText(Utf8Of(extras.shown.to), true) + "\n"
                        : "Newsgroups: " + area->name + "\n";
        message += "Subject: " + HeaderText(Utf8Of(extras.shown.subject), false) + "\n";
        message += "Date: " + Date(now) + "\n";
        if (!extras.inReplyTo.empty()) {
            message += "In-Reply-To: " + extras.inReplyTo + "\n";
            message += "References: " + extras.inReplyTo + "\n";
        }
        message += "MIME-Version: 1.0\nContent-Type: text/plain; charset=UTF-8\nContent-Transfer-Encoding: 8bit\n\n";
        message += lines;
        out.replies.push_back({mail ? "mail" : "news", std::move(message)});
    }
    return out;
}

Result WriteSoupReplyPacket(const SoupReplies& replies, const std::string& zipPath) {
    std::string mail, news;
    for (const SoupReply& reply : replies.replies) {
        std::string& file = reply.kind == "mail" ? mail : news;
        PutLength(file, reply.message.size());
        file += reply.message;
    }
    std::string list;
    if (!mail.empty()) list += "R0000001\tmail\tbn\n";
    if (!news.empty()) list += "R0000002\tnews\tBn\n";
    // The files go into a directory of their own beside the packet.
    std::string pattern = zipPath + ".tmp-XXXXXX";
    if (!mkdtemp(pattern.data())) return Result::Failure("cannot make a directory beside " + zipPath);
    const std::string dir = pattern;
    std::vector<std::string> files;
    Result result = Result::Success();
    auto put = [&](const char* name, const std::string& bytes) {
        if (!result.ok) return;
        const std::string path = JoinPath(dir, name);
        result = ReplaceFileAtomically(path, bytes);
        files.push_back(path);
    };
    put("REPLIES", list);
    if (!mail.empty()) put("R0000001.MSG", mail);
    if (!news.empty()) put("R0000002.MSG", news);
    if (result.ok) result = PackZip(zipPath, files);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return result;
}

}  // namespace lp
