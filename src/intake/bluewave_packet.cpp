#include "intake/bluewave_packet.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

#include "formats/bluewave_records.h"
#include "formats/bluewave_text.h"
#include "formats/cp437.h"
#include "formats/mail_message.h"
#include "formats/text.h"
#include "platform/dos_pattern.h"
#include "platform/files.h"

namespace lp {

namespace {

// Bounds on what one packet may make the reader hold.
constexpr int64_t kLargestInf = int64_t{16} << 20;
constexpr int64_t kLargestMix = int64_t{16} << 20;
constexpr int64_t kLargestFti = int64_t{512} << 20;
constexpr int64_t kLargestDat = int64_t{2} << 30;  // the offsets are 32-bit, signed
// The most a converted message holds (32,767 blocks); a longer text is cut.
constexpr int64_t kLongestText = int64_t{32766} * 128;
constexpr size_t kLongestField = 4096;
constexpr size_t kMostProblems = 50;
constexpr size_t kMostAreas = 65535;

// The bytes of one of the packet's files, mapped where it is large.
struct PacketFile {
    std::string name;  // as it is on disk; empty when missing
    std::optional<MappedFile> mapped;
    std::string_view bytes;
};

class Problems {
public:
    explicit Problems(std::vector<std::string>& lines) : lines_(lines) {}
    ~Problems() {
        if (dropped_ > 0) lines_.push_back("... and " + std::to_string(dropped_) + " more");
    }
    Problems(const Problems&) = delete;
    Problems& operator=(const Problems&) = delete;
    void Add(std::string line) {
        if (lines_.size() < kMostProblems)
            lines_.push_back(std::move(line));
        else
            ++dropped_;
    }

private:
    std::vector<std::string>& lines_;
    size_t dropped_ = 0;
};

std::string N(int64_t value) { return std::to_string(value); }

// A text of the packet in a problem line: printable ASCII, at most 40 bytes.
std::string Shown(std::string_view text) {
    std::string shown;
    for (char c : text.substr(0, 40)) shown += c >= 0x20 && c < 0x7f ? c : '?';
    return shown;
}

// One of the packet's files by the packet id, else by the INF's root name;
// nothing, said in problems, when it is missing, unreadable or too large.
void OpenPacketFile(std::optional<PacketFile>& file, const std::string& directory,
                    const std::vector<std::string>& stems, std::string_view extension, int64_t limit,
                    Problems& problems) {
    for (const std::string& stem : stems) {
        const std::string wanted = stem + "." + std::string(extension);
        const std::optional<std::string> name = FindFileNoCase(directory, wanted);
        if (!name) continue;
        const std::string path = JoinPath(directory, *name);
        const std::optional<int64_t> size = FileSize(path);
        if (!size) {
            problems.Add(*name + " cannot be read");
            return;
        }
        if (*size > limit) {
            problems.Add(*name + " is larger than the " + N(limit >> 20) + " MiB a packet's " +
                         std::string(extension) + " may be; it is not read");
            return;
        }
        std::optional<MappedFile> mapped;
        if (*size > 0) {
            if (auto opened = MappedFile::Open(path, limit)) mapped.emplace(std::move(*opened));
            if (!mapped) {
                problems.Add(*name + " cannot be read");
                return;
            }
        }
        file.emplace();
        file->name = *name;
        if (mapped) {
            file->mapped.emplace(std::move(*mapped));
            file->bytes = file->mapped->bytes();
        }
        return;
    }
    problems.Add("the packet holds no " + stems.front() + "." + std::string(extension));
}

// The packet id as a file's root name: letters and digits, up to eight.
std::string PlainId(std::string_view id) {
    std::string plain;
    for (char c : id)
        if (std::isalnum(static_cast<unsigned char>(c)) && plain.size() < 8) plain += c;
    return plain.size() == id.size() ? plain : std::string();
}

std::string Creation(const std::string& path) {
    const std::time_t when = static_cast<std::time_t>(FileModified(path).value_or(0));
    std::tm tm{};
    if (!localtime_r(&when, &tm)) return {};
    char text[80];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d,%02d:%02d:%02d", tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

// The charset a message's hidden lines name (a FidoNet CHRS kludge, or in
// an Internet area the MIME Content-Type), as CharsetToUtf8 knows it; empty
// for CP437 and for every charset it does not know.
std::string CharsetOf(const std::vector<std::string>& hidden, bool internet) {
    std::string name;
    if (auto chrs = HiddenValue(hidden, "CHRS")) {
        name = chrs->substr(0, chrs->find_first_of(" \t"));
    } else if (auto type = internet ? HiddenValue(hidden, "Content-Type") : std::nullopt) {
        const std::string lower = [&] {
            std::string l = *type;
            for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return l;
        }();
        const size_t at = lower.find("charset=");
        if (at != std::string::npos) {
            name = type->substr(at + 8);
            name = name.substr(0, name.find_first_of("; \t"));
            if (name.size() >= 2 && name.front() == '"') name = name.substr(1, name.find('"', 1) - 1);
        }
    }
    const std::string upper = UpperAscii(name);
    if (upper == "UTF-8" || upper == "UTF8") return "utf-8";
    if (upper == "LATIN-1" || upper == "ISO-8859-1" || upper == "ISO8859-1") return "iso-8859-1";
    if (upper == "ISO-8859-15" || upper == "LATIN-9") return "iso-8859-15";
    if (upper == "CP1252" || upper == "WINDOWS-1252") return "windows-1252";
    return {};
}

std::string Bounded(std::string text, bool utf8) {
    if (text.size() <= kLongestField) return text;
    text.resize(kLongestField);
    return utf8 ? std::string(WithoutCutCharacter(text)) : text;
}

struct Area {
    uint16_t conference = 0;
    std::string echotag;
    BwArea record;
    bool inInf = true;
};

// What a conference's messages have shown of their numbers so far: how many
// times they wrapped past 65535, the last one, and each 16-bit number's
// latest message.
struct NumberRun {
    uint32_t wraps = 0;
    int32_t last = -1;
    std::unordered_map<uint16_t, uint32_t> latest;
};

class PacketReader {
public:
    PacketReader(const std::string& directory, const BlueWaveOptions& options, BlueWaveReading& reading)
        : directory_(directory), options_(options), reading_(reading), problems_(reading.problems) {}

    void Read(std::string_view name);

private:
    bool ReadInf(const std::string& infName);
    void ReadAreas(std::string_view inf, const std::string& infName);
    void ReadMessages();
    void ReadMixRecord(size_t index, const BwMix& mix);
    void AddMessage(const Area& area, const BwFti& fti, const std::string& where);
    std::string_view TextOf(const BwFti& fti, const std::string& where);
    void ResolvePendingReferences();
    const Area* AreaNamed(const std::string& areaNumber, const std::string& where);

    const std::string& directory_;
    const BlueWaveOptions& options_;
    BlueWaveReading& reading_;
    Problems problems_;
    BwInfHeader header_;
    size_t areaLength_ = kBwAreaSize, mixLength_ = kBwMixSize, ftiLength_ = kBwFtiSize;
    std::vector<std::string> stems_;
    std::map<std::string, size_t> areaIndex_;  // by area number, opaque bytes
    std::vector<Area> areas_;
    size_t areasInInf_ = 0;
    std::optional<PacketFile> mix_, fti_, dat_;
    std::set<int64_t> ftiRead_;
    std::map<uint16_t, NumberRun> runs_;
    // Replies whose message answered was not read before them: message
    // index, 16-bit number answered.
    std::vector<std::pair<size_t, uint16_t>> pending_;
};

void PacketReader::Read(std::string_view name) {
    std::vector<std::string> infs = FindFiles(directory_, "*.INF");
    if (infs.empty()) {
        problems_.Add("the packet holds no .INF");
        return;
    }
    auto chosen = std::find_if(infs.begin(), infs.end(), [&](const std::string& inf) {
        return EqualsNoCase(std::string_view(inf).substr(0, inf.size() - 4), name);
    });
    if (chosen == infs.end()) chosen = infs.begin();
    const std::string infName = *chosen;
    if (infs.size() > 1)
        problems_.Add("the packet holds " + N(static_cast<int64_t>(infs.size())) + " INF files; " + infName +
                      " is read");
    if (!ReadInf(infName)) return;
    reading_.read = true;
    ReadMessages();
    ResolvePendingReferences();

    ConvertedPacket& p = reading_.packet;
    std::string areasFile;
    for (const Area& area : areas_) {
        std::string tag = area.echotag;
        for (char& c : tag)
            if (static_cast<unsigned char>(c) < 0x20) c = '?';
        areasFile += N(area.conference) + "\t" + tag + "\t" + N(area.record.flags) + "\n";
        // Where replies go: the area's flags and network type, its echotag.
        if (area.inInf)
            p.replyAreas.push_back({area.conference, N(area.record.flags) + "/" + N(area.record.networkType), tag});
    }
    p.userAddress = header_.loginName;
    p.version = header_.version;
    p.filesBeside.emplace_back(kBlueWaveAreasFile, std::move(areasFile));
}

bool PacketReader::ReadInf(const std::string& infName) {
    const std::string path = JoinPath(directory_, infName);
    const std::optional<std::string> inf = ReadWholeFile(path, kLargestInf + 1);
    if (!inf) {
        problems_.Add(infName + " cannot be read");
        return false;
    }
    if (static_cast<int64_t>(inf->size()) > kLargestInf) {
        problems_.Add(infName + " is larger than the 16 MiB a packet's INF may be; it is not read");
        return false;
    }
    if (inf->size() < kBwInfHeaderSize) {
        problems_.Add(infName + " is " + N(static_cast<int64_t>(inf->size())) + " bytes, shorter than the " +
                      N(kBwInfHeaderSize) + " of its header; the packet is damaged");
        return false;
    }
    header_ = ReadBwInfHeader(*inf);
    struct Length {
        const char* what;
        uint16_t declared;
        size_t original;
        size_t* size;
    };
    size_t headerLength = kBwInfHeaderSize;
    const Length lengths[] = {{"header", header_.headerLength, kBwInfHeaderSize, &headerLength},
                              {"area records", header_.areaLength, kBwAreaSize, &areaLength_},
                              {"MIX records", header_.mixLength, kBwMixSize, &mixLength_},
                              {"FTI records", header_.ftiLength, kBwFtiSize, &ftiLength_}};
    for (const Length& length : lengths) {
        *length.size = BlueWaveRecordSize(length.declared, length.original);
        if (length.declared != 0 && length.declared < length.original)
            problems_.Add(infName + " says its " + length.what + " are " + N(length.declared) +
                          " bytes, fewer than the " + N(static_cast<int64_t>(length.original)) +
                          " of the format; they are read as " + N(static_cast<int64_t>(length.original)));
    }
    if (headerLength > inf->size()) {
        problems_.Add(infName + " says its header is " + N(static_cast<int64_t>(headerLength)) +
                      " bytes, more than the file's " + N(static_cast<int64_t>(inf->size())) +
                      "; the packet is damaged");
        return false;
    }

    ConvertedPacket& p = reading_.packet;
    const std::string stem = infName.substr(0, infName.size() - 4);
    std::string id = PlainId(header_.packetId);
    if (id.empty()) id = stem;
    stems_ = {id};
    if (!EqualsNoCase(id, stem)) stems_.push_back(stem);
    p.format = "Blue Wave";
    p.bbsId = UpperAscii(PlainId(id).empty() ? std::string("BWAVE") : PlainId(id));
    p.bbsName = header_.systemName.empty() ? id : header_.systemName;
    p.sysopName = header_.sysop;
    p.userName = header_.loginName;
    if (!header_.aliasName.empty() && !EqualsNoCase(header_.aliasName, header_.loginName))
        p.aliasName = header_.aliasName;
    if (header_.zone || header_.net || header_.node)
        p.location = N(header_.zone) + ":" + N(header_.net) + "/" + N(header_.node) +
                     (header_.point ? "." + N(header_.point) : "");
    p.creation = Creation(path);
    ReadAreas(std::string_view(*inf).substr(headerLength), infName);
    return true;
}

void PacketReader::ReadAreas(std::string_view records, const std::string& infName) {
    const size_t count = records.size() / areaLength_;
    if (records.size() % areaLength_ != 0)
        problems_.Add(infName + " area record " + N(static_cast<int64_t>(count + 1)) + " is cut off: " +
                      N(static_cast<int64_t>(records.size() % areaLength_)) + " of its " +
                      N(static_cast<int64_t>(areaLength_)) + " bytes");
    std::set<std::string> tags;
    for (size_t k = 0; k < count; ++k) {
        const std::string where = infName + " area record " + N(static_cast<int64_t>(k + 1));
        if (k >= kMostAreas - 1) {
            problems_.Add(infName + ": more than " + N(kMostAreas - 1) + " areas; the rest are not read");
            break;
        }
        Area area;
        area.record = ReadBwArea(records.substr(k * areaLength_, kBwAreaSize));
        area.conference = static_cast<uint16_t>(k + 1);
        area.echotag = area.record.echotag;
        if (areaIndex_.contains(area.record.areaNumber)) {
            problems_.Add(where + ": area number \"" + Shown(area.record.areaNumber) +
                          "\" is an earlier record's too; the first is kept");
            continue;
        }
        if (!area.echotag.empty() && !tags.insert(UpperAscii(area.echotag)).second)
            problems_.Add(where + ": echotag " + Shown(area.echotag) + " is an earlier area's too");
        areaIndex_.emplace(area.record.areaNumber, areas_.size());
        const std::string& title = area.record.title.empty() ? area.echotag : area.record.title;
        reading_.packet.conferences.emplace_back(area.conference,
                                                 title.empty() ? "Area " + area.record.areaNumber : title);
        areas_.push_back(std::move(area));
    }
    areasInInf_ = areas_.size();
}

// An area the INF lacks is kept as one of its own rather than lost, while
// conference numbers last.
const Area* PacketReader::AreaNamed(const std::string& areaNumber, const std::string& where) {
    if (auto found = areaIndex_.find(areaNumber); found != areaIndex_.end()) return &areas_[found->second];
    const size_t last = areas_.empty() ? 0 : areas_.back().conference;
    if (last >= kMostAreas) {
        problems_.Add(where + ": area \"" + Shown(areaNumber) + "\" is not in the INF, and there are too many "
                      "areas to keep it; its messages are not read");
        return nullptr;
    }
    Area area;
    area.inInf = false;
    area.record.areaNumber = areaNumber;
    area.conference = static_cast<uint16_t>(last + 1);
    problems_.Add(where + ": area \"" + Shown(areaNumber) + "\" is not in the INF; its messages are read into area " +
                  N(area.conference));
    reading_.packet.conferences.emplace_back(area.conference, "Area " + Shown(areaNumber));
    areaIndex_.emplace(areaNumber, areas_.size());
    areas_.push_back(std::move(area));
    return &areas_.back();
}

void PacketReader::ReadMessages() {
    OpenPacketFile(mix_, directory_, stems_, "MIX", kLargestMix, problems_);
    OpenPacketFile(fti_, directory_, stems_, "FTI", kLargestFti, problems_);
    OpenPacketFile(dat_, directory_, stems_, "DAT", kLargestDat, problems_);
    if (!mix_ || !fti_) return;
    const std::string_view mix = mix_->bytes;
    const size_t count = mix.size() / mixLength_;
    if (mix.size() % mixLength_ != 0)
        problems_.Add(mix_->name + " record " + N(static_cast<int64_t>(count + 1)) + " is cut off: " +
                      N(static_cast<int64_t>(mix.size() % mixLength_)) + " of its " +
                      N(static_cast<int64_t>(mixLength_)) + " bytes");
    for (size_t j = 0; j < count; ++j) ReadMixRecord(j, ReadBwMix(mix.substr(j * mixLength_, kBwMixSize)));
}

void PacketReader::ReadMixRecord(size_t index, const BwMix& mix) {
    const std::string where = mix_->name + " record " + N(static_cast<int64_t>(index + 1));
    const Area* found = AreaNamed(mix.areaNumber, where);
    if (!found || mix.total == 0) return;
    const Area& area = *found;
    const auto size = static_cast<int64_t>(fti_->bytes.size());
    const int64_t start = mix.ftiOffset;
    const std::string what = where + " (area " + N(area.conference) + ")";
    if (start < 0 || start >= size) {
        problems_.Add(what + ": its headers start at byte " + N(start) + ", outside " +
                      fti_->name + " (" + N(size) + " bytes)");
        return;
    }
    const int64_t fit = (size - start) / static_cast<int64_t>(ftiLength_);
    if (mix.total > fit)
        problems_.Add(what + ": " + N(mix.total) + (mix.total == 1 ? " header" : " headers") + " from byte " +
                      N(start) + ", but " + fti_->name +
                      " holds " + N(fit) + " of them" +
                      ((size - start) % static_cast<int64_t>(ftiLength_) ? " and a cut-off one" : ""));
    for (int64_t i = 0; i < std::min<int64_t>(mix.total, fit); ++i) {
        const int64_t at = start + i * static_cast<int64_t>(ftiLength_);
        const std::string header = fti_->name + " header at byte " + N(at);
        if (!ftiRead_.insert(at).second) {
            problems_.Add(header + ": claimed by two MIX records; read once");
            continue;
        }
        const BwFti fti = ReadBwFti(fti_->bytes.substr(static_cast<size_t>(at), kBwFtiSize));
        AddMessage(area, fti, header + " (message " + N(fti.number) + " of area " + N(area.conference) + ")");
    }
}

std::string_view PacketReader::TextOf(const BwFti& fti, const std::string& where) {
    if (!dat_) return {};
    const std::string_view dat = dat_->bytes;
    const auto size = static_cast<int64_t>(dat.size());
    const int64_t start = fti.textOffset, length = fti.textLength;
    if (start < 0 || length < 0 || start > size || (start == size && length > 0)) {
        problems_.Add(where + ": its text, " + N(length) + " bytes at byte " + N(start) + ", lies outside " +
                      dat_->name + " (" + N(size) + " bytes)");
        return {};
    }
    int64_t end = start + length;
    if (end > size) {
        problems_.Add(where + ": its text, " + N(length) + " bytes at byte " + N(start) + ", runs past the end of " +
                      dat_->name + " (" + N(size) + " bytes); it is read as far as it goes");
        end = size;
    }
    if (end - start > kLongestText) {
        problems_.Add(where + ": its text of " + N(end - start) + " bytes is longer than a message may be; its first " +
                      N(kLongestText) + " bytes are kept");
        end = start + kLongestText;
    }
    return dat.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

void PacketReader::AddMessage(const Area& area, const BwFti& fti, const std::string& where) {
    const BwText text = SplitBwText(TextOf(fti, where), options_.keepSoftCr);
    if (!text.markedStart && !(text.lines.empty() && text.hidden.empty()))
        problems_.Add(where + ": its text does not start with the blank every text starts with; it may not be "
                      "where the header says");
    const bool internet = area.inInf && IsBwInternetArea(area.record, header_.version);
    const std::string charset = CharsetOf(text.hidden, internet);

    // In an Internet area the RFC header among the hidden lines holds the
    // long texts; the FTI fields are their short copies.
    MailMessage rfc;
    if (internet)
        for (const char* key : {"From", "To", "Subject", "Date", "Message-ID", "References", "In-Reply-To"})
            if (std::optional<std::string> value = HiddenValue(text.hidden, key)) rfc.fields.emplace_back(key, *value);
    const bool encodedWords = std::ranges::any_of(rfc.fields, [](const auto& field) {
        return field.second.find("=?") != std::string::npos;
    });

    ConvertedMessage m;
    m.utf8 = !charset.empty() || encodedWords;
    auto converted = [&](std::string_view raw) {
        if (!m.utf8) return std::string(raw);
        return charset.empty() ? Cp437ToUtf8(raw) : CharsetToUtf8(raw, charset);
    };
    auto field = [&](const char* key, const std::string& copy) {
        const std::string_view value = rfc.Field(key);
        if (value.empty()) return converted(copy);
        return Bounded(m.utf8 ? DecodedFieldText(converted(value)) : std::string(value), m.utf8);
    };
    m.conference = area.conference;
    m.from = field("From", fti.from);
    m.to = field("To", fti.to);
    m.subject = field("Subject", fti.subject);
    if (const std::optional<BwDate> date = ParseBwDate(fti.date)) {
        m.year = date->year, m.month = date->month, m.day = date->day;
        m.hour = date->hour, m.minute = date->minute, m.second = date->second;
    }
    if (const std::optional<MailDate> date = internet ? ParseMailDate(rfc.Field("Date")) : std::nullopt) {
        m.year = date->year, m.month = date->month, m.day = date->day;
        m.hour = date->hour, m.minute = date->minute, m.second = date->second;
        m.zoneMinutes = date->zoneMinutes;
    }
    m.isPrivate = (fti.flags & kBwFtiPrivate) != 0;
    m.isRead = (fti.flags & kBwFtiRead) != 0;
    if (!rfc.Field("Message-ID").empty())
        m.messageId = Bounded(FirstMessageId(rfc.Field("Message-ID")), false);
    else if (std::optional<std::string> id = HiddenValue(text.hidden, "MSGID"))
        m.messageId = Bounded(*id, false);
    if (std::string parent = ParentId(rfc); !parent.empty())
        m.inReplyTo = Bounded(parent, false);
    else if (std::optional<std::string> id = HiddenValue(text.hidden, "REPLY"))
        m.inReplyTo = Bounded(*id, false);
    m.lines.reserve(text.lines.size());
    for (const std::string& line : text.lines) m.lines.push_back(converted(line));
    while (!m.lines.empty() && BlanksTrimmed(m.lines.back()).empty()) m.lines.pop_back();

    // Numbers are 16 bits and wrap: within an area a number smaller than
    // the last starts the next round, and a reply answers the nearest
    // earlier message of its number.
    NumberRun& run = runs_[area.conference];
    if (run.last >= 0 && fti.number < run.last) ++run.wraps;
    run.last = fti.number;
    m.number = run.wraps * 65536u + fti.number;
    std::vector<ConvertedMessage>& messages = reading_.packet.messages;
    if (fti.replyTo != 0) {
        if (auto earlier = run.latest.find(fti.replyTo); earlier != run.latest.end())
            m.reference = earlier->second;
        else
            pending_.emplace_back(messages.size(), fti.replyTo);
    }
    run.latest[fti.number] = m.number;
    messages.push_back(std::move(m));
}

// A reply read before the message it answers: the first later message of
// that number in its area; none in the packet leaves the number as the
// header gave it.
void PacketReader::ResolvePendingReferences() {
    std::vector<ConvertedMessage>& messages = reading_.packet.messages;
    for (const auto& [index, number] : pending_) {
        ConvertedMessage& reply = messages[index];
        reply.reference = number;
        for (size_t i = index + 1; i < messages.size(); ++i)
            if (messages[i].conference == reply.conference && (messages[i].number & 0xFFFF) == number) {
                reply.reference = messages[i].number;
                break;
            }
    }
}

}  // namespace

bool IsBlueWavePacketName(std::string_view fileName) {
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    const std::string_view extension = fileName.substr(dot + 1);
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!extension.empty() && extension.size() <= 3 && std::ranges::all_of(extension, digit)) return true;
    if (extension.size() != 3 || !digit(extension[2])) return false;
    for (std::string_view day : {"SU", "MO", "TU", "WE", "TH", "FR", "SA"})
        if (EqualsNoCase(extension.substr(0, 2), day)) return true;
    return false;
}

bool IsUnpackedBlueWavePacket(const std::string& directory) {
    return !FindFiles(directory, "*.INF").empty() && !FindFileNoCase(directory, "MESSAGES.DAT").has_value();
}

BlueWaveReading ReadBlueWavePacket(const std::string& directory, std::string_view name,
                                   const BlueWaveOptions& options) {
    BlueWaveReading reading;
    reading.packet.format = "Blue Wave";
    {
        PacketReader reader(directory, options, reading);
        reader.Read(name);
    }
    return reading;
}

}  // namespace lp
