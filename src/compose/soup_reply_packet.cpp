#include "compose/soup_reply_packet.h"

#include <cstdio>
#include <cstdlib>

#include "compose/outbox_replies.h"
#include "formats/cp437.h"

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
    for (const OutboxReply& reply : OutboxRepliesOf(outboxFile, marker, out.problems)) {
        const MessageExtras& extras = reply.extras;
        // The shown lines as LF lines in UTF-8.
        std::string lines;
        for (const std::string& line : reply.lines) lines += (reply.utf8() ? line : Cp437ToUtf8(line)) + '\n';
        const bool mail = reply.area->kind == "mail";
        std::string message = "From: " + HeaderText(marker.userAddress.empty() ? Utf8Of(extras.shown.from)
                                                                                : marker.userAddress,
                                                    true) + "\n";
        message += mail ? "To: " + HeaderText(Utf8Of(extras.shown.to), true) + "\n"
                        : "Newsgroups: " + reply.area->name + "\n";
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
    std::vector<std::pair<std::string, std::string>> files = {{"REPLIES", ""}};
    if (!mail.empty()) {
        files[0].second += "R0000001\tmail\tbn\n";
        files.emplace_back("R0000001.MSG", std::move(mail));
    }
    if (!news.empty()) {
        files[0].second += "R0000002\tnews\tBn\n";
        files.emplace_back("R0000002.MSG", std::move(news));
    }
    return PackFilesAsZip(zipPath, files);
}

}  // namespace lp
