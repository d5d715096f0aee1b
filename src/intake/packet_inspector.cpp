#include "intake/packet_inspector.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "formats/block_file.h"
#include "formats/cp437.h"
#include "formats/headers_dat.h"
#include "formats/packet_abilities.h"
#include "formats/packet_info.h"
#include "formats/body_text.h"
#include "formats/message_extras.h"
#include "formats/message_search.h"
#include "formats/text.h"
#include "intake/bluewave_packet.h"
#include "intake/loader.h"
#include "intake/converted_packet.h"
#include "intake/scan_while_unpacking.h"
#include "intake/soup_packet.h"
#include "platform/archive.h"
#include "platform/dos_pattern.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "platform/ui.h"
#include "state/app_state.h"

namespace lp {

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: larkpost-inspect [--source inbox|database|outbox] [--user NAME] [--lines N] [--headers] [--bodies]\n"
    "                        [--threads] [--find TEXT [--match-case] [--whole-words]] PATH\n"
    "PATH is a packet (QWK, Blue Wave or SOUP), a message file, or a directory holding control.dat and\n"
    "MESSAGES.DAT, or an unpacked Blue Wave or SOUP packet.\n"
    "--headers adds a line per message: header: OFFSET | FROM | TO | SUBJECT | CHARSET, with the long\n"
    "fields of HEADERS.DAT or of kludge lines where the packet carries them.\n"
    "--bodies adds a line per body line: body: OFFSET | TEXT, as the window shows it (top lines left out).\n"
    "--threads adds a line per message: thread: OFFSET | PARENT_OFFSET (- for none).\n"
    "--find adds a line per message that holds TEXT in its long header fields or its shown body:\n"
    "found: OFFSET | LINE, the first line that holds it as the window shows it (a header field for a\n"
    "hit there); letters that differ only in case are equal unless --match-case, and --whole-words\n"
    "wants no letter or digit right before or behind it.\n";

// Boxes are kept, not shown; the report prints them.
class RecordingUi final : public Ui {
public:
    int MessageBox(const std::string& text, const std::string&, int style) override {
        texts.push_back(text);
        return (style & 0x0F) == kBoxYesNo ? kAnswerYes : kAnswerOk;
    }
    std::vector<std::string> texts;
};

// Line breaks as \r and \n, so every item stays on its line.
std::string Escaped(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        if (c == '\r') escaped += "\\r";
        else if (c == '\n') escaped += "\\n";
        else escaped += c;
    }
    return escaped;
}

// Packet and message text, CP437, for a UTF-8 terminal.
std::string Printable(std::string_view cp437) { return Cp437ToUtf8(Escaped(cp437)); }
// The program's own texts (boxes, errors, member names) are UTF-8 already.
std::string PrintableSystemText(std::string_view utf8) { return Escaped(utf8); }

// The texts of control.dat, whose lines a packet may fill with any byte: a
// control byte is written as \xNN, so that it neither reaches the terminal
// raw nor passes for a CP437 glyph the text does not hold.
std::string PrintableControlText(std::string_view cp437) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown;
    size_t plain = 0;
    auto flush = [&](size_t to) { shown += Printable(cp437.substr(plain, to - plain)); };
    for (size_t i = 0; i < cp437.size(); ++i) {
        auto byte = static_cast<unsigned char>(cp437[i]);
        if (byte >= 0x20 && byte != 0x7f) continue;
        flush(i);
        if (byte == '\r' || byte == '\n') {
            shown += Escaped(cp437.substr(i, 1));
        } else {
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0x0f];
        }
        plain = i + 1;
    }
    flush(cp437.size());
    return shown;
}

const char* SourceName(MessageSource source) {
    switch (source) {
        case MessageSource::kInbox: return "Inbox";
        case MessageSource::kOutbox: return "Outbox";
        default: return "Database";
    }
}

const char* ViewModeName(ViewMode mode) {
    switch (mode) {
        case ViewMode::kPersonal: return "Personal";
        case ViewMode::kAll: return "All";
        default: return "Other";
    }
}

MessageSource SourceByName(const std::string& fileName) {
    if (MatchesDosPattern(fileName, "*.msg")) return MessageSource::kOutbox;
    if (MatchesDosPattern(fileName, "*.db")) return MessageSource::kDatabase;
    return MessageSource::kInbox;
}

// Points the state's directories at the input so that the loader finds it
// where it would look for that source. Returns an error text on failure.
std::string PlaceInput(const InspectOptions& options, AppState& state) {
    std::error_code ec;
    fs::path path = fs::absolute(options.path, ec);
    if (ec || !fs::exists(path, ec)) return "cannot read " + options.path + ": no such file or directory";
    std::string directory = path.string();
    std::string fileName;
    if (fs::is_directory(path, ec)) {
        auto found = FindFileNoCase(directory, "MESSAGES.DAT");
        if (!found) return "no MESSAGES.DAT in " + options.path;
        fileName = *found;
    } else {
        directory = path.parent_path().string();
        fileName = path.filename().string();
        if (!ReadWholeFile(path.string(), 1)) return "cannot read " + options.path;
    }
    MessageSource source = options.source.value_or(SourceByName(fileName));
    SelectSource(state, source, fileName);
    switch (source) {
        case MessageSource::kInbox:
            state.programDirectory = directory;
            state.paths().workDir = directory;
            break;
        case MessageSource::kDatabase:
            state.programDirectory = directory;
            break;
        case MessageSource::kOutbox:
            // The loader looks in OUTBOX below the program directory.
            if (fs::path(directory).filename() != "OUTBOX")
                return "an outbox file is read from a directory named OUTBOX: " + options.path;
            state.programDirectory = fs::path(directory).parent_path().string();
            break;
    }
    return {};
}

// A directory of the inspector's own, which goes again with the inspection.
class TemporaryDirectory {
public:
    TemporaryDirectory() {
        std::string pattern = (fs::temp_directory_path() / "larkpost-inspect-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A packet (*.QWK and the like) unpacked with the built-in unpacker into a
// directory of the inspector's own, its message file scanned as it lands,
// as the program does.
class UnpackedPacket {
public:
    explicit UnpackedPacket(const std::string& packet) {
        if (directory_.path().empty()) {
            error_ = "cannot make a directory to unpack " + packet + " into";
            return;
        }
        scanning_.emplace(directory_.path(), true, StringList(), StringList());
        result_ = UnpackFlat(packet, directory_.path(), ArchiveLimits::ForDirectory(directory_.path()), {}, &*scanning_);
        if (!result_.ok) error_ = result_.error;
    }

    const std::string& directory() const { return directory_.path(); }
    const std::string& error() const { return error_; }
    const std::vector<std::string>& skipped() const { return result_.skipped; }
    ScanWhileUnpacking* scanning() { return scanning_ ? &*scanning_ : nullptr; }

private:
    TemporaryDirectory directory_;  // declared first: the scan stops before it goes
    std::string error_;
    UnpackResult result_;
    std::optional<ScanWhileUnpacking> scanning_;
};


// The first bytes of the archives packets come in: ZIP, LHA ("-lh?-" behind
// two bytes), ARJ, RAR, 7-Zip.
bool LooksLikeArchive(std::string_view start) {
    return start.starts_with(std::string_view("PK\x03\x04", 4)) ||
           (start.size() >= 7 && start.substr(2, 3) == "-lh" && start[6] == '-') ||
           start.starts_with("\x60\xEA") || start.starts_with("Rar!") ||
           start.starts_with("7z\xBC\xAF\x27\x1C");
}

// A QWK or Blue Wave packet by its name, or any archive (a SOUP packet has
// no name of its own).
bool IsPacket(const InspectOptions& options) {
    std::error_code ec;
    if (options.source || !fs::is_regular_file(options.path, ec)) return false;
    const std::string name = fs::path(options.path).filename().string();
    return MatchesDosPattern(name, "*.?w?") || IsBlueWavePacketName(name) ||
           LooksLikeArchive(ReadFilePart(options.path, 0, 8).value_or(""));
}

// A packet of another format in a directory, converted as the program
// converts it, into a directory of the inspector's own; then inspected.
template <typename Reading>
int InspectConverted(const Reading& reading, const char* format, const InspectOptions& options,
                     const std::string& name, std::ostream& out, std::ostream& err);

void PrintPacketInfo(const AppState& state, std::ostream& out) {
    const PacketInfo& p = state.packetInfo();
    const std::pair<const char*, const std::string*> fields[] = {
        {"bbsName", &p.bbsName},         {"location", &p.location},   {"dataNumber", &p.dataNumber},
        {"sysopName", &p.sysopName},     {"packetId", &p.packetId},   {"creation", &p.creation},
        {"userName", &p.userName},       {"messages", &p.messages},   {"conferences", &p.conferences},
        {"bbsId", &p.bbsId},             {"msgFileName", &p.msgFileName},
        {"repFileName", &p.repFileName}, {"qwkFileName", &p.qwkFileName},
    };
    for (const auto& [name, value] : fields) out << name << ": " << PrintableControlText(*value) << '\n';
    for (int i = 0; i < state.ConferenceNumbers.Count(); ++i)
        out << "conference: " << PrintableControlText(state.ConferenceNumbers.At(i)) << " = "
            << PrintableControlText(state.ConferenceNames.At(i)) << '\n';
}

std::string PrintableField(const ShownField& field) {
    return field.utf8 ? PrintableSystemText(field.text) : Printable(field.text);
}

void PrintAbilities(const PacketAbilities& abilities, const HeadersDat& headers, std::ostream& out) {
    std::string names;
    if (abilities.headersDat) names += " HEADERS.DAT";
    if (abilities.qwke) names += " QWKE";
    if (abilities.utf8 || headers.anyUtf8()) names += " UTF-8";
    out << "abilities:" << (names.empty() ? " none" : names) << '\n';
    if (headers.refused())
        out << "headersDat: refused, larger than " << kMaxHeadersDatBytes << " bytes\n";
    else if (abilities.headersDat)
        out << "headersDat: " << headers.sections() << " sections\n";
}

// The lines of a body as the window shows them, top lines left out, as
// UTF-8 for the terminal.
void PrintBody(int64_t offset, std::string_view body, const MessageExtras& m, std::ostream& out) {
    const bool utf8 = m.charset == Charset::kUtf8;
    const std::string text = ShownBodyText(body.substr(std::min(m.top.bodyBytes, body.size())), utf8).text;
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string_view line = std::string_view(text).substr(start, end - start);
        out << "body: " << offset << " | " << (utf8 ? PrintableSystemText(line) : Printable(line)) << '\n';
    }
}

void PrintThread(const AppState& state, int64_t offset, std::ostream& out) {
    const int index = ThreadPlaceOf(state, offset);
    const int parent = index < 0 ? -1 : state.threads.Parent(index);
    out << "thread: " << offset << " | ";
    if (parent < 0)
        out << "-";
    else
        out << ThreadOffsetOf(state, parent);
    out << '\n';
}

// Per loaded message, what the options ask for: the texts the message
// shows (the long fields where the packet carries them, in the message's
// charset), its body lines and its parent.
void PrintMessages(const AppState& state, const InspectOptions& options, int lines, std::ostream& out) {
    const std::string directory = SourceDirectory(state);
    if (options.headers) PrintAbilities(state.abilities, state.headersDat, out);
    auto name = FindFileNoCase(directory, state.settings.sourceFileName);
    BlockFile file;
    if (!name || !file.Open(JoinPath(directory, *name))) return;
    std::string bytes, body;
    const int count = options.bodies || options.threads ? state.MessageOffsets.Count() : lines;
    for (int i = 0; i < state.MessageOffsets.Count() && i < count; ++i) {
        ParsedInt offset = ParseInt(state.MessageOffsets.At(i));
        if (!offset.ok() || !file.Seek(offset.value) || !file.ReadText(bytes, kBlockSize)) continue;
        QwkHeader header = HeaderFromBytes(bytes);
        int64_t bodyBytes = std::min<int64_t>(BodyBytes(ParseNumBlocks(header)), file.size() - file.position());
        if (bodyBytes < 0 || !file.ReadText(body, bodyBytes)) body.clear();

        const MessageExtras m = ReadMessageExtras(state.headersDat, state.AnnouncesUtf8(), header, offset.value, body);
        if (options.headers && i < lines)
            out << "header: " << offset.value << " | " << PrintableField(m.shown.from) << " | "
                << PrintableField(m.shown.to) << " | " << PrintableField(m.shown.subject) << " | "
                << CharsetName(m.charset) << '\n';
        if (options.bodies) PrintBody(offset.value, body, m, out);
        if (options.threads) PrintThread(state, offset.value, out);
    }
}

// Each message of the source that holds the text of --find, with the line
// (or header field) where it stands first.
void PrintFound(const AppState& state, const InspectOptions& options, std::ostream& out) {
    const std::string directory = SourceDirectory(state);
    auto name = FindFileNoCase(directory, state.settings.sourceFileName);
    if (!name) return;
    const TextSearch search(*options.find, options.matchCase, options.wholeWords);
    FindTally tally;
    const std::vector<FoundMessage> found =
        SearchMessageFile({JoinPath(directory, *name), "", state.headersDat, state.AnnouncesUtf8()},
                          state.MessageOffsets.Offsets(), search, tally)
            .value_or(std::vector<FoundMessage>());
    for (const FoundMessage& message : found)
        out << "found: " << message.offset << " | "
            << (message.hit.utf8 ? PrintableSystemText(message.hit.text) : Printable(message.hit.text)) << '\n';
}

}  // namespace

std::optional<InspectOptions> ParseInspectArguments(const std::vector<std::string>& arguments,
                                                    std::ostream& err) {
    InspectOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        bool hasValue = i + 1 < arguments.size();
        if (a == "--source" && hasValue) {
            const std::string& v = arguments[++i];
            if (v == "inbox") options.source = MessageSource::kInbox;
            else if (v == "database") options.source = MessageSource::kDatabase;
            else if (v == "outbox") options.source = MessageSource::kOutbox;
            else {
                err << "larkpost-inspect: unknown source " << v << "\n" << kUsage;
                return std::nullopt;
            }
        } else if (a == "--user" && hasValue) {
            options.userName = Utf8ToCp437(arguments[++i]);
        } else if (a == "--lines" && hasValue) {
            ParsedInt n = ParseInt(arguments[++i]);
            if (!n.ok() || n.value < 0) {
                err << "larkpost-inspect: --lines takes a count\n" << kUsage;
                return std::nullopt;
            }
            options.lines = n.value;
        } else if (a == "--headers") {
            options.headers = true;
        } else if (a == "--bodies") {
            options.bodies = true;
        } else if (a == "--threads") {
            options.threads = true;
        } else if (a == "--find" && hasValue) {
            options.find = arguments[++i];
        } else if (a == "--match-case") {
            options.matchCase = true;
        } else if (a == "--whole-words") {
            options.wholeWords = true;
        } else if (a == "--help" || a == "-h") {
            err << kUsage;
            return std::nullopt;
        } else if (!a.empty() && a[0] != '-' && options.path.empty()) {
            options.path = a;
        } else {
            err << "larkpost-inspect: unexpected argument " << a << "\n" << kUsage;
            return std::nullopt;
        }
    }
    if (options.path.empty()) {
        err << kUsage;
        return std::nullopt;
    }
    return options;
}

namespace {

int Inspect(const InspectOptions& options, std::ostream& out, std::ostream& err, ScanWhileUnpacking* scanning,
            const std::string& packetName = {});

}  // namespace

int RunInspector(const InspectOptions& options, std::ostream& out, std::ostream& err) {
    return Inspect(options, out, err, nullptr);
}

namespace {

int Inspect(const InspectOptions& options, std::ostream& out, std::ostream& err, ScanWhileUnpacking* scanning,
            const std::string& packetName) {
    std::error_code ec;
    // A SOUP or Blue Wave packet is read as the program reads it: converted
    // first, here into a directory of the inspector's own.
    if (!options.source && fs::is_directory(options.path, ec)) {
        const std::string name = packetName.empty() ? fs::path(options.path).filename().string() : packetName;
        if (IsUnpackedSoupPacket(options.path))
            return InspectConverted(ReadSoupPacket(options.path, name, ""), "SOUP", options, name, out, err);
        if (IsUnpackedBlueWavePacket(options.path)) {
            const BlueWaveReading reading = ReadBlueWavePacket(options.path, name);
            if (!reading.read) {
                for (const std::string& line : reading.problems)
                    out << "problem: " << PrintableSystemText(line) << '\n';
                err << "larkpost-inspect: the Blue Wave packet cannot be read\n";
                return 2;
            }
            return InspectConverted(reading, "Blue Wave", options, name, out, err);
        }
    }
    if (IsPacket(options)) {
        UnpackedPacket packet(options.path);
        if (!packet.error().empty()) {
            err << "larkpost-inspect: " << PrintableSystemText(packet.error()) << '\n';
            return 2;
        }
        out << "packet: " << options.path << '\n';
        for (const auto& line : packet.skipped()) out << "skipped: " << PrintableSystemText(line) << '\n';
        InspectOptions unpacked = options;
        unpacked.path = packet.directory();
        return Inspect(unpacked, out, err, packet.scanning(), fs::path(options.path).stem().string());
    }
    AppState state;
    if (std::string error = PlaceInput(options, state); !error.empty()) {
        err << "larkpost-inspect: " << error << '\n';
        return 2;
    }
    RecordingUi ui;
    SilentSound sound;
    NoProgress progress;
    if (state.settings.messageSource == MessageSource::kInbox)
        ReadControlFile(SourceDirectory(state), state.packetInfo(), state.ConferenceNumbers,
                        state.ConferenceNames);
    if (options.userName) state.packetInfo().userName = *options.userName;
    // An unpacked packet is read as the program reads WORK: without a
    // control.dat that names the BBS nothing is loaded.
    const bool unpacked = state.settings.messageSource == MessageSource::kInbox && fs::is_directory(options.path, ec);
    if (unpacked && state.packetInfo().bbsName.empty()) {
        out << "note: control.dat is missing or names no BBS, so nothing is loaded\n";
        ResetIndexes(state);
    } else {
        LoadMessages(state, ui, sound, progress, scanning);
    }

    out << "source: " << SourceName(state.settings.messageSource) << '\n';
    out << "file: " << JoinPath(SourceDirectory(state), state.settings.sourceFileName) << '\n';
    PrintPacketInfo(state, out);
    for (const auto& text : ui.texts) out << "box: " << PrintableSystemText(text) << '\n';
    out << "totalCount: " << state.totalCount << '\n';
    out << "personalCount: " << state.personalCount << '\n';
    out << "allCount: " << state.allCount << '\n';
    out << "viewMode: " << ViewModeName(state.viewMode) << '\n';
    for (int i = 0; i < state.ConferenceSelector.Count(); ++i)
        out << "conferenceSelector: " << PrintableControlText(state.ConferenceSelector.At(i)) << " @ "
            << state.ConferenceStarts.At(i) << '\n';
    int lines = options.lines < 0 ? state.MessageSelector.Count() : options.lines;
    for (int i = 0; i < state.MessageSelector.Count() && i < lines; ++i)
        out << "message: " << state.MessageOffsets.At(i) << " : " << Printable(state.MessageSelector.Line(i))
            << '\n';
    if (options.headers || options.bodies || options.threads) PrintMessages(state, options, lines, out);
    if (options.find) PrintFound(state, options, out);
    return 0;
}

template <typename Reading>
int InspectConverted(const Reading& reading, const char* format, const InspectOptions& options,
                     const std::string& name, std::ostream& out, std::ostream& err) {
    TemporaryDirectory converted;
    out << "converted: " << format << "\n";
    for (const std::string& line : reading.problems) out << "problem: " << PrintableSystemText(line) << '\n';
    const Result written = converted.path().empty() ? Result::Failure("cannot make a directory to convert it in")
                                                    : WriteConvertedPacket(converted.path(), reading.packet);
    if (!written.ok) {
        err << "larkpost-inspect: " << PrintableSystemText(written.error) << '\n';
        return 2;
    }
    InspectOptions inner = options;
    inner.path = converted.path();
    return Inspect(inner, out, err, nullptr, name);
}

}  // namespace

}  // namespace lp
