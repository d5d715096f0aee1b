#include "formats/mail_message.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <utility>

#include "formats/cp437.h"
#include "formats/text.h"

namespace lp {

namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Windows-1252's characters at 0x80-0x9F (0 where it has none: those bytes
// are the C1 controls, as in ISO-8859-1).
constexpr std::array<char16_t, 32> kWindows1252 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t Latin9(unsigned char b) {
    switch (b) {
        case 0xA4: return 0x20AC;
        case 0xA6: return 0x0160;
        case 0xA8: return 0x0161;
        case 0xB4: return 0x017D;
        case 0xB8: return 0x017E;
        case 0xBC: return 0x0152;
        case 0xBD: return 0x0153;
        case 0xBE: return 0x0178;
        default: return b;
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Quoted-printable; in an encoded word (q) an underscore is a blank.
std::string FromQuotedPrintable(std::string_view text, bool q) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '=' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else if (c == '=' && !q) {
            // A soft line break: "=" at the end of a line, blanks allowed.
            size_t j = i + 1;
            while (j < text.size() && (text[j] == ' ' || text[j] == '\t' || text[j] == '\r')) ++j;
            if (j < text.size() && text[j] == '\n') {
                i = j;
            } else if (j == text.size()) {
                i = j;
            } else {
                out += c;
            }
        } else if (c == '_' && q) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::string FromBase64(std::string_view text) {
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        int value;
        if (c >= 'A' && c <= 'Z') value = c - 'A';
        else if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
        else if (c >= '0' && c <= '9') value = c - '0' + 52;
        else if (c == '+') value = 62;
        else if (c == '/') value = 63;
        else if (c == '=') break;
        else continue;
        bits = (bits << 6) | static_cast<uint32_t>(value);
        if ((count += 6) >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

// A parameter of a Content-Type value, unquoted, as written (its name
// found without regard to case).
std::string Parameter(std::string_view value, std::string_view name) {
    const std::string lower = Lower(value);
    size_t at = 0;
    while ((at = lower.find(name, at)) != std::string::npos) {
        const bool starts = at == 0 || lower[at - 1] == ';' || lower[at - 1] == ' ' || lower[at - 1] == '\t';
        size_t end = at + name.size();
        while (end < lower.size() && lower[end] == ' ') ++end;
        if (starts && end < lower.size() && lower[end] == '=') {
            std::string_view rest = Trimmed(value.substr(end + 1));
            if (!rest.empty() && rest.front() == '"') {
                rest.remove_prefix(1);
                return std::string(rest.substr(0, rest.find('"')));
            }
            return std::string(Trimmed(rest.substr(0, rest.find_first_of("; \t"))));
        }
        at = end;
    }
    return {};
}

bool KnownCharset(std::string_view charset) {
    const std::string c = Lower(charset);
    return c.empty() || c == "utf-8" || c == "utf8" || c == "us-ascii" || c == "ascii" || c == "iso-8859-1" ||
           c == "latin1" || c == "iso-8859-15" || c == "windows-1252" || c == "cp1252";
}

}  // namespace

std::string_view MailMessage::Field(std::string_view name) const {
    for (const auto& [key, value] : fields)
        if (EqualsNoCase(key, name)) return value;
    return {};
}

MailMessage ParseMailMessage(std::string_view text) {
    MailMessage message;
    size_t at = 0;
    if (text.starts_with("From ")) {
        const size_t end = text.find('\n');
        at = end == std::string_view::npos ? text.size() : end + 1;
    }
    const size_t headerEnd = std::min(text.size(), at + kMaxMailHeader);
    // A first line that is no field: the whole text is body.
    auto isField = [](std::string_view line) {
        const size_t colon = line.find(':');
        if (colon == 0 || colon == std::string_view::npos) return false;
        for (size_t i = 0; i < colon; ++i)
            if (static_cast<unsigned char>(line[i]) <= ' ' || static_cast<unsigned char>(line[i]) >= 0x7F) return false;
        return true;
    };
    while (at < headerEnd) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) {
            at = std::min(text.size(), end + 1);
            break;
        }
        if ((line.front() == ' ' || line.front() == '\t') && !message.fields.empty()) {
            message.fields.back().second += ' ';
            message.fields.back().second += Trimmed(line);
        } else if (isField(line)) {
            const size_t colon = line.find(':');
            message.fields.emplace_back(std::string(line.substr(0, colon)), std::string(Trimmed(line.substr(colon + 1))));
        } else if (message.fields.empty()) {
            break;  // no header at all
        }
        at = std::min(text.size(), end + 1);
    }
    message.body = text.substr(at);
    return message;
}

std::string CharsetToUtf8(std::string_view bytes, std::string_view charset) {
    const std::string c = Lower(charset);
    const bool utf8 = c == "utf-8" || c == "utf8";
    const bool ascii = c == "us-ascii" || c == "ascii";
    if ((utf8 || ascii || !KnownCharset(c) || c.empty()) && IsValidUtf8(bytes)) return std::string(bytes);
    if (utf8) return WithReplacementCharacters(bytes);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    const bool latin1 = c == "iso-8859-1" || c == "latin1";
    const bool latin9 = c == "iso-8859-15";
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        char32_t code = b;
        if (latin9) {
            code = Latin9(b);
        } else if (!latin1 && b >= 0x80 && b < 0xA0 && kWindows1252[b - 0x80] != 0) {
            code = kWindows1252[b - 0x80];
        }
        AppendUtf8(out, code);
    }
    return out;
}

std::string DecodedFieldText(std::string_view value) {
    std::string out;
    size_t at = 0;
    bool lastWasWord = false;
    std::string pendingBlank;
    while (at < value.size()) {
        const size_t start = value.find("=?", at);
        std::string_view plain = value.substr(at, start == std::string_view::npos ? std::string_view::npos : start - at);
        // Blanks between two encoded words are no text.
        const bool onlyBlanks = plain.find_first_not_of(" \t") == std::string_view::npos;
        if (!(lastWasWord && onlyBlanks && start != std::string_view::npos)) out += CharsetToUtf8(plain, "");
        if (start == std::string_view::npos) break;
        // =?charset?B|Q?text?=
        const size_t q1 = value.find('?', start + 2);
        const size_t q2 = q1 == std::string_view::npos ? q1 : value.find('?', q1 + 1);
        const size_t end = q2 == std::string_view::npos ? q2 : value.find("?=", q2 + 1);
        if (end == std::string_view::npos || q2 != q1 + 2) {
            out += "=?";
            at = start + 2;
            lastWasWord = false;
            continue;
        }
        std::string charset(value.substr(start + 2, q1 - start - 2));
        if (const size_t star = charset.find('*'); star != std::string::npos) charset.resize(star);  // RFC 2231 language
        const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(value[q1 + 1])));
        const std::string_view encoded = value.substr(q2 + 1, end - q2 - 1);
        if ((kind != 'B' && kind != 'Q') || !KnownCharset(charset) || charset.empty()) {
            out += CharsetToUtf8(value.substr(start, end + 2 - start), "");
            lastWasWord = false;
        } else {
            out += CharsetToUtf8(kind == 'B' ? FromBase64(encoded) : FromQuotedPrintable(encoded, true), charset);
            lastWasWord = true;
        }
        at = end + 2;
    }
    for (char& ch : out)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = ' ';
    return out;
}

namespace {

// The parts of a multipart body, each a message of its own (its fields,
// then its body); nothing when the body holds no part of that boundary.
std::vector<std::string_view> PartsOf(std::string_view body, const std::string& boundary) {
    std::vector<std::string_view> parts;
    const std::string delimiter = "--" + boundary;
    size_t at = body.starts_with(delimiter) ? 0 : body.find("\n" + delimiter);
    if (at == std::string_view::npos) return parts;
    if (at != 0) ++at;
    while (at != std::string_view::npos) {
        const size_t lineEnd = body.find('\n', at);
        if (body.substr(at + delimiter.size()).starts_with("--") || lineEnd == std::string_view::npos) break;
        const size_t start = lineEnd + 1;
        const size_t next = body.find("\n" + delimiter, start);
        parts.push_back(body.substr(start, (next == std::string_view::npos ? body.size() : next + 1) - start));
        at = next == std::string_view::npos ? next : next + 1;
    }
    return parts;
}

constexpr int kDeepestParts = 8;

std::string DecodedBodyAt(const MailMessage& message, int depth);

// A multipart body shows its first plain-text part, else its first part.
std::optional<std::string> DecodedMultipart(const MailMessage& message, int depth) {
    const std::string type = Lower(Trimmed(message.Field("Content-Type")));
    if (!type.starts_with("multipart/") || depth >= kDeepestParts) return std::nullopt;
    const std::string boundary = Parameter(message.Field("Content-Type"), "boundary");
    if (boundary.empty()) return std::nullopt;
    const std::vector<std::string_view> parts = PartsOf(message.body, boundary);
    if (parts.empty()) return std::nullopt;
    for (std::string_view part : parts) {
        // A part with no field at all is plain text.
        const MailMessage inner = part.starts_with("\n") || part.starts_with("\r\n")
                                      ? MailMessage{{}, part.substr(part.find('\n') + 1)}
                                      : ParseMailMessage(part);
        const std::string innerType = Lower(Trimmed(inner.Field("Content-Type")));
        if (innerType.empty() || innerType.starts_with("text/plain") || innerType.starts_with("multipart/"))
            return DecodedBodyAt(inner, depth + 1);
    }
    return DecodedBodyAt(ParseMailMessage(parts.front()), depth + 1);
}

std::string DecodedBodyAt(const MailMessage& message, int depth) {
    if (std::optional<std::string> part = DecodedMultipart(message, depth)) return *part;
    const std::string encoding = Lower(Trimmed(message.Field("Content-Transfer-Encoding")));
    std::string bytes;
    if (encoding == "quoted-printable")
        bytes = FromQuotedPrintable(message.body, false);
    else if (encoding == "base64")
        bytes = FromBase64(message.body);
    else
        bytes.assign(message.body);
    return CharsetToUtf8(bytes, Parameter(message.Field("Content-Type"), "charset"));
}

}  // namespace

std::string DecodedBody(const MailMessage& message) { return DecodedBodyAt(message, 0); }

std::optional<MailDate> ParseMailDate(std::string_view value) {
    static constexpr std::string_view kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                   "jul", "aug", "sep", "oct", "nov", "dec"};
    std::vector<std::string> words;
    std::string word;
    for (char c : value) {
        if (c == ' ' || c == '\t' || c == ',') {
            if (!word.empty()) words.push_back(std::exchange(word, {}));
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    size_t i = 0;
    if (i < words.size() && !words[i].empty() && std::isalpha(static_cast<unsigned char>(words[i][0]))) ++i;  // the day's name
    if (i + 3 > words.size()) return std::nullopt;
    MailDate date;
    const ParsedInt day = ParseInt(words[i]);
    const std::string month = Lower(words[i + 1]).substr(0, 3);
    const ParsedInt year = ParseInt(words[i + 2]);
    int m = 0;
    for (; m < 12 && kMonths[m] != month; ++m) {
    }
    if (!day.ok() || !year.ok() || m == 12 || day.value < 1 || day.value > 31) return std::nullopt;
    date.day = static_cast<int>(day.value);
    date.month = m + 1;
    date.year = static_cast<int>(year.value < 50 ? 2000 + year.value : year.value < 100 ? 1900 + year.value : year.value);
    i += 3;
    if (i < words.size()) {
        const std::string& time = words[i];
        int parts[3] = {0, 0, 0};
        size_t part = 0, from = 0;
        for (size_t k = 0; k <= time.size() && part < 3; ++k)
            if (k == time.size() || time[k] == ':') {
                const ParsedInt n = ParseInt(std::string_view(time).substr(from, k - from));
                parts[part++] = n.ok() ? static_cast<int>(n.value) : 0;
                from = k + 1;
            }
        date.hour = std::clamp(parts[0], 0, 23), date.minute = std::clamp(parts[1], 0, 59);
        date.second = std::clamp(parts[2], 0, 60);
        ++i;
    }
    if (i < words.size()) {
        const std::string zone = words[i];
        if ((zone[0] == '+' || zone[0] == '-') && zone.size() == 5) {
            const ParsedInt n = ParseInt(std::string_view(zone).substr(1));
            if (n.ok()) date.zoneMinutes = (zone[0] == '-' ? -1 : 1) * static_cast<int>(n.value / 100 * 60 + n.value % 100);
        } else {
            static constexpr std::pair<std::string_view, int> kZones[] = {
                {"ut", 0}, {"gmt", 0}, {"z", 0}, {"est", -300}, {"edt", -240}, {"cst", -360},
                {"cdt", -300}, {"mst", -420}, {"mdt", -360}, {"pst", -480}, {"pdt", -420}};
            for (const auto& [name, minutes] : kZones)
                if (Lower(zone) == name) date.zoneMinutes = minutes;
        }
    }
    return date;
}

std::string FirstMessageId(std::string_view value) {
    const size_t open = value.find('<');
    const size_t close = open == std::string_view::npos ? open : value.find('>', open);
    return close == std::string_view::npos ? std::string() : std::string(value.substr(open, close - open + 1));
}

std::string ParentId(const MailMessage& message) {
    const std::string_view references = message.Field("References");
    const size_t open = references.rfind('<');
    if (open != std::string_view::npos) {
        std::string last = FirstMessageId(references.substr(open));
        if (!last.empty()) return last;
    }
    return FirstMessageId(message.Field("In-Reply-To"));
}

}  // namespace lp
