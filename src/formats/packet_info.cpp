#include "formats/packet_info.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "formats/string_list.h"
#include "formats/text.h"
#include "formats/text_lines.h"
#include "platform/dos_pattern.h"
#include "platform/files.h"

namespace lp {

namespace {

constexpr size_t kMaxLine = 255;
// Conference numbers are 16-bit, so no table lists more; a damaged count
// cannot make the lists grow without bound.
constexpr int kMaxLastConference = 65535;
// control.dat is a few kilobytes; anything past this is not read.
constexpr int64_t kMaxControlFile = int64_t{8} * 1024 * 1024;

// control.dat's lines in order; past the last one every line reads as empty.
class LineReader {
public:
    explicit LineReader(std::string_view bytes)
        : lines_(TextLines(bytes, {.maxLine = kMaxLine, .maxFile = kMaxControlFile, .endAtCtrlZ = true})) {}

    std::string Next() { return next_ < lines_.size() ? std::move(lines_[next_++]) : std::string(); }

private:
    std::vector<std::string> lines_;
    size_t next_ = 0;
};

// The number at the start of line 11; the rest of the line is dropped.
// Nothing when the line does not begin with one.
bool LeadingInteger(std::string_view line, int& value) {
    size_t i = 0;
    while (i < line.size() && line[i] == ' ') ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
    size_t digits = i;
    int64_t magnitude = 0;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
        magnitude = std::min<int64_t>(magnitude * 10 + (line[i] - '0'), INT32_MAX);
        ++i;
    }
    if (i == digits) return false;
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

}  // namespace

void DeriveReplyNames(PacketInfo& info) {
    if (info.bbsName.empty()) return;
    std::string_view id = info.packetId;
    if (size_t comma = id.find(','); comma != std::string_view::npos) id = id.substr(comma + 1);
    std::string bbsId(BlanksTrimmed(id));
    // The id names files in OUTBOX and the REP directory; it must not
    // reach into another directory.
    std::replace(bbsId.begin(), bbsId.end(), '/', '_');
    std::replace(bbsId.begin(), bbsId.end(), '\\', '_');
    std::replace(bbsId.begin(), bbsId.end(), '\0', '_');
    info.bbsId = bbsId;
    if (bbsId.empty()) {
        info.msgFileName.clear();
        info.repFileName.clear();
        info.qwkFileName.clear();
        return;
    }
    info.msgFileName = bbsId + ".MSG";
    info.repFileName = bbsId + ".REP";
    info.qwkFileName = bbsId + ".QWK";
}

void ParseControlFile(std::string_view bytes, PacketInfo& info, StringList& conferenceNumbers,
                      StringList& conferenceNames) {
    LineReader lines(bytes);
    info.bbsName = lines.Next();
    info.location = lines.Next();
    info.dataNumber = lines.Next();
    info.sysopName = lines.Next();
    info.packetId = lines.Next();
    info.creation = lines.Next();
    info.userName = lines.Next();
    lines.Next();
    lines.Next();
    info.messages = lines.Next();
    int last = -1;
    bool counted = LeadingInteger(lines.Next(), last);
    info.lastConference = std::min(last, kMaxLastConference);
    info.conferences = counted ? DecimalText(info.lastConference) : std::string();
    conferenceNames.Clear();
    conferenceNumbers.Clear();
    for (int i = 0; i <= info.lastConference; ++i) {
        std::string number = TrimTrailingBlanks(lines.Next());
        std::string name = TrimTrailingBlanks(lines.Next());
        conferenceNumbers.Insert(number, -1);
        name += " - ";
        name += number;
        conferenceNames.Insert(name, -1);
    }
    DeriveReplyNames(info);
}

bool ReadControlFile(const std::string& workDir, PacketInfo& info, StringList& conferenceNumbers,
                     StringList& conferenceNames) {
    auto name = FindFileNoCase(workDir, "control.dat");
    if (!name) return false;
    auto bytes = ReadWholeFile(JoinPath(workDir, *name), kMaxControlFile);
    if (!bytes) return false;
    ParseControlFile(*bytes, info, conferenceNumbers, conferenceNames);
    return true;
}

int ConferenceIndexOf(int conference, const StringList& conferenceNumbers, const StringList& conferenceNames) {
    for (int i = 0; i < conferenceNumbers.Count() && i < conferenceNames.Count(); ++i) {
        ParsedInt number = ParseInt(TrailingBlanksTrimmed(conferenceNumbers.At(i)));
        if (number.ok() && number.value == conference) return i;
    }
    return -1;
}

std::string ConferenceEntryOf(int conference, const StringList& conferenceNumbers,
                              const StringList& conferenceNames) {
    int index = ConferenceIndexOf(conference, conferenceNumbers, conferenceNames);
    return index < 0 ? DecimalText(conference) : std::string(conferenceNames.At(index));
}

std::string ConferenceNameOf(int conference, const StringList& conferenceNumbers,
                             const StringList& conferenceNames) {
    return ConferenceEntryOf(conference, conferenceNumbers, conferenceNames).substr(0, 25);
}

}  // namespace lp
