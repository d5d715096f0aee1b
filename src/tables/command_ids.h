#pragma once
// The main window's commands and controls by name. The numbers are the
// system's own and shared across kinds (601 is the database manager and
// the edit box, 501 the Select command and the Next button), so code says
// which one it means by name; the numbers stand only here.

namespace lp {

namespace command {

// File
inline constexpr int kOpenQwk = 101, kImportAscii = 102, kExportAscii = 103, kPrintBuffer = 104, kExit = 105,
                     kSaveRep = 106;
// Edit
inline constexpr int kUndo = 203, kCut = 204, kCopy = 205, kPaste = 206, kSelectAll = 207;
// View
inline constexpr int kPacketInfo = 250, kCharacterPicker = 251, kWelcome = 252, kBulletins = 253, kNewFiles = 254,
                     kGoodbye = 255, kPhoneList = 256, kNews = 257, kColorText = 258, kEditBox = 259,
                     kSlideShow = 260;
// Beyond the 1990 layout: every key and top line the message on show carries.
inline constexpr int kMessageDetails = 261;
// The numbers of the source on show: messages, personal, to ALL, each conference.
inline constexpr int kMessageStatistics = 262;
// A window of its own with a row a message, in threads or sorted by a column.
inline constexpr int kMessageListWindow = 263;
// Messages
inline constexpr int kPersonal = 401, kAll = 402, kOther = 403, kSearchQuery = 404, kSearchResults = 405,
                     kForward = 406, kInternet = 407, kFirst = 408, kNext = 409, kPrevious = 410, kLast = 411,
                     kMessageList = 412, kSend = 413, kSpellCheck = 414, kNew = 415, kReply = 416;
// Threads: the message the one on show answers, and the replies to it.
inline constexpr int kAnsweredMessage = 417, kNextReply = 418;
// Beyond the 1990 layout: a text in every body and long header field.
inline constexpr int kFindInMessages = 419;
// Conferences
inline constexpr int kSelectConference = 501, kRoute = 505, kConferenceList = 504;
// Database
inline constexpr int kDatabaseManager = 601, kDatabaseList = 604, kPack = 605;
// Setup
inline constexpr int kPaths = 701, kSystem = 702, kSounds = 703, kTaglines = 704, kTwits = 705, kSpelling = 706,
                     kColors = 707;
// Run
inline constexpr int kCalendar = 801, kFileManager = 802, kProgramManager = 803, kNotepad = 804,
                     kCalculator = 805, kTaskManager = 806, kControlPanel = 807, kUserTelecom = 810,
                     kUserEditor = 811;
// Help
inline constexpr int kHelpIndex = 901, kAbout = 902, kWriteHelp = 903;

}  // namespace command

namespace control {

// The picture buttons, top to bottom, and the three small view buttons.
inline constexpr int kNextButton = 501, kPreviousButton = 502, kReplyButton = 503, kNewButton = 504,
                     kSendButton = 505, kDatabaseButton = 512, kDeleteButton = 506, kGrabTaglineButton = 509,
                     kSearchButton = 513, kResultsButton = 510, kSpellButton = 508, kPhoneButton = 507,
                     kExitButton = 511, kPersonalButton = 580, kAllButton = 581, kOtherButton = 582;
// The drop-downs at the bottom.
inline constexpr int kDatabaseSelector = 539, kConferenceSelector = 532, kMessageSelector = 534;
inline constexpr int kMessageEdit = 601, kScrollBar = 831;

}  // namespace control

}  // namespace lp
