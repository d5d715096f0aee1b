#pragma once
// The two records the program keeps between runs: Settings (lp.cfg, 4,608
// bytes) and PathSet (lp.pth, 1,280 bytes; also held inside Settings). Both
// are images of global state; Encode/Decode give the exact byte layout.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "formats/header_fields.h"
#include "formats/packet_info.h"

namespace lp {

inline constexpr int kSettingsSize = 4608;
inline constexpr int kPathSetSize = 1280;
inline constexpr int kPathFieldWidth = 68;  // so a path holds at most 67 characters
inline constexpr int kPathCount = 10;

struct PathSet {
    std::string qwkDir, repDir, workDir, backupsDir, databaseDir;
    std::string archiver, unarchiver, terminal, editor, logFile;

    // The ten fields in file order (SETUP shows them as 601 to 610).
    std::string& operator[](int index);
    const std::string& operator[](int index) const;
};

enum class MessageSource : uint8_t { kDatabase = 0, kInbox = 1, kOutbox = 2 };

// The switches of the search query. lp.cfg has no room for them, so every
// run starts with these.
struct SearchFlags {
    bool useFrom = true, useTo = true, useSubject = true;
    bool useBody = false, searchAll = false;  // shown again, but no match looks at them
    bool matchAll = false;                    // And; off is Or
};

struct Settings {
    std::string currentTagline = "Larkpost: Bicycle not included.";
    std::array<uint8_t, 52> reserved256{};
    std::string sourceFileName = "MESSAGES.DAT";
    std::string importPattern = "*.txt";
    std::array<uint8_t, 2> reserved330{};
    // Stored in 16 bits; held in 32 so that a packet of more messages can be
    // walked (a larger position is stored as 32,767).
    int32_t currentPosition = 1;
    int16_t windowX = 0, windowY = 0, windowWidth = 0, windowHeight = 0;
    MessageSource messageSource = MessageSource::kInbox;
    uint8_t backgroundColor = 0, messageColor = 15, quoteColor = 3, tagColor = 4;
    uint8_t leftMargin = 8, rightMargin = 70;
    uint8_t taglineSeparator = 254, quoteSeparator = 62, tearlineChar = 45;
    uint8_t buttonBar = 1;
    uint8_t reserved353 = 0;
    uint8_t colorTextView = 1;
    uint8_t tagDontChange = 0, tagPickSequence = 0, tagPickRandom = 1, tagGuessBest = 0;
    uint8_t tagConferenceSpecific = 0;
    uint8_t spellWhileTyping = 0, spellWhenSending = 0;
    uint8_t autoGrabOff = 0, askGrabOff = 0;
    uint8_t askEraseWorkAtStart = 1, askEraseWorkAtExit = 0;
    uint8_t quoteBox = 1;
    uint8_t unused367 = 0;
    PathSet paths;
    std::array<uint8_t, 80> unused1648{};
    PacketInfo packetInfo;  // only its nine texts are stored
    std::array<uint8_t, 44> lastFound{};
    HeaderFields header;
    std::string searchToText, searchFromText, searchSubjectText;  // the last cut to 19 on storing
    SearchFlags searchFlags;  // not stored
};

// The start-up values of PathSet: the five directories below the program
// directory (each relative to it when the absolute form would not fit in 67
// characters), PKZIP, PKUNZIP, TELIX, "NOTEPAD useredit.txt", LP.LOG.
void SetPathDefaults(PathSet& paths, std::string_view programDirectory);

// OUTBOX in the program directory: the outbox files and their backups.
std::string OutboxDirectory(std::string_view programDirectory);

// The main window rectangle before lp.cfg is read.
void SetWindowDefaults(Settings& settings, int screenWidth, int screenHeight);

std::string EncodePathSet(const PathSet& paths);                 // kPathSetSize bytes
void DecodePathSet(std::string_view bytes, PathSet& paths);      // bytes holds kPathSetSize
std::string EncodeSettings(const Settings& settings);            // kSettingsSize bytes
void DecodeSettings(std::string_view bytes, Settings& settings); // bytes holds kSettingsSize

// Whether every path field of an lp.pth image (PathSetIsSound) or of the
// paths inside an lp.cfg image (SettingsPathsAreSound) ends within its field
// and holds no control byte. A file of the right size that fails this is
// damaged, not settings: its paths would become directories with binary
// names.
bool PathSetIsSound(std::string_view bytes);
bool SettingsPathsAreSound(std::string_view bytes);

}  // namespace lp
