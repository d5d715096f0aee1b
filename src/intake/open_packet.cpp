#include "intake/open_packet.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "formats/database_names.h"
#include "formats/packet_info.h"
#include "formats/settings.h"
#include "formats/text.h"
#include "intake/handed_packet.h"
#include "intake/bluewave_packet.h"
#include "intake/loader.h"
#include "intake/scan_while_unpacking.h"
#include "intake/converted_packet.h"
#include "intake/soup_packet.h"
#include "platform/archive_command.h"
#include "platform/command_line.h"
#include "platform/dos_pattern.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "platform/ui.h"
#include "tables/sound_events.h"
#include "state/app_state.h"

namespace lp {

namespace {

namespace fs = std::filesystem;

// What an outside program printed can be long; a message box shows its start.
constexpr size_t kMaxShownOutput = 1500;
// Stands in WORK, holding the packet's path, while an unpack writes there.
// A name no packet member has; hidden, as it is the program's own.
constexpr const char* kUnpackingMarker = ".larkpost-unpacking";
// The marker holds a path; anything longer is not one of ours.
constexpr int64_t kMaxMarkerBytes = 4096;

std::string WorkDirectory(const AppState& state) {
    return ResolvePath(state.programDirectory, state.paths().workDir);
}

fs::path Canonical(const std::string& path) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? fs::path(path).lexically_normal() : canonical;
}

bool IsSameOrParentOf(const fs::path& directory, const fs::path& other) {
    auto [end, _] = std::mismatch(directory.begin(), directory.end(), other.begin(), other.end());
    return end == directory.end();
}

// The folders whose files the program keeps for the user: WORK must be
// none of them, hold none of them and lie in none of them.
std::vector<fs::path> KeptFolders(const AppState& state) {
    const std::string& program = state.programDirectory;
    const PathSet& paths = state.paths();
    return {Canonical(ResolvePath(program, paths.qwkDir)), Canonical(ResolvePath(program, paths.repDir)),
            Canonical(ResolvePath(program, paths.backupsDir)), Canonical(OutboxDirectory(program))};
}

// Emptying WORK deletes every file in it; a mistyped path must not turn
// that on the program's own files, the user's packets or the user's home.
// (The databases live in the program directory, which WORK may lie in but
// neither be nor hold.)
bool IsUnsafeToEmpty(const fs::path& work, const AppState& state) {
    if (work == work.root_path()) return true;
    if (IsSameOrParentOf(work, Canonical(state.programDirectory))) return true;
    for (const fs::path& kept : KeptFolders(state))
        if (IsSameOrParentOf(work, kept) || IsSameOrParentOf(kept, work)) return true;
    const char* home = std::getenv("HOME");
    return home && *home && work == Canonical(home);
}

std::string Shown(std::string output) {
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
    if (output.size() > kMaxShownOutput) output = output.substr(0, kMaxShownOutput) + "...";
    // Message texts break lines with CR LF.
    std::string text;
    for (size_t i = 0; i < output.size(); ++i) {
        if (output[i] == '\n' && (i == 0 || output[i - 1] != '\r')) text += '\r';
        text += output[i];
    }
    return text;
}

// Deletes the files in WORK, keeping its subdirectories; false, having
// deleted nothing, when WORK is not a directory that may be emptied.
bool EmptyWork(const AppState& state) {
    std::string work = WorkDirectory(state);
    if (IsUnsafeToEmpty(Canonical(work), state)) return false;
    std::error_code ec;
    for (fs::directory_iterator it(work, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code entryError;
        // Subdirectories stay; a link is removed, never what it points to.
        if (it->is_directory(entryError) && !it->is_symlink(entryError)) continue;
        fs::remove(it->path(), entryError);
    }
    return true;
}

// The packet a marker names, as a message box shows it: its file name, with
// control characters (which could break the box's lines) as '?'.
std::string MarkedPacketName(const std::string& marker) {
    std::string path = ReadWholeFile(marker, kMaxMarkerBytes).value_or("");
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return name;
}

}  // namespace

bool IsPacketName(std::string_view fileName) {
    return MatchesDosPattern(fileName, "*.?w?") || MatchesDosPattern(fileName, "*.zip") ||
           IsBlueWavePacketName(fileName);
}

void CheckPackets(AppState& state) {
    const std::string& program = state.programDirectory;
    state.workHasControl = FindFileNoCase(WorkDirectory(state), "control.dat").has_value();
    state.qwkHasPacket = std::ranges::any_of(FindFiles(ResolvePath(program, state.paths().qwkDir), "*.*"),
                                             [](const std::string& name) { return IsPacketName(name); });
    state.repHasReply = !FindFiles(ResolvePath(program, state.paths().repDir), "*.re?").empty();
    state.outboxHasMessages = !FindFiles(OutboxDirectory(program), "*.msg").empty();
}

bool EraseWork(AppState& state, Ui& ui) {
    std::string work = WorkDirectory(state);
    if (IsUnsafeToEmpty(Canonical(work), state)) {
        ui.MessageBox("\r\nThe WORK directory " + work +
                          " is not emptied:\r\nit is the program directory, one of its parents, "
                          "the home directory or the root, or it is, holds or lies in the folder of "
                          "the packets, the replies, the backups or the outbox.\r\n"
                          "Please correct the path to WORK in the setup.",
                      kCaption, kBoxExclamation);
        return false;
    }
    return EmptyWork(state);
}

bool ClearHalfUnpackedWork(AppState& state, Ui& ui) {
    std::string marker = JoinPath(WorkDirectory(state), kUnpackingMarker);
    if (!FileExists(marker)) return false;
    std::string name = MarkedPacketName(marker);
    if (!EraseWork(state, ui)) return true;
    ui.MessageBox("\r\nThe packet " + (name.empty() ? std::string() : name + " ") +
                      "was not unpacked to its end: the program was stopped while unpacking it.\r\n"
                      "The WORK directory has been emptied; open the packet again to read it.",
                  kCaption, kBoxExclamation);
    return true;
}

namespace {

std::string Lines(const std::vector<std::string>& problems) {
    std::string lines;
    for (const std::string& line : problems) lines += "\r\n" + line;
    return lines;
}

// A packet of another format is read into the layout the program reads;
// what of it could not be read is said in one box, naming the packet.
bool ConvertOtherFormat(const AppState& state, const std::string& packetPath, Ui& ui) {
    const std::string work = WorkDirectory(state);
    const std::string packet = std::filesystem::path(packetPath).filename().string();
    const std::string stem = std::filesystem::path(packet).stem().string();
    ConvertedPacket converted;
    if (IsUnpackedSoupPacket(work)) {
        SoupReading reading = ReadSoupPacket(work, stem, state.packetInfo().userName);
        if (!reading.problems.empty())
            ui.MessageBox("\r\nSome of the SOUP packet " + packet + " could not be read:" + Lines(reading.problems),
                          kCaption, kBoxExclamation);
        converted = std::move(reading.packet);
    } else if (IsUnpackedBlueWavePacket(work)) {
        BlueWaveReading reading = ReadBlueWavePacket(work, stem);
        if (!reading.read) {
            ui.MessageBox("\r\nThe Blue Wave packet " + packet + " cannot be read:" + Lines(reading.problems),
                          kCaption, kBoxExclamation);
            return false;
        }
        if (!reading.problems.empty())
            ui.MessageBox("\r\nSome of the Blue Wave packet " + packet + " could not be read:" +
                              Lines(reading.problems),
                          kCaption, kBoxExclamation);
        converted = std::move(reading.packet);
    } else {
        return true;
    }
    if (Result written = WriteConvertedPacket(work, converted); !written.ok) {
        ui.MessageBox("\r\nThe " + converted.format + " packet " + packet + " cannot be read:\r\n" + written.error,
                      kCaption, kBoxExclamation);
        return false;
    }
    // Replies to it wait in the outbox until they can be packed for its
    // host: the exit reads this beside them.
    const Result marked = MarkRepliesFormat(state.programDirectory, converted);
    if (!marked.ok) ui.MessageBox("\r\n" + marked.error, kCaption, kBoxExclamation);
    return true;
}

}  // namespace

bool Unpack(AppState& state, const std::string& packet, Ui& ui, Processes& processes, LoadProgress& progress,
            ScanWhileUnpacking* scanning) {
    const std::string& command = state.paths().unarchiver;
    std::string work = WorkDirectory(state);
    std::vector<std::string> paths = {packet, work};
    const bool builtIn = IsBuiltInArchiver(command);
    const std::string marker = JoinPath(work, kUnpackingMarker);
    if (Result marked = ReplaceFileAtomically(marker, packet); !marked.ok) {
        ui.MessageBox("\r\nThe packet is not unpacked:\r\n" + marked.error, kCaption, kBoxExclamation);
        return false;
    }
    ui.SetBusy(true);
    if (builtIn) progress.OpenUnpack();
    ProcessResult result =
        RunArchiveCommand(command, paths, processes, ResolvePath(state.programDirectory, state.paths().qwkDir),
                          [&](int64_t done, int64_t size) { progress.ShowUnpacked(done, size); }, scanning);
    if (builtIn) progress.Close();
    ui.SetBusy(false);

    std::string commandLine = DescribeArguments(CommandArguments(command, paths));
    std::string printed = Shown(result.output);
    std::string failure;
    if (!result.started)
        failure = "\r\nThe unarchiver could not be started:\r\n" + commandLine;
    else if (result.crashed)
        failure = "\r\nThe unarchiver was stopped before it finished:\r\n" + commandLine;
    else if (result.exitCode != 0)
        failure = "\r\nThe unarchiver failed (exit status " + DecimalText(result.exitCode) + "):\r\n" + commandLine;
    else if (std::ranges::all_of(FindFiles(work, "*.*"),
                                 [](const std::string& name) { return name == kUnpackingMarker; }))
        failure = "\r\nThe unarchiver finished, but WORK is empty:\r\n" + commandLine;
    if (!failure.empty()) {
        // Whatever it wrote before it stopped is no packet to read.
        if (!EmptyWork(state)) RemoveFile(marker);
        ui.MessageBox(failure + (printed.empty() ? "" : "\r\n\r\n" + printed), kCaption, kBoxExclamation);
        return false;
    }
    if (builtIn && !printed.empty())
        ui.MessageBox("\r\nSome files of the packet were not unpacked:\r\n" + printed, kCaption, kBoxExclamation);
    if (!ConvertOtherFormat(state, packet, ui)) {
        if (!EmptyWork(state)) RemoveFile(marker);
        return false;
    }
    RemoveFile(marker);
    return true;
}

void AfterUnpack(AppState& state, Ui& ui, Sound& sound, LoadProgress& progress, ScanWhileUnpacking* scanning) {
    state.slideShowOn = false;
    ReadControlFile(WorkDirectory(state), state.packetInfo(), state.ConferenceNumbers, state.ConferenceNames);
    if (state.packetInfo().bbsName.empty()) return;
    DeriveReplyNames(state.packetInfo());
    LoadMessages(state, ui, sound, progress, scanning);
    state.lastSoundConference = state.currentConference;
    SelectCurrentSource(state);
}

void FillDatabaseSelector(AppState& state, Ui& ui) {
    LoadDatabaseNames(state.programDirectory, state.DatabaseSelector, ui);
    state.DatabaseSelector.Add("INBOX");
    state.DatabaseSelector.Add("OUTBOX");
    SelectCurrentSource(state);
}

void SelectCurrentSource(AppState& state) {
    const std::string& source = state.settings.sourceFileName;
    StringList& selector = state.DatabaseSelector;
    for (int i = 0; i < selector.Count(); ++i) {
        std::string_view entry = selector.At(i);
        bool fixed = entry == "INBOX" || entry == "OUTBOX";
        bool match = EqualsNoCase(source, "MESSAGES.DAT")   ? entry == "INBOX"
                     : MatchesDosPattern(source, "*.msg")    ? entry == "OUTBOX"
                                                             : !fixed && EqualsNoCase(DatabaseFileName(entry), source);
        if (match) {
            selector.SetSelIndex(i);
            return;
        }
    }
    // A source the selector does not list (a default database not made
    // yet) is shown as no entry rather than as one that is not loaded.
    selector.SetSelIndex(-1);
}

namespace {

// What follows the packet manager's choice (state.chosenFile): erase,
// unpack, load and show. False when WORK may not be emptied (nothing changed).
bool OpenChosenPacket(AppState& state, PacketView& view, Ui& ui, Sound& sound, Processes& processes,
                      LoadProgress& progress);

}  // namespace

bool OpenQwk(AppState& state, PacketDialogs& dialogs, PacketView& view, Ui& ui, Sound& sound,
             Processes& processes, LoadProgress& progress) {
    sound.Play(sound::kPacketInfo);
    state.chosenFile.clear();
    state.chosenFile = dialogs.RunPacketManager(state);
    if (state.chosenFile.empty()) return false;
    return OpenChosenPacket(state, view, ui, sound, processes, progress);
}

bool OpenHandedPacket(AppState& state, const std::string& path, PacketView& view, Ui& ui, Sound& sound,
                      Processes& processes, LoadProgress& progress) {
    HandedPacket packet = TakeHandedPacket(state, path);
    if (!packet.taken.ok) {
        ui.MessageBox(packet.taken.error, kCaption, kBoxExclamation);
        return false;
    }
    sound.Play(sound::kPacketInfo);
    state.chosenFile = JoinPath(ResolvePath(state.programDirectory, state.paths().qwkDir), packet.name);
    return OpenChosenPacket(state, view, ui, sound, processes, progress);
}

namespace {

bool OpenChosenPacket(AppState& state, PacketView& view, Ui& ui, Sound& sound, Processes& processes,
                      LoadProgress& progress) {
    // A WORK that must not be emptied must not be unpacked into either.
    if (!EraseWork(state, ui)) return false;
    ScanWhileUnpacking scanning(state);
    const bool unpacked = Unpack(state, state.chosenFile, ui, processes, progress, &scanning);
    ResetIndexes(state);
    SelectSource(state, MessageSource::kInbox, "MESSAGES.DAT");
    view.ShowWelcome();
    if (unpacked) AfterUnpack(state, ui, sound, progress, &scanning);
    // WORK was emptied, so what was on show is gone with it.
    if (state.totalCount > 0)
        view.ShowMessage();
    else
        view.ShowNoMessage();
    return true;
}

}  // namespace

void SaveRep(Ui& ui) { ui.MessageBox("Not working yet. Just exit program, it will ask.", kCaption, kBoxOk); }

void PacketInfoDialog(AppState& state, PacketDialogs& dialogs, Sound& sound) {
    sound.Play(sound::kPacketInfo);
    dialogs.RunPacketInfo(state.packetInfo());
}

}  // namespace lp
