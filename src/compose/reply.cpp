#include "compose/reply.h"

#include <algorithm>
#include <cstddef>

#include "formats/cp437.h"
#include "formats/text.h"
#include "platform/edit_box.h"
#include "platform/ui.h"
#include "state/app_state.h"

namespace lp {

namespace {

constexpr std::string_view kCrLf = "\r\n";
// The name fields of a message header, padded with blanks.
constexpr size_t kNameWidth = 25;
// A message of up to this many lines (the empty one behind its last line
// break included) is quoted whole without a question.
constexpr int kLinesQuotedUnasked = 15;
// The header's reference field.
constexpr size_t kRefWidth = 8;

// A quote box edge in code page 437: three cells ten columns wide, indented
// by four blanks; 38 characters in all.
std::string QuoteBoxEdge(char left, char joint, char right) {
    const std::string run(10, '\xC4');
    std::string edge(4, ' ');
    edge += left;
    edge += run;
    edge += joint;
    edge += run;
    edge += joint;
    edge += run;
    edge += right;
    return edge;
}

// The header keeps names padded to their full width; a name that reaches
// us shorter is padded alike, so a one-word name always gives its letter
// and a blank.
std::string Initials(std::string_view author) {
    std::string name(author);
    if (name.size() < kNameWidth) name.resize(kNameWidth, ' ');
    std::string initials(1, name[0]);
    size_t blank = name.find(' ');
    if (blank != std::string::npos && blank + 1 < name.size()) initials += name[blank + 1];
    return initials;
}

// The same by characters, for the UTF-8 name of a reply written in UTF-8.
std::string InitialsUtf8(std::string_view author) {
    std::string name(author);
    if (const size_t length = Utf8Length(name); length < kNameWidth) name.append(kNameWidth - length, ' ');
    std::string initials = name.substr(0, Utf8PrefixBytes(name, 1));
    size_t blank = name.find(' ');
    if (blank != std::string::npos && blank + 1 < name.size()) {
        std::string_view rest = std::string_view(name).substr(blank + 1);
        initials += rest.substr(0, Utf8PrefixBytes(rest, 1));
    }
    return initials;
}

// The author of the message on show, whose initials prefix the quote.
std::string AuthorOnShow(const AppState& state) {
    return ShownFieldAsCp437(state, state.shownHeader.from, state.shownFromCopy, state.settings.header.from);
}

// The box's text as the reply's charset reads it, and the text put back.
std::string BoxText(const EditBox& edit, bool utf8) { return utf8 ? edit.TextUtf8() : edit.Text(); }
void PutText(EditBox& edit, std::string_view text, bool utf8) {
    if (utf8)
        edit.ReplaceSelectionUtf8(text);
    else
        edit.ReplaceSelection(text);
}

// A header field of the reply: the first 25 bytes of text, padded with blanks.
std::string NameField(std::string_view text) {
    std::string field(text.substr(0, kNameWidth));
    field.resize(kNameWidth, ' ');
    return field;
}

// The reference field names the message answered by its number: what the
// system threads the reply by. Blanks when the number on show is none.
std::string ReferenceTo(std::string_view number) {
    std::string_view digits = BlanksTrimmed(number);
    const bool isNumber = !digits.empty() && digits.size() <= kRefWidth &&
                          digits.find_first_not_of("0123456789") == std::string_view::npos;
    std::string ref(isNumber ? digits : std::string_view());
    ref.resize(kRefWidth, ' ');
    return ref;
}

void ShowAndFocus(EditBox& edit, ComposeView& view) {
    edit.SetVisible(true);
    view.RaiseMessageEdit();
    edit.Focus();
}

}  // namespace

std::string ShownTextAsCp437(const AppState& state, std::string_view text, bool utf8) {
    if (state.charset != Charset::kUtf8) return LongTextAsCp437(text, utf8);
    return Utf8ToCp437(WithoutCutCharacter(text));
}

std::string ShownFieldAsCp437(const AppState& state, const ShownField& shown, const std::string& shownCopy,
                              const std::string& copy) {
    if (shown.text.empty() || shownCopy != copy) return ShownTextAsCp437(state, copy, false);
    return ShownTextAsCp437(state, shown.text, shown.utf8);
}

std::string ShownFieldAsUtf8(const ShownField& shown, const std::string& shownCopy, const std::string& copy) {
    if (!shown.text.empty() && shownCopy == copy) return shown.utf8 ? shown.text : Cp437ToUtf8Cells(shown.text);
    const std::string_view trimmed = TrailingBlanksTrimmed(copy);
    const std::string_view whole = WithoutCutCharacter(trimmed);
    return IsValidUtf8(whole) ? std::string(whole) : Cp437ToUtf8Cells(trimmed);
}

bool QuoteSelection(EditBox& edit, Ui& ui, Charset charset) {
    int start = 0, end = 0;
    edit.GetSelection(&start, &end);
    if (start == end) {
        bool whole = edit.LineCount() <= kLinesQuotedUnasked ||
                     ui.MessageBox("\r\n\r\nQuote entire message?", kCaption, kBoxYesNoQuestion) == kAnswerYes;
        if (!whole) {
            ui.MessageBox("\r\nUse the mouse to select  text to quote.", kCaption, kBoxInformation);
            return false;
        }
        // To the very end: a text that does not end with a line break keeps
        // its last line. A message on show ends with one, so it is the same.
        start = 0;
        end = edit.TextLength();
    }
    // Hidden while it is rebuilt, so the user does not watch it happen.
    edit.SetVisible(false);
    const bool utf8 = charset == Charset::kUtf8;
    std::string quote = utf8 ? edit.TextBetweenUtf8(start, end) : edit.TextBetween(start, end);
    edit.Clear();
    PutText(edit, quote, utf8);
    return true;
}

void QuoteMarkedLines(EditBox& edit, const std::vector<int>& markedLines, Charset charset) {
    const bool utf8 = charset == Charset::kUtf8;
    std::vector<int> lines = markedLines;
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());

    std::string quote;
    for (int line : lines) {
        std::string text = utf8 ? edit.LineTextUtf8(line) : edit.LineText(line);
        if (text.empty()) continue;
        if (!quote.empty()) quote += kCrLf;
        quote += text;
    }
    edit.Clear();
    PutText(edit, quote, utf8);
}

void PrefixQuote(const AppState& state, EditBox& edit, std::string_view author) {
    const Settings& settings = state.settings;
    // The separator and the box edges are CP437; a UTF-8 quote takes their glyphs.
    const bool utf8 = state.charset == Charset::kUtf8;
    auto inCharset = [utf8](const std::string& cp437) { return utf8 ? Cp437ToUtf8Cells(cp437) : cp437; };
    std::string prefix = utf8 ? InitialsUtf8(author) : Initials(author);
    prefix += inCharset({static_cast<char>(settings.quoteSeparator), ' '});

    // Built whole and put in at once: one insertion per line would make a
    // quote of a long message cost the square of its length.
    const std::string text = BoxText(edit, utf8);
    std::string quoted;
    quoted.reserve(text.size() + text.size() / 8 + 96);
    if (settings.quoteBox != 0) {
        quoted += inCharset(QuoteBoxEdge('\xDA', '\xC2', '\xBF'));
        quoted += kCrLf;
    }
    size_t begin = 0;
    while (true) {
        size_t breakAt = text.find(kCrLf, begin);
        std::string_view line =
            std::string_view(text).substr(begin, breakAt == std::string::npos ? std::string::npos : breakAt - begin);
        if (!line.empty()) quoted += prefix;
        quoted += line;
        if (breakAt == std::string::npos) break;
        quoted += kCrLf;
        begin = breakAt + kCrLf.size();
    }
    if (settings.quoteBox != 0) {
        quoted += kCrLf;
        quoted += inCharset(QuoteBoxEdge('\xC0', '\xC1', '\xD9'));
    }
    edit.SetSelection(0, edit.TextLength());
    PutText(edit, quoted, utf8);
}

void ReplyToMessage(AppState& state, EditBox& edit, const std::vector<int>& markedLines, Ui& ui,
                    ComposeView& view) {
    SystemInsertion busy(state);
    // The reply is written in the charset of the message it quotes: a UTF-8
    // message's quote keeps its characters, and state.charset stays.
    const Charset charset = state.charset;
    bool quoted = true;
    if (state.settings.colorTextView == 1)
        QuoteMarkedLines(edit, markedLines, charset);
    else
        quoted = QuoteSelection(edit, ui, charset);

    if (quoted) {
        HeaderFields& header = state.header();
        const std::string author = AuthorOnShow(state);
        if (charset == Charset::kUtf8) {
            // The copies of a UTF-8 message hold UTF-8 bytes; the reply's
            // are CP437 (each character as its CP437 byte, '?' where CP437
            // has none), and the panel shows the full UTF-8 texts over them.
            const std::string authorUtf8 = ShownFieldAsUtf8(state.shownHeader.from, state.shownFromCopy, header.from);
            const std::string subjectUtf8 =
                ShownFieldAsUtf8(state.shownHeader.subject, state.shownSubjCopy, header.subj);
            PrefixQuote(state, edit, authorUtf8);
            header.subj =
                NameField(ShownFieldAsCp437(state, state.shownHeader.subject, state.shownSubjCopy, header.subj));
            header.to = NameField(author);
            state.shownHeader.subject = {subjectUtf8, true};
            state.shownSubjCopy = header.subj;
            state.shownHeader.to = {authorUtf8, true};
            state.shownToCopy = header.to;
        } else {
            PrefixQuote(state, edit, author);
            // The panel shows the author's long name as the reply's To.
            const bool fromShown = state.shownFromCopy == header.from;
            header.to = header.from;
            if (fromShown) {
                state.shownHeader.to = state.shownHeader.from;
                state.shownToCopy = header.to;
            }
        }
        state.shownHeader.from = {};
        state.shownFromCopy.clear();
        header.from = state.packetInfo().userName;
        header.ref = ReferenceTo(header.num);
        state.answeringId = state.extras.messageId;
        view.PaintHeader();
        edit.Append("\r\n\r\n");
    }
    // colorTextView stays: the box is put in front of the colour-text view.
    ShowAndFocus(edit, view);
}

void ClearEditBox(AppState& state, EditBox& edit, Ui& ui, ComposeView& view) {
    if (ui.MessageBox("\r\n\r\nClear edit box?", kCaption, kBoxYesNoQuestion | kBoxSecondDefault) != kAnswerYes) return;
    state.settings.colorTextView = 0;
    edit.SetVisible(true);
    view.RaiseMessageEdit();
    edit.Clear();
    state.charset = Charset::kCp437;

    HeaderFields& header = state.header();
    header.to = "ALL";
    header.to.resize(kNameWidth, ' ');
    header.from = state.packetInfo().userName;
    // It answers nothing.
    header.ref.assign(kRefWidth, ' ');
    state.answeringId.clear();
    view.PaintHeader();
    edit.Focus();
}

}  // namespace lp
