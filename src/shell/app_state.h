#pragma once
// The program's global state in one plain struct, owned by the main window
// and handed to the operations. The settings record is the home of every
// global it stores (paths, packet info, the header on show, the position).

#include <cstdint>
#include <string>

#include "formats/settings.h"
#include "formats/string_list.h"
#include "view/palette.h"

namespace lp {

enum ViewMode : uint8_t { kOther = 0, kPersonal = 1, kAll = 2 };

struct AppState {
    // The current directory at start-up; the data files and OUTBOX live here.
    std::string programDirectory;
    Settings settings;

    // The thirteen lists of the main window. The three selectors (539, 532,
    // 534) are shown; the rest are hidden indexes kept in step by position.
    StringList DatabaseSelector;    // 539
    StringList ConferenceSelector;  // 532: "name - number : count", one per conference
    StringList MessageSelector;     // 534: one line per message, file order
    StringList ConferenceNames;     // 530: "name - number", parallel to ConferenceNumbers
    StringList ConferenceNumbers;   // 531
    StringList ConferenceStarts;    // 533: header offset of a conference's first run, parallel to 532
    StringList MessageOffsets;      // 535: header offset of every message, file order
    StringList NameList;            // 536: every to and from name of the first load
    StringList SubjectList;         // 537: every subject of the first load
    StringList PersonalOffsets;     // 538
    StringList AllOffsets;          // 540
    StringList SpellWords;          // 570
    StringList SoundTable;          // 570 as well; nothing finds a list by its id

    // What CheckPackets found.
    bool workHasControl = false, qwkHasPacket = false, repHasReply = false, outboxHasMessages = false;
    // The packet chosen in the packet manager, as an absolute path; empty: none.
    std::string chosenFile;
    // The database last picked in DatabaseSelector, among the names only.
    int lastDatabaseIndex = 0;
    bool slideShowOn = false;
    int slideSeconds = 15;
    uint16_t lastSoundConference = 0;

    // The message on show, beside its header copies in settings.header.
    // messageOnShow: those copies and the edit box hold a message read from
    // the source; false after a load, and when the message could not be read.
    bool messageOnShow = false;
    int32_t numBlocks = 0;
    std::string conferenceName;  // at most 25 characters
    bool hasAtXCodes = false, hasAnsiCodes = false;
    // The colours the colour-text view draws with, from the settings.
    ViewColors viewColors;
    // Set when the body had to be repaired; the next arrival sound is skipped.
    bool skipSoundOnce = false;

    uint8_t viewMode = kPersonal;
    // 32-bit: a packet may hold far more than 32,767 messages to ALL.
    int32_t totalCount = 0, personalCount = 0, allCount = 0;
    bool buildNameLists = true;
    // Set while the system itself puts text into MessageEdit, so the typing
    // rules leave it alone.
    bool editBusy = false;
    uint16_t currentConference = 0;
    // The body of the last message read; grows with the message.
    std::string bodyBuffer;

    PacketInfo& packetInfo() { return settings.packetInfo; }
    const PacketInfo& packetInfo() const { return settings.packetInfo; }
    PathSet& paths() { return settings.paths; }
    const PathSet& paths() const { return settings.paths; }
    HeaderFields& header() { return settings.header; }
};

// The directory the current MessageSource is read from: WORK for the inbox,
// the program directory for a database, its OUTBOX for the outbox.
std::string SourceDirectory(const AppState& state);

}  // namespace lp
