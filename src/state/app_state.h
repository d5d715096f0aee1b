#pragma once
// The program's global state, owned by the main window and handed to the
// operations. It falls into three parts, and an operation that needs only
// one of them can take only that one:
//  - PacketIndexes: what a load builds from the message file;
//  - MessageOnShow: the message read for the view;
//  - Session: the run's flags, choices and the lists beside the packet.
// The settings record is the home of every global it stores (paths, packet
// info, the header on show, the position, the source).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/headers_dat.h"
#include "formats/long_fields.h"
#include "formats/message_extras.h"
#include "formats/message_lines.h"
#include "formats/message_search.h"
#include "formats/packet_abilities.h"
#include "formats/settings.h"
#include "formats/offset_list.h"
#include "formats/string_list.h"
#include "formats/top_lines.h"
#include "state/palette.h"
#include "state/threads.h"
#include "state/twits.h"

namespace lp {

enum class ViewMode : uint8_t { kOther = 0, kPersonal = 1, kAll = 2 };

// The lists of the main window that a load fills (the three selectors 532,
// 534 and, beside them, hidden indexes kept in step by position), and the
// counts of the modes.
struct PacketIndexes {
    StringList ConferenceSelector;  // 532: "name - number : count", one per conference
    MessageLines MessageSelector;   // 534: one line per message, file order
    StringList ConferenceNames;     // 530: "name - number", parallel to ConferenceNumbers
    StringList ConferenceNumbers;   // 531
    StringList ConferenceStarts;    // 533: header offset of a conference's first run, parallel to 532
    OffsetList MessageOffsets;      // 535: header offset of every message, file order
    StringList NameList;            // 536: every to and from name of the first load that found mail
    StringList SubjectList;         // 537: every subject of that load
    OffsetList PersonalOffsets;     // 538
    OffsetList AllOffsets;          // 540

    // 32-bit: a packet may hold far more than 32,767 messages to ALL.
    int32_t totalCount = 0, personalCount = 0, allCount = 0;
    bool buildNameLists = true;

    // While the twit filter leaves messages out of the lists above, the
    // scan's own lists, so that they come back without reading the file
    // again. Nothing is kept for a message while the filter hides none.
    struct Scanned {
        bool partial = false;  // the lists above hold fewer messages than the scan found
        MessageLines lines;
        OffsetList offsets;
        StringList conferenceSelector, conferenceStarts;
    } scanned;
    // The messages of the source the twit filter leaves out.
    int32_t hiddenCount = 0;

    // What today's systems carry beside the 1990 layout, read once a load:
    // what the packet in WORK announces, its HEADERS.DAT (empty for any
    // other source, and for a packet without one), and per message only
    // what is long: the fields its kludge lines carry, by header offset in
    // file order, and the header's own to copy where the selector line
    // shows a long to instead (the personal and to-ALL lists go by the
    // copy). A packet without these keeps all three empty.
    PacketAbilities abilities;
    HeadersDat headersDat;
    std::vector<std::pair<int64_t, LongFields>> kludgeFields;
    std::vector<std::pair<int64_t, std::string>> lineToCopies;
    // The outbox holds our own replies, a reply to a UTF-8 message in UTF-8:
    // its bodies tell their charset by their bytes.
    bool ownReplies = false;
    // The system writes UTF-8: DOOR.ID says so, or a HEADERS.DAT section
    // does; or the source is the outbox.
    bool AnnouncesUtf8() const { return abilities.utf8 || headersDat.anyUtf8() || ownReplies; }
    // What the kludge lines of the message at headerOffset carry; null when none.
    const LongFields* KludgeFieldsAt(int64_t headerOffset) const;
    // The long texts of the message at headerOffset, each field from its
    // HEADERS.DAT section (only when the section fitted its header at load)
    // or else its kludge lines; utf8 when the message's texts are UTF-8.
    // Empty for a message that has none.
    LongFields LongFieldsOf(int64_t headerOffset) const;
    // HEADERS.DAT sections the load left out because they did not fit their
    // message's header (a damaged file), by offset in file order.
    std::vector<int64_t> unfitSections;
    // Which message answers which (every message the scan found, hidden or not).
    Threads threads;
};

// The message on show, beside its header copies in settings.header.
struct MessageOnShow {
    // Those copies and the edit box hold a message read from the source;
    // false after a load, and when the message could not be read.
    bool messageOnShow = false;
    int32_t numBlocks = 0;
    uint16_t currentConference = 0;
    std::string conferenceName;  // at most 25 characters
    bool hasAtXCodes = false, hasAnsiCodes = false;
    bool hasCtrlACodes = false, hasPipeCodes = false;
    // The texts the header panel shows (the long fields where the message
    // has them) and the charset its body is drawn in: with kUtf8 the edit box
    // holds the decoded characters and the views draw its text as UTF-8.
    ShownHeader shownHeader;
    // The header copies shownHeader was resolved from: a field the program
    // changes afterwards (a reply's To and From) shows as it then stands.
    std::string shownToCopy, shownFromCopy, shownSubjCopy;
    Charset charset = Charset::kCp437;
    // The body bytes the top lines took, left out of the view.
    size_t kludgeBytes = 0;
    // What the message carries beside its text, as read when it was shown
    // (formats/message_extras.h): its own charset, its HEADERS.DAT keys and
    // top lines for the details, its ids for the reply, the writer's zone.
    // It stays the message's while the box holds a reply or a new message.
    MessageExtras extras;
    // The number of the message it answers, as the threads found it (empty:
    // none here), and the header's reference field it was shown with: the
    // panel's Ref shows the number while the field is unchanged.
    std::string answeredNumber, shownRefCopy;
    // The time field the zone belongs to: a reply's own time shows none.
    std::string shownTimeCopy;
    // Drawn by one of the coded views, whatever view the user chose.
    bool HasColorCodes() const { return hasAtXCodes || hasAnsiCodes || hasCtrlACodes || hasPipeCodes; }
    // Set when the body had to be repaired; the next arrival sound is skipped.
    bool skipSoundOnce = false;
    // The body of the message being shown, while its extras and its lines
    // are read from it; empty once it is shown (the edit box holds its text).
    std::string bodyBuffer;
};

struct Session {
    StringList DatabaseSelector;  // 539
    StringList SpellWords;        // 570
    StringList SoundTable;        // 570 as well; nothing finds a list by its id

    // The spelling check. lp.spl is read once a run; when it existed but
    // could not be read, nothing may rewrite it for the rest of the run.
    bool spellLoadRan = false, spellNotRead = false;
    uint16_t dictionarySize = 0;
    bool spellUnknownMet = false, spellAbort = false;
    // The word SPELL opens with (upper case); empty from the menu.
    std::string spellGrab;
    // The shipped dictionary, copied into the program directory when it has
    // no lp.spl; empty when the program has none beside it.
    std::string starterDictionary;

    // What CheckPackets found.
    bool workHasControl = false, qwkHasPacket = false, repHasReply = false, outboxHasMessages = false;
    // The packet chosen in the packet manager, as an absolute path; empty: none.
    std::string chosenFile;
    // The database last picked in DatabaseSelector, among the names only.
    int lastDatabaseIndex = 0;
    // Find in Messages: the query last asked, and what it found.
    FindQuery lastFind;
    std::vector<FoundMessage> found;
    bool slideShowOn = false;
    int slideSeconds = 15;
    uint16_t lastSoundConference = 0;
    ViewMode viewMode = ViewMode::kPersonal;
    // The colours the colour-text view draws with, from the settings.
    ViewColors viewColors;
    // The id of the message the reply in the box answers (extras.messageId at
    // Reply); empty for a new message or one that carried none.
    std::string answeringId;
    // The last step of Next Reply or Answered: from the message at
    // threadAnchor to its reply at threadLast, so the next Next Reply from
    // the anchor goes on to the reply behind it. -1: none.
    int64_t threadAnchor = -1, threadLast = -1;
    // Set while the system itself puts text into MessageEdit, so the typing
    // rules leave it alone (SystemInsertion sets and clears it).
    bool editBusy = false;
    // lp.twt, read at start-up.
    TwitFilter twitFilter;
};

struct AppState : PacketIndexes, MessageOnShow, Session {
    // The current directory at start-up; the data files and OUTBOX live here.
    std::string programDirectory;
    Settings settings;

    PacketInfo& packetInfo() { return settings.packetInfo; }
    const PacketInfo& packetInfo() const { return settings.packetInfo; }
    PathSet& paths() { return settings.paths; }
    const PathSet& paths() const { return settings.paths; }
    HeaderFields& header() { return settings.header; }
};

// A long text as CP437 bytes, the way the selector line, the search and
// quoting hold texts: UTF-8 converted (a character CP437 lacks becomes '?'),
// anything else as it is.
std::string LongTextAsCp437(std::string_view text, bool utf8);

// The source the next load reads: the kind and the file, always together.
void SelectSource(AppState& state, MessageSource source, std::string fileName);

// The directory the current MessageSource is read from: WORK for the inbox,
// the program directory for a database, its OUTBOX for the outbox.
std::string SourceDirectory(const AppState& state);

// Every message of the source in file order, whose places the threads
// number: MessageOffsets, or the scan's own list while the twit filter
// leaves messages out of it.
const OffsetList& EveryMessageOffset(const AppState& state);
// The threads' place of the message whose header is at headerOffset; -1
// when no message's is.
int ThreadPlaceOf(const AppState& state, int64_t headerOffset);
// The header offset of the message at a place of the threads.
int64_t ThreadOffsetOf(const AppState& state, int place);

// The offsets the view mode walks: MessageOffsets, PersonalOffsets or AllOffsets.
const OffsetList& OffsetsOfViewMode(const AppState& state);
// The header offset of the message at currentPosition in the view mode's
// list; nothing when the position is outside it or its entry is no offset.
std::optional<int64_t> OffsetAtPosition(const AppState& state);

// Every change the system makes to the box while this lives is its own, so
// the typing rules must not wrap or indent it.
class SystemInsertion {
public:
    explicit SystemInsertion(Session& session) : session_(session) { session_.editBusy = true; }
    ~SystemInsertion() { session_.editBusy = false; }
    SystemInsertion(const SystemInsertion&) = delete;
    SystemInsertion& operator=(const SystemInsertion&) = delete;

private:
    Session& session_;
};

}  // namespace lp
