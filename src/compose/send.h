#pragma once
// Sending the text of MessageEdit as a reply into the outbox: the MESSAGE
// dialog ("Send Message") settles addressee, conference, subject, public or
// private and the tagline; then the header fields are filled, the tearline
// and tagline line appended, long lines wrapped, and the message appended to
// the outbox file.

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lp {

struct AppState;
struct Settings;
struct TaglineState;
class ComposeDialogs;
class EditBox;
class Sound;
class StringList;
class Ui;

// Header fields of the outgoing message are this wide.
inline constexpr int kNameFieldWidth = 25;
// The longest To and Subject the MESSAGE dialog takes for a system that
// reads longer fields than its header holds (the packet in WORK announced
// HEADERS.DAT or QWKE). 70 is the longest title those systems' message bases
// keep, so nothing typed is cut again on arrival, and the kludge line that
// carries it ("Subject: " and the text, 79 characters) still fits the
// 80-column screen of a reader that shows it as text.
inline constexpr int kLongFieldWidth = 70;
// The longest line the outgoing body keeps.
inline constexpr int kSendLineLimit = 77;

// What the MESSAGE dialog opens with.
struct SendStart {
    std::string bbsName;
    std::string to;       // the addressee, without trailing blanks
    std::string subject;  // without trailing blanks
    // To and Subject are UTF-8, and so are the texts the dialog gives back
    // (a reply that may go out in UTF-8); otherwise CP437.
    bool utf8 = false;
    // The drop-downs of To and Subject offer these lists as they are.
    const StringList* names = nullptr;
    const StringList* subjects = nullptr;
    // The Conf entries, sorted as the drop-down shows them, and the one
    // selected: the conference of the message on show; -1 when the table
    // does not list it.
    std::vector<std::string> conferences;
    int conference = -1;
    bool isPrivate = false;
    // The most characters the To and Subject fields take: kNameFieldWidth,
    // or kLongFieldWidth for a system that reads long fields.
    int fieldLimit = kNameFieldWidth;
    std::string tagline;
    // "Next": picks another tagline and returns it for the dialog to show.
    std::function<std::string()> nextTagline;
    // "Tagline": runs the tagline manager and returns the tagline in force
    // afterwards. Empty while there is no manager: the button is disabled.
    std::function<std::string()> manageTaglines;
};

// What the user settled with OK.
struct SendChoice {
    // In the charset of SendStart::utf8.
    std::string to;       // at most SendStart::fieldLimit characters
    std::string subject;  // at most SendStart::fieldLimit
    // The Conf entry chosen; nothing when none was selected.
    std::optional<std::string> conference;
    bool isPublic = true;
};

// The five lines of the dialog's Help button.
const std::vector<std::string>& SendHelpLines();

// The dialog's start values from the message on show (its header fields and
// conference), the lists and the current tagline. To and Subject are CP437:
// while a UTF-8 message is on show (its copies are UTF-8 bytes) they are its
// shown texts converted, their first 25 characters. utf8: they are the
// shown texts in UTF-8, whole (ShownFieldAsUtf8), and start.utf8 is set.
SendStart MakeSendStart(const AppState& state, bool utf8 = false);

// The number of the ConferenceNames entry that is exactly entry (trailing
// blanks aside), from ConferenceNumbers at the same index; 0 when that
// number does not parse. Nothing when no entry is entry.
std::optional<int> ConferenceNumberOf(const AppState& state, std::string_view entry);

// " " separator " LP 1.15 " " " separator " " tagline: what stands under the
// tearline.
std::string TaglineLine(const Settings& settings);
// Puts at the end of the text: CR LF, the tearline (tearlineChar three
// times), CR LF and the tagline line, with no line break behind it. utf8:
// through AppendUtf8, each CP437 byte as its glyph, for a box that holds
// characters.
void AppendTagline(EditBox& edit, const Settings& settings, bool utf8 = false);

// No line of the box stays longer than 77 characters, and no typed text is
// lost. A longer line breaks at the last blank among its first 78
// characters that has text before it (the blank becomes the line break) or,
// with none, after its 77th character; the rest goes on in a line of its
// own, treated the same way. Line taglineLine (-1: none) is instead cut to
// its first 77 characters and a blank: the tagline is only decoration.
// utf8: the lines are read and written through the UTF-8 methods and
// counted in characters, never cut inside one, so a box that holds
// characters keeps them.
void CutLongLines(EditBox& edit, int taglineLine, bool utf8 = false);

enum class SendOutcome {
    kRefused,       // not sent, nothing changed: no packet read yet, or the body too long
    kCancelled,     // the dialog was cancelled; only the tagline picked on entry changed
    kNotToYourself, // the user would not send to himself: the header fields changed, nothing written
    kFailed,        // the outbox write failed (the user was told); the box holds the text as before
    kSent,          // appended to the outbox
};

// The kludge lines that carry a To or Subject longer than the header's 25
// characters at the top of a body, as QWKE reads them: "To: " and the text,
// "Subject: " and the text (each only when longer, trailing blanks aside),
// then one empty line; nothing when neither is longer. A text holding a
// line end (byte 227, CR, LF) could not be read back as one line and is
// left out: the header's 25 characters carry it as always. utf8: the texts
// are UTF-8 and each goes in also when it is not plain ASCII, since the
// header's copy holds only its CP437 bytes; there only CR and LF end a line.
std::vector<std::string> LongFieldKludges(std::string_view to, std::string_view subject, bool utf8 = false);

// The top lines of an outgoing body: "@REPLY: " and replyId (the id of the
// message answered; left out when empty or holding a line end), then the
// LongFieldKludges, then one empty line behind the whole run; nothing when
// there is neither. utf8 as for LongFieldKludges.
std::vector<std::string> ReplyTopLines(std::string_view replyId, std::string_view to, std::string_view subject,
                                       bool utf8 = false);

// Button 505, menu command 413, Ctrl+S. now is read when the message is
// written. When the packet in WORK announces that its system reads long
// fields, the dialog takes To and Subject texts of up to kLongFieldWidth;
// the header keeps their first 25 characters, and the outbox body opens
// with their LongFieldKludges (the box itself keeps the text as typed). When
// the system speaks QWKnet ids (the DOOR.ID in WORK has the control type
// MSGID, or the messages loaded carry ids) and the box answers a message
// that has one (answeringId), an "@REPLY: " line goes in front of them
// (ReplyTopLines). The block limit counts those lines. The reply packet
// takes them from there (compose/reply_packet.h).
// A box that holds characters (state.charset kUtf8: a reply to a UTF-8
// message) keeps them through tagline, cutting and a failed write. It goes
// out in UTF-8 when the packet in WORK announces HEADERS.DAT and its text,
// To or Subject holds a character beyond ASCII: the dialog then edits UTF-8
// texts, the body's lines (top lines too, To and Subject lines for every
// text that is not plain ASCII) are UTF-8 ended by LF, the block limit
// counts those bytes, and the header's copies are the CP437 bytes of the
// texts ('?' for a character CP437 lacks), with the full texts on the
// panel. Otherwise it goes out as the CP437 bytes of its characters, as
// any reply. The dialog opens with the
// long To and Subject of the message answered (in CP437), when they are
// what its 25 characters began. After kSent the box holds what went out,
// tearline and tagline included, hidden behind the colour-text view
// (colorTextView 1) with its caret at 0: the caller puts that view at its top line, scroll bar at 0,
// and lets the next paint draw it with the new header. After kNotToYourself
// and kFailed the header fields have changed too.
SendOutcome SendToOutbox(AppState& state, TaglineState& tags, EditBox& edit, ComposeDialogs& dialogs, Ui& ui,
                         Sound& sound, const std::function<std::tm()>& now);

// The local date and time, for SendToOutbox.
std::tm LocalTimeNow();

}  // namespace lp
