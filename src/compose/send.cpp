#include "compose/send.h"

#include <algorithm>
#include <utility>

#include "compose/compose_dialogs.h"
#include "compose/reply.h"
#include "formats/cp437.h"
#include "compose/taglines.h"
#include "databases/message_files.h"
#include "formats/block_file.h"
#include "formats/headers_dat.h"
#include "formats/long_fields.h"
#include "formats/message_extras.h"
#include "formats/packet_abilities.h"
#include "formats/qwk_header.h"
#include "formats/string_list.h"
#include "formats/packet_info.h"
#include "formats/text.h"
#include "platform/edit_box.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "platform/text_buffer.h"
#include "platform/ui.h"
#include "tables/sound_events.h"
#include "state/app_state.h"

namespace lp {

namespace {

constexpr std::string_view kLineBreak = "\r\n";

// The reply goes into the file named after the packet's BBS, and the name
// block carries its id: without a packet there is nowhere to send to.
constexpr const char* kNoPacketText =
    "\r\nNo mail packet has been read yet.\r\nOpen a packet before sending a message.";
// NumBlocks is a 16-bit count; a longer message could not be read back.
constexpr const char* kTooLongText =
    "\r\nThis message is too long to send.\r\nIts body would need more than 32,767 blocks of 128 bytes.";
constexpr const char* kToYourselfText = "\r\nSend a message to yourself??";

// Trailing blanks go whole here: an edit field that opened with one blank
// would put the user's typing behind it.
std::string WithoutTrailingBlanks(std::string_view text) {
    size_t end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

// Blanks appended up to the field width; a longer text stays whole.
std::string Padded(std::string_view text, size_t width) {
    std::string padded(text);
    if (padded.size() < width) padded.resize(width, ' ');
    return padded;
}

std::string PaddedField(std::string_view text) {
    return Padded(text.substr(0, kNameFieldWidth), kNameFieldWidth);
}

bool IsPrivateStatus(std::string_view status) {
    return !status.empty() && (status[0] == '+' || status[0] == '*');
}

// A line's length in characters: its bytes, or in UTF-8 the characters
// they hold.
size_t Characters(std::string_view line, bool utf8) { return utf8 ? Utf8Length(line) : line.size(); }

// The bytes of the first kSendLineLimit characters of a longer line.
size_t LimitBytes(std::string_view line, bool utf8) {
    return utf8 ? Utf8PrefixBytes(line, kSendLineLimit) : static_cast<size_t>(kSendLineLimit);
}

// Where a line longer than kSendLineLimit characters should break so that
// the part before the break holds at most that many: at its last blank
// among its first kSendLineLimit + 1 characters (limit: the byte where the
// last of them starts) that has text before it, the blank itself giving way
// to the break; npos when there is none.
size_t BreakingBlank(std::string_view line, size_t limit) {
    size_t firstText = line.find_first_not_of(' ');
    if (firstText == std::string_view::npos) return std::string_view::npos;
    for (size_t p = std::min(limit, line.size() - 1); p > firstText; --p) {
        if (line[p] == ' ') return p;
    }
    return std::string_view::npos;
}

// In UTF-8 the characters are counted and a line is never cut inside one.
void AppendWrapped(std::string_view line, std::string& out, bool utf8) {
    while (Characters(line, utf8) > static_cast<size_t>(kSendLineLimit)) {
        const size_t limit = LimitBytes(line, utf8);
        size_t blank = BreakingBlank(line, limit);
        size_t keep = blank == std::string_view::npos ? limit : blank;
        out += line.substr(0, keep);
        out += kLineBreak;
        line.remove_prefix(blank == std::string_view::npos ? keep : keep + 1);
    }
    out += line;
}

void ReplaceText(EditBox& edit, int from, std::string_view text, bool utf8) {
    edit.SetSelection(from, edit.TextLength());
    if (utf8)
        edit.ReplaceSelectionUtf8(text);
    else
        edit.ReplaceSelection(text);
}

// The body bytes the message would have once tearline and tagline are in
// and the lines wrapped: every line and its end byte, the top lines too;
// outUtf8: the UTF-8 bytes of a box that holds characters, else the CP437
// ones. Worked out on a copy, so a refused message leaves the box as it was.
int64_t BodyBytesWhenSent(const EditBox& edit, const Settings& settings, const std::vector<std::string>& kludges,
                          bool boxUtf8, bool outUtf8) {
    TextBuffer copy;
    if (boxUtf8)
        copy.AppendUtf8(edit.TextUtf8());
    else
        copy.Append(edit.Text());
    AppendTagline(copy, settings, boxUtf8);
    CutLongLines(copy, copy.LineCount() - 1, boxUtf8);
    int64_t bytes = 0;
    if (!boxUtf8) {
        bytes = static_cast<int64_t>(copy.TextLength()) + 1;
    } else {
        for (int line = 0; line < copy.LineCount(); ++line) {
            const std::string text = copy.LineTextUtf8(line);
            bytes += static_cast<int64_t>(outUtf8 ? text.size() : Utf8Length(text)) + 1;
        }
    }
    for (const std::string& line : kludges) bytes += static_cast<int64_t>(line.size()) + 1;
    return bytes;
}

// What the system reads is what the packet it sent says; the packet is the
// one in WORK (with none there, nothing is announced).
PacketAbilities AbilitiesInWork(const AppState& state) {
    return ReadPacketAbilities(ResolvePath(state.programDirectory, state.paths().workDir));
}

// The system speaks QWKnet ids, so it reads an @REPLY line: its DOOR.ID
// says so, or the messages of the packet loaded carry ids.
bool SpeaksMessageIds(const AppState& state, const PacketAbilities& abilities) {
    const std::vector<std::string>& types = abilities.controlTypes;
    return std::find(types.begin(), types.end(), "MSGID") != types.end() || state.threads.anyIds();
}

// The long To, From and Subject of the message on show, read again from its
// source (its HEADERS.DAT section, else its top lines), as CP437 (the dialog
// edits CP437: a UTF-8 message's texts are converted); nothing when it
// cannot be read.
std::optional<ShownHeader> LongTextsOnShow(const AppState& state) {
    if (!state.messageOnShow) return std::nullopt;
    std::optional<int64_t> offset = OffsetAtPosition(state);
    if (!offset) return std::nullopt;
    BlockFile file;
    QwkHeader header;
    std::string body;
    if (!file.Open(JoinPath(SourceDirectory(state), state.settings.sourceFileName)) || !file.Seek(*offset) ||
        !ReadHeader(file, header))
        return std::nullopt;
    const int32_t numBlocks = ParseNumBlocks(header);
    if (!IsPlausible(numBlocks, file.size() - file.position()) || !file.ReadText(body, BodyBytes(numBlocks)))
        return std::nullopt;
    // The load read the source's HEADERS.DAT once; it is not parsed again for every Send.
    ShownHeader shown = ReadMessageExtras(state.headersDat, state.AnnouncesUtf8(), header, *offset, body).shown;
    for (ShownField* field : {&shown.to, &shown.from, &shown.subject}) {
        field->text = LongTextAsCp437(field->text, field->utf8);
        field->utf8 = false;
    }
    shown.charset = Charset::kCp437;
    return shown;
}

// A dialog's start text from a header copy: without its trailing blanks. The
// copies of a UTF-8 message on show hold UTF-8 bytes; the dialog edits
// CP437, so it starts with the shown text in CP437, its first 25 characters.
std::string StartText(const AppState& state, const ShownField& shown, const std::string& shownCopy,
                      const std::string& copy) {
    if (state.charset != Charset::kUtf8) return WithoutTrailingBlanks(copy);
    const std::string text = ShownFieldAsCp437(state, shown, shownCopy, copy);
    return WithoutTrailingBlanks(std::string_view(text).substr(0, kNameFieldWidth));
}

// A long text stands in for a dialog's start text that is exactly its first
// 25 characters (any case): the reply's addressee is the sender on show, its
// subject the subject on show; "ALL" never becomes ALLEN's long name.
void TakeLongText(std::string& text, const std::string& longText, int limit) {
    if (longText.size() <= static_cast<size_t>(kNameFieldWidth)) return;
    if (!EqualsNoCase(TrailingBlanksTrimmed(std::string_view(longText).substr(0, kNameFieldWidth)), text)) return;
    text = longText.substr(0, static_cast<size_t>(limit));
}

void StartWithLongTexts(const AppState& state, SendStart& start) {
    if (start.fieldLimit <= kNameFieldWidth) return;
    std::optional<ShownHeader> shown = LongTextsOnShow(state);
    if (!shown) return;
    const std::string to = start.to;
    TakeLongText(start.to, shown->from.text, start.fieldLimit);
    if (start.to == to) TakeLongText(start.to, shown->to.text, start.fieldLimit);
    TakeLongText(start.subject, shown->subject.text, start.fieldLimit);
}

// The body the outbox gets: the top lines first, then the text of the box.
// A box that holds characters (boxUtf8) gives them as UTF-8 for a body
// written in UTF-8 (outUtf8), else as their CP437 bytes.
TextBuffer WithKludges(const std::vector<std::string>& kludges, const EditBox& edit, bool boxUtf8 = false,
                       bool outUtf8 = false) {
    std::string text;
    for (const std::string& line : kludges) {
        text += line;
        text += kLineBreak;
    }
    TextBuffer outgoing;
    if (!boxUtf8) {
        outgoing.Append(text + edit.Text());
    } else if (outUtf8) {
        outgoing.AppendUtf8(text + edit.TextUtf8());
    } else {
        outgoing.Append(text + Utf8CellsToCp437(edit.TextUtf8()));
    }
    return outgoing;
}

// What the outgoing header takes from the dialog and the user; the other
// fields go out as the message on show had them. The copies are CP437:
// UTF-8 texts (utf8) go in as their CP437 bytes, '?' where CP437 has none.
void FillOutgoingHeader(AppState& state, const SendChoice& choice, bool utf8) {
    HeaderFields& header = state.header();
    header.status.assign(1, choice.isPublic ? ' ' : '+');
    header.from = Padded(state.packetInfo().userName, kNameFieldWidth);
    header.to = PaddedField(utf8 ? Utf8CellsToCp437(choice.to) : choice.to);
    header.subj = PaddedField(utf8 ? Utf8CellsToCp437(choice.subject) : choice.subject);
    if (!utf8) return;
    // The panel shows the full texts over the copies.
    state.shownHeader.to = {choice.to, true};
    state.shownToCopy = header.to;
    state.shownHeader.subject = {choice.subject, true};
    state.shownSubjCopy = header.subj;
}

// A text of the dialog held to limit characters.
void HoldTo(std::string& text, int limit, bool utf8) {
    const size_t bytes = utf8 ? Utf8PrefixBytes(text, static_cast<size_t>(limit)) : static_cast<size_t>(limit);
    text.resize(std::min(text.size(), bytes));
}

// Both padded: for two names of 25 characters this means equal. Exact, so a
// name typed in another case is somebody else.
bool IsToYourself(const HeaderFields& header) {
    return header.to.find(header.from) != std::string::npos || header.from.find(header.to) != std::string::npos;
}

// With no entry chosen (the table does not list the conference on show, or
// there is no table since no packet is in WORK) the reply stays in the
// conference of the message it answers.
void SetOutgoingConference(AppState& state, const std::optional<std::string>& entry) {
    if (!entry) return;
    std::optional<int> number = ConferenceNumberOf(state, *entry);
    if (!number) return;
    state.currentConference = static_cast<uint16_t>(*number);
    state.conferenceName = WithoutTrailingBlanks(WithoutTrailingBlanks(*entry).substr(0, 25));
}

}  // namespace

const std::vector<std::string>& SendHelpLines() {
    static const std::vector<std::string> lines = {
        "This dialog will send the current message to the OUTBOX.",
        "You can change the To: Conference: and Subject: fields",
        "by picking from the drop-down lists, or typing your own.",
        "Retry chooses a new tagline, and Tagline runs the manager.",
        "To send a private message, click on Private.",
    };
    return lines;
}

SendStart MakeSendStart(const AppState& state, bool utf8) {
    const HeaderFields& header = state.settings.header;
    SendStart start;
    start.bbsName = state.packetInfo().bbsName;
    start.utf8 = utf8;
    if (utf8) {
        start.to = WithoutTrailingBlanks(ShownFieldAsUtf8(state.shownHeader.to, state.shownToCopy, header.to));
        start.subject =
            WithoutTrailingBlanks(ShownFieldAsUtf8(state.shownHeader.subject, state.shownSubjCopy, header.subj));
    } else {
        start.to = StartText(state, state.shownHeader.to, state.shownToCopy, header.to);
        start.subject = StartText(state, state.shownHeader.subject, state.shownSubjCopy, header.subj);
    }
    start.names = &state.NameList;
    start.subjects = &state.SubjectList;
    start.isPrivate = IsPrivateStatus(header.status);
    start.tagline = state.settings.currentTagline;

    // The drop-down sorts as every list control does.
    StringList sorted;
    const int last = std::min(state.packetInfo().lastConference, state.ConferenceNames.Count() - 1);
    for (int i = 0; i <= last; ++i) {
        if (!state.ConferenceNames.At(i).empty()) sorted.Add(state.ConferenceNames.At(i));
    }
    for (int i = 0; i < sorted.Count(); ++i) start.conferences.emplace_back(sorted.At(i));
    if (int shown = ConferenceIndexOf(state.currentConference, state.ConferenceNumbers, state.ConferenceNames);
        shown >= 0) {
        auto found = std::find(start.conferences.begin(), start.conferences.end(), state.ConferenceNames.At(shown));
        if (found != start.conferences.end()) start.conference = static_cast<int>(found - start.conferences.begin());
    }
    return start;
}

std::optional<int> ConferenceNumberOf(const AppState& state, std::string_view entry) {
    std::string_view wanted = TrailingBlanksTrimmed(entry);
    const int count = std::min(state.ConferenceNames.Count(), state.ConferenceNumbers.Count());
    for (int i = 0; i < count; ++i) {
        if (TrailingBlanksTrimmed(state.ConferenceNames.At(i)) != wanted) continue;
        ParsedInt number = ParseInt(TrailingBlanksTrimmed(state.ConferenceNumbers.At(i)));
        if (!number.ok() || number.value < 0 || number.value > 65535) return 0;
        return number.value;
    }
    return std::nullopt;
}

std::string TaglineLine(const Settings& settings) {
    const char separator = static_cast<char>(settings.taglineSeparator);
    std::string line;
    line += ' ';
    line += separator;
    line += " LP 1.15 ";
    line += ' ';
    line += separator;
    line += ' ';
    line += settings.currentTagline;
    return line;
}

std::vector<std::string> LongFieldKludges(std::string_view to, std::string_view subject, bool utf8) {
    // Byte 227 ends no line of a UTF-8 body: it begins characters there.
    const std::string_view lineEnds = utf8 ? std::string_view("\r\n") : std::string_view("\xE3\r\n", 3);
    std::vector<std::string> lines;
    for (auto [keyword, text] : {std::pair{"To: ", to}, std::pair{"Subject: ", subject}}) {
        std::string_view value = TrailingBlanksTrimmed(text);
        const bool longer = value.size() > static_cast<size_t>(kNameFieldWidth);
        if (!longer && !(utf8 && !IsPlainAscii(value))) continue;
        if (value.find_first_of(lineEnds) != std::string_view::npos) continue;
        lines.push_back(keyword + std::string(value));
    }
    if (!lines.empty()) lines.emplace_back();
    return lines;
}

std::vector<std::string> ReplyTopLines(std::string_view replyId, std::string_view to, std::string_view subject,
                                       bool utf8) {
    std::vector<std::string> lines;
    std::string_view id = BlanksTrimmed(replyId);
    if (!id.empty() && id.find_first_of(std::string_view("\xE3\r\n", 3)) == std::string_view::npos)
        lines.push_back("@REPLY: " + std::string(id));
    std::vector<std::string> kludges = LongFieldKludges(to, subject, utf8);
    if (kludges.empty() && !lines.empty()) kludges.emplace_back();
    lines.insert(lines.end(), kludges.begin(), kludges.end());
    return lines;
}

void AppendTagline(EditBox& edit, const Settings& settings, bool utf8) {
    std::string text(kLineBreak);
    text.append(3, static_cast<char>(settings.tearlineChar));
    text += kLineBreak;
    text += TaglineLine(settings);
    if (utf8)
        edit.AppendUtf8(Cp437ToUtf8Cells(text));
    else
        edit.Append(text);
}

void CutLongLines(EditBox& edit, int taglineLine, bool utf8) {
    auto lineText = [&](int line) { return utf8 ? edit.LineTextUtf8(line) : edit.LineText(line); };
    auto lineLength = [&](int line) {
        return utf8 ? Utf8Length(edit.LineTextUtf8(line)) : static_cast<size_t>(edit.LineLength(line));
    };
    const int lines = edit.LineCount();
    int first = 0;
    while (first < lines && lineLength(first) <= static_cast<size_t>(kSendLineLimit)) ++first;
    if (first == lines) return;

    // Everything from the first long line on is written anew in one change.
    const int from = edit.LineStart(first);
    std::string tail;
    for (int line = first; line < lines; ++line) {
        if (line > first) tail += kLineBreak;
        std::string text = lineText(line);
        if (line == taglineLine && Characters(text, utf8) > static_cast<size_t>(kSendLineLimit)) {
            tail += text.substr(0, LimitBytes(text, utf8));
            tail += ' ';
        } else {
            AppendWrapped(text, tail, utf8);
        }
    }
    ReplaceText(edit, from, tail, utf8);
}

SendOutcome SendToOutbox(AppState& state, TaglineState& tags, EditBox& edit, ComposeDialogs& dialogs, Ui& ui,
                         Sound& sound, const std::function<std::tm()>& now) {
    sound.Play(sound::kSendButton);
    if (state.packetInfo().bbsId.empty()) {
        ui.MessageBox(kNoPacketText, kCaption, kBoxExclamation);
        return SendOutcome::kRefused;
    }
    PickTagline(state, tags, ui);

    const PacketAbilities abilities = AbilitiesInWork(state);
    // The box holds characters: it answers (or shows) a UTF-8 message. Such
    // a reply may go out in UTF-8 to a system that takes HEADERS.DAT, where
    // the reply packet marks it so; any other system gets its CP437 bytes.
    const bool boxUtf8 = state.charset == Charset::kUtf8;
    const bool mayWriteUtf8 = boxUtf8 && abilities.headersDat;
    SendStart start = MakeSendStart(state, mayWriteUtf8);
    start.fieldLimit = abilities.TakesLongFields() ? kLongFieldWidth : kNameFieldWidth;
    // The UTF-8 start texts are the shown ones, long already.
    if (!start.utf8) StartWithLongTexts(state, start);
    start.nextTagline = [&] {
        PickTagline(state, tags, ui);
        return state.settings.currentTagline;
    };
    start.manageTaglines = [&] {
        dialogs.RunTaglineSetup(state, tags, sound);
        return state.settings.currentTagline;
    };
    std::optional<SendChoice> choice = dialogs.RunSend(start);
    if (!choice) return SendOutcome::kCancelled;
    HoldTo(choice->to, start.fieldLimit, start.utf8);
    HoldTo(choice->subject, start.fieldLimit, start.utf8);
    // In UTF-8 only when something is beyond ASCII: the rest is the same in
    // CP437 and goes out as always.
    const bool utf8 =
        start.utf8 && !(IsPlainAscii(edit.TextUtf8()) && IsPlainAscii(choice->to) && IsPlainAscii(choice->subject));
    const std::vector<std::string> kludges =
        ReplyTopLines(SpeaksMessageIds(state, abilities) ? std::string_view(state.answeringId) : std::string_view(),
                      choice->to, choice->subject, utf8);

    if (NumBlocksFor(BodyBytesWhenSent(edit, state.settings, kludges, boxUtf8, utf8)) > kMaxBlocks) {
        ui.MessageBox(kTooLongText, kCaption, kBoxExclamation);
        return SendOutcome::kRefused;
    }

    const bool wasVisible = edit.IsVisible();
    edit.SetVisible(false);
    FillOutgoingHeader(state, *choice, start.utf8);
    if (IsToYourself(state.settings.header) &&
        ui.MessageBox(kToYourselfText, kCaption, kBoxYesNo | kBoxStop) != kAnswerYes) {
        // The text is still the user's to mend; a hidden box would take it out of sight.
        edit.SetVisible(wasVisible);
        return SendOutcome::kNotToYourself;
    }
    SetOutgoingConference(state, choice->conference);

    const std::string unsent = boxUtf8 ? edit.TextUtf8() : edit.Text();
    const bool wasModified = edit.IsModified();
    {
        SystemInsertion tagline(state);
        AppendTagline(edit, state.settings, boxUtf8);
        CutLongLines(edit, edit.LineCount() - 1, boxUtf8);
    }

    const bool written = kludges.empty() && !boxUtf8
                             ? AppendToOutbox(state, edit, now(), ui, sound)
                             : AppendToOutbox(state, WithKludges(kludges, edit, boxUtf8, utf8), now(), ui, sound,
                                              utf8 ? Charset::kUtf8 : Charset::kCp437);
    if (!written) {
        // Nothing went out, so a second try must not carry a second tagline.
        {
            SystemInsertion restoring(state);
            ReplaceText(edit, 0, unsent, boxUtf8);
        }
        edit.SetModified(wasModified);
        edit.SetVisible(wasVisible);
        return SendOutcome::kFailed;
    }

    edit.SetSelection(0, 0);
    state.settings.colorTextView = 1;
    return SendOutcome::kSent;
}

std::tm LocalTimeNow() {
    std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

}  // namespace lp
