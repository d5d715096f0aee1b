#include "formats/top_lines.h"

#include <algorithm>
#include <cstring>

#include "formats/cp437.h"
#include "formats/header_fields.h"
#include "formats/text.h"

namespace lp {

namespace {

// The line that starts at `at`: ended as its message's body lines end, or
// by CR (CR LF) as QWKE allows; a CP437 body also by LF. Nothing when the
// line has no end.
std::optional<QwkLine> TopLineAt(std::string_view body, size_t at, bool utf8) {
    std::optional<QwkLine> line = NextQwkLine(body, at, utf8);
    const size_t limit = line ? line->textEnd : body.size();
    size_t cr = at;
    while (cr < limit && body[cr] != '\r' && (utf8 || body[cr] != '\n')) ++cr;
    if (cr == limit) return line;
    size_t next = cr + 1;
    if (body[cr] == '\r' && next < body.size() && body[next] == '\n') ++next;
    return QwkLine{at, cr, next};
}

std::string_view Trimmed(std::string_view value) {
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    return value;
}

std::string_view ValueAfter(std::string_view line, std::string_view keyword, bool utf8) {
    if (!StartsWithNoCase(line, keyword)) return {};
    std::string_view value = Trimmed(line.substr(keyword.size()));
    if (value.size() <= kMaxLongField) return value;
    return utf8 ? CutAtCharacter(value, kMaxLongField) : value.substr(0, kMaxLongField);
}

bool IsBlank(std::string_view line) {
    for (char c : line)
        if (c != ' ' && c != '\t') return false;
    return true;
}

}  // namespace

bool CouldOpenTopLines(std::string_view head) {
    if (head.empty()) return false;
    if (head[0] == '@') return true;
    for (std::string_view keyword : {"to:", "from:", "subject:"}) {
        const size_t n = std::min(head.size(), keyword.size());
        if (StartsWithNoCase(head.substr(0, n), keyword.substr(0, n))) return true;
    }
    return false;
}

std::string_view IdOf(std::string_view value) {
    value = Trimmed(value);
    size_t end = 0;
    while (end < value.size() && value[end] != ' ' && value[end] != '\t') ++end;
    return value.substr(0, end);
}

uint64_t IdHash(std::string_view id) {
    if (id.empty()) return 0;
    // Eight bytes a step (the last step's word padded with zeros, the length
    // mixed in first so that padding cannot make two ids alike), each step
    // a multiply and a shift; the load hashes two ids for every message.
    auto mix = [](uint64_t x) {
        x *= 0xbf58476d1ce4e5b9ULL;
        return x ^ (x >> 31);
    };
    uint64_t hash = mix(0x9e3779b97f4a7c15ULL ^ id.size());
    for (size_t at = 0; at < id.size(); at += 8) {
        uint64_t word = 0;
        std::memcpy(&word, id.data() + at, std::min<size_t>(8, id.size() - at));
        hash = mix(hash ^ word);
    }
    hash ^= hash >> 29;
    hash *= 0x94d049bb133111ebULL;
    hash ^= hash >> 32;
    return hash == 0 ? 1 : hash;
}

TopLines ReadTopLines(std::string_view body, const QwkHeader& header, Charset charset, bool keepLines) {
    const bool utf8 = charset == Charset::kUtf8;
    // The header's copies, read only once a QWKE line asks for them.
    HeaderFields copies;
    bool copied = false;
    TopLines top;
    struct Kind {
        std::string_view keyword;  // with its colon
        std::string* value;
        const std::string* copy;  // QWKE: the header copy the value must agree with
    };
    Kind kinds[] = {{"To:", &top.fields.to, &copies.to},
                    {"From:", &top.fields.from, &copies.from},
                    {"Subject:", &top.fields.subject, &copies.subj},
                    {"@VIA:", &top.via, nullptr},
                    {"@MSGID:", &top.msgId, nullptr},
                    {"@REPLY:", &top.replyId, nullptr},
                    {"@TZ:", &top.zone, nullptr},
                    {"@REPLYTO:", &top.replyTo, nullptr}};
    size_t at = 0;
    for (;;) {
        std::optional<QwkLine> line = TopLineAt(body, at, utf8);
        if (!line) break;
        const std::string_view text = line->Text(body);
        bool taken = false;
        for (Kind& kind : kinds) {
            std::string_view value = ValueAfter(text, kind.keyword, utf8);
            if (value.empty() || !kind.value->empty()) continue;
            if (kind.copy && !copied) {
                QuickCopy(header, copies);
                copied = true;
            }
            if (kind.copy && !AgreesWithCopy(value, *kind.copy)) continue;
            *kind.value = value;
            if (keepLines)
                top.lines.push_back({std::string(kind.keyword.substr(0, kind.keyword.size() - 1)), std::string(value)});
            taken = true;
            break;
        }
        if (!taken) break;
        at = line->next;
        ++top.lineCount;
    }
    if (top.lineCount == 0) return top;
    if (auto blank = TopLineAt(body, at, utf8); blank && IsBlank(blank->Text(body))) {
        at = blank->next;
        ++top.lineCount;
    }
    top.bodyBytes = at;
    return top;
}

}  // namespace lp
