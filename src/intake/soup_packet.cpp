#include "intake/soup_packet.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <utility>
#include <map>
#include <optional>

#include "formats/cp437.h"
#include "formats/mail_message.h"
#include "formats/text.h"
#include "formats/text_lines.h"
#include "platform/dos_pattern.h"
#include "platform/files.h"

namespace lp {

namespace {

constexpr const char* kAreas = "AREAS";
// Bounds on what one packet may make the reader hold.
constexpr int64_t kLargestMessageFile = int64_t{1} << 30;
constexpr size_t kMostProblems = 50;
constexpr size_t kLongestField = 4096;

struct Area {
    std::string prefix, name;
    char format = 0;
    bool mail = false;
};

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    if (line.find('\t') != std::string::npos) {
        size_t at = 0;
        for (;;) {
            const size_t tab = line.find('\t', at);
            fields.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
            if (tab == std::string::npos) break;
            at = tab + 1;
        }
        return fields;
    }
    // Without TABs, only a line of exactly three words is taken.
    std::string word;
    for (char c : line + ' ') {
        if (c == ' ') {
            if (!word.empty()) fields.push_back(std::exchange(word, {}));
        } else {
            word += c;
        }
    }
    return fields.size() == 3 ? fields : std::vector<std::string>();
}

// A prefix names a file of the packet and nothing else.
bool IsPlainPrefix(std::string_view prefix) {
    return !prefix.empty() && prefix.size() <= 64 && std::all_of(prefix.begin(), prefix.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

// The messages of a file, as [start, end) byte ranges, and what went wrong.
struct Split {
    std::vector<std::pair<size_t, size_t>> messages;
    std::vector<std::string> problems;
};

Split SplitMessages(std::string_view bytes, char format, const std::string& file) {
    Split split;
    auto problem = [&](const std::string& what) { split.problems.push_back(file + ": " + what); };
    switch (format) {
        case 'b':
        case 'B': {
            size_t at = 0;
            while (at < bytes.size()) {
                if (bytes.size() - at < 4) {
                    problem("a length is cut off at byte " + std::to_string(at));
                    break;
                }
                const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
                const uint64_t length = (uint64_t{p[0]} << 24) | (uint64_t{p[1]} << 16) | (uint64_t{p[2]} << 8) | p[3];
                at += 4;
                if (length > bytes.size() - at) {
                    problem("message " + std::to_string(split.messages.size() + 1) + " says " +
                            std::to_string(length) + " bytes, but only " + std::to_string(bytes.size() - at) +
                            " are left; it is read as far as it goes");
                    split.messages.emplace_back(at, bytes.size());
                    break;
                }
                if (length > 0) split.messages.emplace_back(at, at + length);
                at += length;
            }
            break;
        }
        case 'u': {
            size_t at = 0;
            while (at < bytes.size()) {
                std::string_view rest = bytes.substr(at);
                const bool spaced = rest.starts_with("#! rnews "), tight = rest.starts_with("#!rnews ");
                if (!spaced && !tight) {
                    // Out of step: on to the next count, if there is one.
                    const size_t next = bytes.find("\n#! rnews ", at);
                    problem("no \"#! rnews\" count at byte " + std::to_string(at));
                    if (next == std::string_view::npos) break;
                    at = next + 1;
                    continue;
                }
                const size_t lineEnd = bytes.find('\n', at);
                if (lineEnd == std::string_view::npos) break;
                const std::string_view count =
                    BlanksTrimmed(bytes.substr(at + (spaced ? 9 : 8), lineEnd - at - (spaced ? 9 : 8)));
                const ParsedInt length = ParseInt(count.substr(0, count.find_first_of(" \t")));
                at = lineEnd + 1;
                if (!length.ok() || length.value < 0) {
                    problem("a count that is no number at byte " + std::to_string(lineEnd));
                    continue;
                }
                const size_t end = std::min(bytes.size(), at + static_cast<size_t>(length.value));
                if (end - at < static_cast<size_t>(length.value))
                    problem("message " + std::to_string(split.messages.size() + 1) + " says " +
                            std::to_string(length.value) + " bytes, but only " + std::to_string(end - at) +
                            " are left; it is read as far as it goes");
                if (end > at) split.messages.emplace_back(at, end);
                at = end;
            }
            break;
        }
        case 'm': {
            // Each message from its "From " line to the next one.
            std::vector<size_t> starts;
            for (size_t at = 0; at < bytes.size();) {
                if (bytes.substr(at).starts_with("From ")) starts.push_back(at);
                const size_t end = bytes.find('\n', at);
                if (end == std::string_view::npos) break;
                at = end + 1;
            }
            if (starts.empty() && !bytes.empty()) starts.push_back(0);
            for (size_t i = 0; i < starts.size(); ++i)
                split.messages.emplace_back(starts[i], i + 1 < starts.size() ? starts[i + 1] : bytes.size());
            break;
        }
        case 'M': {
            // Runs of four or more Ctrl-A part the messages.
            size_t at = 0;
            auto runAt = [&](size_t from) {
                for (size_t i = bytes.find("\x01\x01\x01\x01", from); i != std::string_view::npos;
                     i = bytes.find("\x01\x01\x01\x01", i + 1))
                    return i;
                return std::string_view::npos;
            };
            while (at < bytes.size()) {
                size_t run = runAt(at);
                const size_t end = run == std::string_view::npos ? bytes.size() : run;
                std::string_view text = bytes.substr(at, end - at);
                if (text.find_first_not_of(" \r\n") != std::string_view::npos) split.messages.emplace_back(at, end);
                if (run == std::string_view::npos) break;
                at = run;
                while (at < bytes.size() && bytes[at] == '\x01') ++at;
                if (at < bytes.size() && bytes[at] == '\n') ++at;
            }
            break;
        }
        default: break;
    }
    return split;
}

std::string Cut(std::string text) {
    if (text.size() > kLongestField) text.resize(kLongestField);
    return std::string(WithoutCutCharacter(text));
}

// The name of an address ("Anne <anne@example.org>" gives Anne; a bare
// address is its own name).
std::string NameOf(std::string_view address) {
    const size_t open = address.find('<');
    std::string_view name = open == std::string_view::npos ? address : address.substr(0, open);
    name = BlanksTrimmed(name);
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    if (name.empty() && open != std::string_view::npos) {
        const size_t close = address.find('>', open);
        name = address.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1);
    }
    return std::string(name);
}

ConvertedMessage MessageOf(std::string_view text, const Area& area, uint16_t conference, uint32_t number) {
    const MailMessage mail = ParseMailMessage(text);
    ConvertedMessage m;
    m.conference = conference;
    m.number = number;
    m.utf8 = true;
    m.isPrivate = area.mail;
    m.from = Cut(DecodedFieldText(mail.Field("From")));
    if (m.from.empty()) m.from = "(no sender)";
    m.to = area.mail ? Cut(DecodedFieldText(mail.Field("To"))) : std::string("All");
    if (m.to.empty()) m.to = "All";
    m.subject = Cut(DecodedFieldText(mail.Field("Subject")));
    if (const std::optional<MailDate> date = ParseMailDate(mail.Field("Date"))) {
        m.year = date->year, m.month = date->month, m.day = date->day;
        m.hour = date->hour, m.minute = date->minute, m.second = date->second;
        m.zoneMinutes = date->zoneMinutes;
    }
    // Ids are ASCII as a rule; whatever else they hold is shown as text.
    m.messageId = Cut(CharsetToUtf8(FirstMessageId(mail.Field("Message-ID")), ""));
    m.inReplyTo = Cut(CharsetToUtf8(ParentId(mail), ""));
    const std::string body = DecodedBody(mail);
    for (size_t at = 0; at < body.size();) {
        size_t end = body.find('\n', at);
        if (end == std::string::npos) end = body.size();
        std::string line = body.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A mailbox quoted the "From " lines of its bodies.
        if (area.format == 'm' && line.starts_with(">From ")) line.erase(0, 1);
        m.lines.push_back(std::move(line));
        at = end + 1;
    }
    while (!m.lines.empty() && m.lines.back().empty()) m.lines.pop_back();
    return m;
}

}  // namespace

bool IsUnpackedSoupPacket(const std::string& directory) {
    return FindFileNoCase(directory, kAreas).has_value() && !FindFileNoCase(directory, "MESSAGES.DAT").has_value();
}

SoupReading ReadSoupPacket(const std::string& directory, std::string_view name, std::string_view userName) {
    SoupReading reading;
    ConvertedPacket& p = reading.packet;
    p.format = "SOUP";
    p.bbsName = std::string(name);
    std::string id;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)) && id.size() < 8)
            id += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    p.bbsId = id.empty() ? "SOUP" : id;
    auto problem = [&](std::string line) {
        if (reading.problems.size() < kMostProblems) reading.problems.push_back(std::move(line));
    };

    const std::optional<std::string> areasName = FindFileNoCase(directory, kAreas);
    const auto lines = areasName ? ReadTextFile(JoinPath(directory, *areasName), {.maxLine = 4096}) : std::nullopt;
    if (!lines) {
        problem("AREAS cannot be read");
        return reading;
    }
    std::map<std::string, uint16_t> conferenceOf;  // by area name
    std::map<uint16_t, uint32_t> lastNumber;
    std::map<std::string, int> mailTo;
    std::map<std::string, std::string> addressOf;  // the whole To of a name
    int lineNumber = 0;
    for (const std::string& line : *lines) {
        ++lineNumber;
        if (BlanksTrimmed(line).empty()) continue;
        const std::vector<std::string> fields = Fields(line);
        const std::string where = "AREAS line " + std::to_string(lineNumber);
        if (fields.size() < 3 || fields[2].size() < 2) {
            problem(where + ": not a prefix, an area name and an encoding");
            continue;
        }
        Area area{fields[0], fields[1], fields[2][0]};
        if (!IsPlainPrefix(area.prefix)) {
            problem(where + ": \"" + area.prefix.substr(0, 40) + "\" names no file of the packet");
            continue;
        }
        if (std::string_view("umMbB").find(area.format) == std::string_view::npos) {
            problem(where + (area.format == 'i' ? ": area " + area.name + " holds summaries only, not read"
                                                : ": area " + area.name + " is kept in a way this reader does not know"));
            continue;
        }
        const char kind = fields[2].size() > 2 ? fields[2][2] : 'u';
        area.mail = kind == 'm' || (kind != 'n' && (area.format == 'm' || area.format == 'M' || area.format == 'b'));
        const std::string fileName = area.prefix + ".MSG";
        const std::optional<std::string> onDisk = FindFileNoCase(directory, fileName);
        if (!onDisk) {
            problem(where + ": the packet holds no " + fileName);
            continue;
        }
        const std::string path = JoinPath(directory, *onDisk);
        const std::optional<std::string> bytes = ReadWholeFile(path, kLargestMessageFile);
        if (!bytes) {
            problem(fileName + " cannot be read (or is larger than 1 GiB)");
            continue;
        }
        if (conferenceOf.size() >= 65535 && !conferenceOf.count(area.name)) {
            problem(where + ": more areas than a packet can hold");
            continue;
        }
        auto [found, fresh] = conferenceOf.try_emplace(area.name, static_cast<uint16_t>(conferenceOf.size() + 1));
        if (fresh) {
            p.conferences.emplace_back(found->second, area.name);
            p.replyAreas.push_back({found->second, area.mail ? "mail" : "news", area.name});
        }
        const uint16_t conference = found->second;
        Split split = SplitMessages(*bytes, area.format, fileName);
        for (std::string& line2 : split.problems) problem(std::move(line2));
        for (const auto& [start, end] : split.messages) {
            ConvertedMessage m = MessageOf(std::string_view(*bytes).substr(start, end - start), area, conference,
                                           ++lastNumber[conference]);
            if (area.mail) {
                ++mailTo[NameOf(m.to)];
                addressOf.try_emplace(NameOf(m.to), m.to);
            }
            p.messages.push_back(std::move(m));
        }
    }
    // The host's notices (INFO) and what went wrong with its commands
    // (ERRORS) greet the user: CP437 lines ended by CR LF, as the text view
    // reads a packet's screens.
    for (const char* notice : {"INFO", "ERRORS"}) {
        const std::optional<std::string> file = FindFileNoCase(directory, notice);
        const auto text = file ? ReadTextFile(JoinPath(directory, *file), {.maxLine = 1024}) : std::nullopt;
        if (!text) continue;
        for (const std::string& line : *text) p.welcome += Utf8ToCp437(CharsetToUtf8(line, "")) + "\r\n";
        p.welcome += "\r\n";
    }
    // SOUP names no user: the one most of the mail goes to.
    p.userName = std::string(userName);
    int most = 0;
    for (const auto& [to, count] : mailTo)
        if (count > most && !to.empty()) most = count, p.userName = to, p.userAddress = addressOf[to];
    return reading;
}

}  // namespace lp
