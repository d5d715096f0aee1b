#include "tables/menu_table.h"

#include <algorithm>

#include "tables/command_ids.h"

namespace lp {
namespace {

// The tables below are a row a line, so a new item, key or button is one
// line of its own; the fence keeps clang-format from packing short rows.
// clang-format off
constexpr MenuItem kSeparator{};

constexpr MenuItem kFileMenu[] = {
    {command::kOpenQwk, "&Open QWK..."},
    {command::kSaveRep, "&Save REP..."},
    kSeparator,
    {command::kImportAscii, "&Import Ascii..."},
    {command::kExportAscii, "&Export Ascii..."},
    kSeparator,
    {command::kPrintBuffer, "&Print Buffer..."},
    kSeparator,
    {command::kExit, "E&xit"},
};
constexpr MenuItem kEditMenu[] = {
    {command::kUndo, "&Undo", true},
    {command::kCut, "&Cut"},
    {command::kCopy, "C&opy"},
    {command::kPaste, "&Paste"},
    {command::kSelectAll, "Select &All"},
};
constexpr MenuItem kViewMenu[] = {
    {command::kWelcome, "&Welcome"},
    {command::kBulletins, "&Bulletins..."},
    {command::kNews, "&News"},
    {command::kNewFiles, "New &Files"},
    {command::kGoodbye, "&Goodbye"},
    kSeparator,
    {command::kPacketInfo, "Packet &Info..."},
    {command::kMessageDetails, "Message &Details...  ^D"},
    {command::kMessageStatistics, "Message S&tatistics..."},
    {command::kMessageListWindow, "Message &List...  ^B"},
    {command::kCharacterPicker, "C&haracter Picker..."},
    {command::kPhoneList, "&Phone List..."},
    kSeparator,
    {command::kColorText, "&Color Text"},
    {command::kEditBox, "&Edit Box"},
    kSeparator,
    {command::kSlideShow, "&SlideShow"},
};
constexpr MenuItem kMessagesMenu[] = {
    {command::kPersonal, "&Personal"},
    {command::kAll, "&All"},
    {command::kOther, "&Other"},
    kSeparator,
    {command::kSearchQuery, "Search &Query..."},
    {command::kSearchResults, "R&esults..."},
    {command::kFindInMessages, "Fin&d in Messages..."},
    kSeparator,
    {command::kForward, "&Foward...", true},
    {command::kInternet, "&Internet..."},
    kSeparator,
    {command::kNew, "&New          ^N"},
    {command::kReply, "&Reply        ^R"},
    {command::kSend, "&Send...      ^S"},
    kSeparator,
    {command::kFirst, "Firs&t          ^T"},
    {command::kNext, "Ne&xt          ^K"},
    {command::kPrevious, "Pre&vious   ^L"},
    {command::kLast, "&Last           ^E"},
    {command::kAnsweredMessage, "Ans&wered      Alt+Up"},
    {command::kNextReply, "Next Repl&y   Alt+Down"},
    kSeparator,
    {command::kSpellCheck, "Spell&check"},
    kSeparator,
    {command::kMessageList, "List &Box..."},
};
constexpr MenuItem kConferencesMenu[] = {
    {command::kSelectConference, "&Select..."},
    {command::kRoute, "&Route..."},
    kSeparator,
    {command::kConferenceList, "L&ist Box..."},
};
constexpr MenuItem kDatabaseMenu[] = {
    {command::kDatabaseManager, "&Manager..."},
    {command::kPack, "&Pack..."},
    kSeparator,
    {command::kDatabaseList, "L&ist Box..."},
};
constexpr MenuItem kSetupMenu[] = {
    {command::kPaths, "&Paths..."},
    {command::kSystem, "&System..."},
    {command::kSounds, "S&ounds..."},
    {command::kTaglines, "&Taglines..."},
    {command::kTwits, "T&wits..."},
    {command::kSpelling, "Spe&lling..."},
    {command::kColors, "C&olors..."},
};
constexpr MenuItem kRunMenu[] = {
    {command::kCalendar, "Ca&lendar"},
    {command::kFileManager, "&File Manager"},
    {command::kProgramManager, "&Program Manager"},
    {command::kNotepad, "&Notepad"},
    {command::kCalculator, "&Calculator"},
    {command::kTaskManager, "T&ask Manager"},
    {command::kControlPanel, "C&ontrol Panel"},
    kSeparator,
    {command::kUserTelecom, "User &Telecom"},
    {command::kUserEditor, "User &Editor"},
};
constexpr MenuItem kHelpMenu[] = {
    {command::kHelpIndex, "&Index"},
    {command::kWriteHelp, "&Write Help"},
    kSeparator,
    {command::kAbout, "&About..."},
};
constexpr Menu kMenus[] = {
    {"&File", kFileMenu},
    {"&Edit", kEditMenu},
    {"&View", kViewMenu},
    {"&Messages", kMessagesMenu},
    {"&Conferences", kConferencesMenu},
    {"&Database", kDatabaseMenu},
    {"&Setup", kSetupMenu},
    {"&Run", kRunMenu},
    {"&Help", kHelpMenu, true},
};

constexpr Accelerator kAccelerators[] = {
    {"Ctrl+T", command::kFirst},
    {"Ctrl+K", command::kNext},
    {"Ctrl+L", command::kPrevious},
    {"Ctrl+E", command::kLast},
    {"Ctrl+S", command::kSend},
    {"Ctrl+N", command::kNew},
    {"Ctrl+R", command::kReply},
    {"Ctrl+D", command::kMessageDetails},
    {"Ctrl+B", command::kMessageListWindow},
    {"Alt+Up", command::kAnsweredMessage},
    {"Alt+Down", command::kNextReply},
    {"F1", command::kHelpIndex},
    {"F2", command::kOpenQwk},
    {"F3", command::kSaveRep},
    {"F4", command::kPrintBuffer},
    {"F5", command::kDatabaseManager},
    {"F6", command::kTaglines},
    {"F7", command::kSpelling},
    {"F8", command::kSystem},
    {"F9", command::kDatabaseList},
    {"F10", command::kConferenceList},
    {"F11", command::kMessageList},
    {"F12", command::kPacketInfo},
    {"Ctrl+Q", command::kExit, true},
    {"Ctrl+O", command::kOpenQwk, true},
    {"Ctrl+F", command::kFindInMessages, true},
};

constexpr PictureButton kButtons[] = {
    {control::kNextButton, command::kNext, "Next message", "button-501.svg"},
    {control::kPreviousButton, command::kPrevious, "Previous message", "button-502.svg"},
    {control::kReplyButton, command::kReply, "Reply", "button-503.svg"},
    {control::kNewButton, command::kNew, "New message", "button-504.svg"},
    {control::kSendButton, command::kSend, "Send", "button-505.svg"},
    {control::kDatabaseButton, command::kDatabaseManager, "Database manager", "button-512.svg"},
    {control::kDeleteButton, 0, "Delete message", "button-506.svg"},
    {control::kGrabTaglineButton, 0, "Grab tagline", "button-509.svg"},
    {control::kSearchButton, command::kSearchQuery, "Search", "button-513.svg"},
    {control::kResultsButton, command::kSearchResults, "Search results", "button-510.svg"},
    {control::kSpellButton, command::kSpellCheck, "Spell check", "button-508.svg"},
    {control::kPhoneButton, command::kPhoneList, "Phone list", "button-507.svg"},
    {control::kExitButton, 0, "Exit", "button-511.svg"},
    {control::kPersonalButton, command::kPersonal, "Personal mail", "button-580.svg"},
    {control::kAllButton, command::kAll, "Mail to ALL", "button-581.svg"},
    {control::kOtherButton, command::kOther, "All messages", "button-582.svg"},
};
// clang-format on

}  // namespace

std::span<const Menu> MainMenu() { return kMenus; }

const MenuItem* FindMenuItem(int id) {
    if (id == 0) return nullptr;
    for (const Menu& menu : kMenus) {
        auto found = std::ranges::find(menu.items, id, &MenuItem::id);
        if (found != menu.items.end()) return &*found;
    }
    return nullptr;
}

std::span<const Accelerator> MainAccelerators() { return kAccelerators; }

std::span<const PictureButton> MainButtons() { return kButtons; }

const PictureButton* FindButton(int id) {
    auto found = std::ranges::find(kButtons, id, &PictureButton::id);
    return found == std::end(kButtons) ? nullptr : &*found;
}

}  // namespace lp
