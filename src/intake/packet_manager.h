#pragma once
// What the packet manager (dialog PACKET, "Packet Manager") does: it lists
// the files of the QWK, REP or BACKUPS directory with date and size,
// preselects the newest, most recent or oldest, moves a packet to BACKUPS,
// deletes one, adds one found elsewhere, and returns the one chosen.

#include <cstdint>
#include <string>
#include <vector>

#include "formats/string_list.h"

namespace lp {

struct AppState;
class Ui;

enum class PacketDirectory { kQwk, kRep, kBackups };
enum class PacketRule { kNewest, kRecent, kOldest };

// One line of the list: "MYBBS.QWK : 3-07-1995 - 14:05 > 48211" (month and
// hour without a leading zero; local time).
std::string PacketEntry(const std::string& name, int64_t modified, int64_t size);

class PacketManager {
public:
    PacketManager(const AppState& state, Ui& ui);

    // Set-up: the QWK directory, Newest.
    void SetUp();
    void SetView(PacketDirectory view);
    void SetRule(PacketRule rule);
    void Browse();
    void Backup();
    void Delete();
    void Help();
    // The absolute path of the selected packet, empty with no selection.
    std::string TakeChoice() const;

    const StringList& list() const { return list_; }
    StringList& list() { return list_; }
    PacketDirectory view() const { return view_; }
    PacketRule rule() const { return rule_; }
    // The Backup button is offered in the QWK and REP views.
    bool backupOffered() const { return view_ != PacketDirectory::kBackups; }
    // Control 822: "QWK packets found: 3     using: 1234 bytes."
    const std::string& summary() const { return summary_; }
    std::string directory() const;

private:
    struct File {
        std::string path;
        int64_t modified = 0;
    };
    void ListPackets();
    void PreselectPacket();
    int Place(const std::string& entry, File file);
    const File* Selected() const;

    const AppState& state_;
    Ui& ui_;
    PacketDirectory view_ = PacketDirectory::kQwk;
    PacketRule rule_ = PacketRule::kNewest;
    StringList list_;           // the entries the user sees, sorted
    std::vector<File> files_;   // parallel to list_: where each entry's file is
    std::string summary_;
};

}  // namespace lp
