#include "formats/qwke_kludges.h"

#include "formats/cp437.h"
#include "formats/header_fields.h"
#include "formats/text.h"

namespace lp {

namespace {


// The next line of body from at: its text and where the one behind it
// starts; nothing when the line has no end.
struct BodyLine {
    std::string_view text;
    size_t next = 0;
};

std::optional<BodyLine> LineAt(std::string_view body, size_t at) {
    size_t end = body.find_first_of(std::string_view("\xE3\r\n", 3), at);
    if (end == std::string_view::npos) return std::nullopt;
    size_t next = end + 1;
    if (body[end] == '\r' && next < body.size() && body[next] == '\n') ++next;
    return BodyLine{body.substr(at, end - at), next};
}

std::string_view ValueAfter(std::string_view line, std::string_view keyword) {
    if (!StartsWithNoCase(line, keyword)) return {};
    std::string_view value = line.substr(keyword.size());
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    if (value.size() <= kMaxLongField) return value;
    return IsValidUtf8(value) ? CutAtCharacter(value, kMaxLongField) : value.substr(0, kMaxLongField);
}

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace

QwkeKludges ReadQwkeKludges(std::string_view body, const QwkHeader& header) {
    HeaderFields copies;
    QuickCopy(header, copies);
    struct Kind {
        std::string_view keyword;
        std::string* value;
        const std::string* copy;
    };
    QwkeKludges kludges;
    Kind kinds[] = {{"To:", &kludges.fields.to, &copies.to},
                    {"From:", &kludges.fields.from, &copies.from},
                    {"Subject:", &kludges.fields.subject, &copies.subj}};
    size_t at = 0;
    for (;;) {
        auto line = LineAt(body, at);
        if (!line) break;
        bool taken = false;
        for (Kind& kind : kinds) {
            std::string_view value = ValueAfter(line->text, kind.keyword);
            if (value.empty() || !kind.value->empty() || !AgreesWithCopy(value, *kind.copy)) continue;
            *kind.value = value;
            taken = true;
            break;
        }
        if (!taken) break;
        at = line->next;
        ++kludges.lines;
    }
    if (kludges.lines == 0) return kludges;
    if (auto blank = LineAt(body, at); blank && IsBlank(blank->text)) {
        at = blank->next;
        ++kludges.lines;
    }
    kludges.bodyBytes = at;
    return kludges;
}

}  // namespace lp
