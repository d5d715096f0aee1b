#include "intake/packet_manager.h"

#include <ctime>
#include <limits>

#include "formats/text.h"
#include "platform/dos_pattern.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "state/app_state.h"

namespace lp {

namespace {

std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + DecimalText(value); }

std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

const char* SummaryLead(PacketDirectory view) {
    switch (view) {
        case PacketDirectory::kQwk: return "QWK packets found: ";
        case PacketDirectory::kRep: return "REP packets found: ";
        default: return "BACKUP packets found: ";
    }
}

}  // namespace

std::string PacketEntry(const std::string& name, int64_t modified, int64_t size) {
    std::time_t t = static_cast<std::time_t>(modified);
    std::tm local{};
    localtime_r(&t, &local);
    return name + " : " + DecimalText(local.tm_mon + 1) + "-" + TwoDigits(local.tm_mday) + "-" +
           DecimalText(local.tm_year + 1900) + " - " + DecimalText(local.tm_hour) + ":" + TwoDigits(local.tm_min) +
           " > " + DecimalText(size);
}

PacketManager::PacketManager(const AppState& state, Ui& ui) : state_(state), ui_(ui) {}

std::string PacketManager::directory() const {
    const PathSet& paths = state_.paths();
    const std::string& path = view_ == PacketDirectory::kQwk   ? paths.qwkDir
                              : view_ == PacketDirectory::kRep ? paths.repDir
                                                               : paths.backupsDir;
    return ResolvePath(state_.programDirectory, path);
}

void PacketManager::SetUp() {
    view_ = PacketDirectory::kQwk;
    rule_ = PacketRule::kNewest;
    ListPackets();
}

void PacketManager::SetView(PacketDirectory view) {
    view_ = view;
    ListPackets();
}

void PacketManager::SetRule(PacketRule rule) {
    rule_ = rule;
    PreselectPacket();
}

int PacketManager::Place(const std::string& entry, File file) {
    int at = list_.Add(entry);
    files_.insert(files_.begin() + at, std::move(file));
    return at;
}

const PacketManager::File* PacketManager::Selected() const {
    int index = list_.GetSelIndex();
    if (index < 0 || index >= static_cast<int>(files_.size())) return nullptr;
    return &files_[static_cast<size_t>(index)];
}

void PacketManager::ListPackets() {
    list_.Clear();
    files_.clear();
    std::string dir = directory();
    int count = 0;
    int64_t total = 0;
    for (const std::string& name : FindFiles(dir, "*.*")) {
        // "." and ".." never show, nor does any other name this short.
        if (name.size() <= 2) continue;
        std::string path = JoinPath(dir, name);
        int64_t size = FileSize(path).value_or(0);
        int64_t modified = FileModified(path).value_or(0);
        Place(PacketEntry(name, modified, size), {path, modified});
        ++count;
        total += size;
    }
    PreselectPacket();
    summary_ = SummaryLead(view_) + DecimalText(count) + "     using: " + DecimalText(total) + " bytes.";
}

void PacketManager::PreselectPacket() {
    if (files_.empty()) return;
    // Strict comparisons: among equal times the first entry in the list wins.
    const int64_t none = std::numeric_limits<int64_t>::min();
    int64_t newest = none, recent = none, oldest = std::numeric_limits<int64_t>::max();
    int newestAt = 0, recentAt = 0, oldestAt = 0;
    for (int i = 0; i < static_cast<int>(files_.size()); ++i) {
        int64_t t = files_[static_cast<size_t>(i)].modified;
        if (t > newest) {
            recent = newest;
            recentAt = newestAt;
            newest = t;
            newestAt = i;
        } else if (t < newest && t > recent) {
            recent = t;
            recentAt = i;
        }
        if (t < oldest) {
            oldest = t;
            oldestAt = i;
        }
    }
    list_.SetSelIndex(rule_ == PacketRule::kNewest ? newestAt : rule_ == PacketRule::kRecent ? recentAt : oldestAt);
}

void PacketManager::Browse() {
    std::string start = ResolvePath(state_.programDirectory, state_.paths().qwkDir);
    std::optional<std::string> path = ui_.OpenFileName("*.*", start);
    if (!path || path->empty()) return;
    Place(*path, {*path, FileModified(*path).value_or(0)});
}

void PacketManager::Backup() {
    const File* file = Selected();
    if (!file) return;
    std::string backups = ResolvePath(state_.programDirectory, state_.paths().backupsDir);
    std::string name = BaseName(file->path);
    if (FindFileNoCase(backups, name)) {
        ui_.MessageBox("Name already in BACKUPS", kCaption, kBoxInformation);
        return;
    }
    Result moved = MoveFile(file->path, JoinPath(backups, name));
    if (!moved.ok) ui_.MessageBox(moved.error, kCaption, kBoxExclamation);
    ListPackets();
}

void PacketManager::Delete() {
    if (ui_.MessageBox("Delete the selected packet?", kCaption, kBoxYesNoQuestion | kBoxSecondDefault) != kAnswerYes) return;
    const File* file = Selected();
    if (!file) return;
    RemoveFile(file->path);
    ListPackets();
}

void PacketManager::Help() {
    ui_.ShowHelpLines({"This dialog lets you manage and open new packets in one step.",
                       "To open a new packet, select from the list and then click OK.",
                       "To locate a packet in another directory or drive, use Browse.",
                       "You can also move a packet to the backups directory, or delete it.",
                       "To avoid loading a new packet, click on Cancel."});
}

std::string PacketManager::TakeChoice() const {
    const File* file = Selected();
    return file ? file->path : std::string();
}

}  // namespace lp
