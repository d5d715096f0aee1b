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

// The author of the message on show, whose initials prefix the quote.
std::string AuthorOnShow(const AppState& state) {
    return ShownFieldAsCp437(state, state.shownHeader.from, state.shownFromCopy, state.settings.header.from);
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

bool QuoteSelection(EditBox& edit, Ui& ui) {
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
    std::string quote = edit.TextBetween(start, end);
    edit.Clear();
    edit.ReplaceSelection(quote);
    return true;
}

void QuoteMarkedLines(EditBox& edit, const std::vector<int>& markedLines) {
    std::vector<int> lines = markedLines;
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());

    std::string quote;
    for (int line : lines) {
        std::string text = edit.LineText(line);
        if (text.empty()) continue;
        if (!quote.empty()) quote += kCrLf;
        quote += text;
    }
    edit.Clear();
    edit.ReplaceSelection(quote);
}

void PrefixQuote(const AppState& state, EditBox& edit, std::string_view author) {
    const Settings& settings = state.settings;
    std::string prefix = Initials(author);
    prefix += static_cast<char>(settings.quoteSeparator);
    prefix += ' ';

    // Built whole and put in at once: one insertion per line would make a
    // quote of a long message cost the square of its length.
    const std::string text = edit.Text();
    std::string quoted;
    quoted.reserve(text.size() + text.size() / 8 + 96);
    if (settings.quoteBox != 0) {
        quoted += QuoteBoxEdge('\xDA', '\xC2', '\xBF');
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
        quoted += QuoteBoxEdge('\xC0', '\xC1', '\xD9');
    }
    edit.SetSelection(0, edit.TextLength());
    edit.ReplaceSelection(quoted);
}

void ReplyToMessage(AppState& state, EditBox& edit, const std::vector<int>& markedLines, Ui& ui,
                    ComposeView& view) {
    SystemInsertion busy(state);
    bool quoted = true;
    if (state.settings.colorTextView == 1)
        QuoteMarkedLines(edit, markedLines);
    else
        quoted = QuoteSelection(edit, ui);

    if (quoted) {
        HeaderFields& header = state.header();
        const std::string author = AuthorOnShow(state);
        PrefixQuote(state, edit, author);
        // A UTF-8 message's copies hold UTF-8 bytes; the reply is written in
        // CP437, so its To and Subject become the shown texts in CP437.
        const bool fromShown = state.shownFromCopy == header.from;
        if (state.charset == Charset::kUtf8) {
            const bool subjShown = state.shownSubjCopy == header.subj;
            header.subj =
                NameField(ShownFieldAsCp437(state, state.shownHeader.subject, state.shownSubjCopy, header.subj));
            if (subjShown) state.shownSubjCopy = header.subj;
            header.to = NameField(author);
        } else {
            header.to = header.from;
        }
        // The box now holds the quote as CP437, the way replies are written.
        state.charset = Charset::kCp437;
        // The panel shows the author's long name as the reply's To.
        if (fromShown) {
            state.shownHeader.to = state.shownHeader.from;
            state.shownToCopy = header.to;
        }
        state.shownHeader.from = {};
        state.shownFromCopy.clear();
        header.from = state.packetInfo().userName;
        header.ref = ReferenceTo(header.num);
        state.answeringId = state.messageId;
        view.PaintHeader();
        edit.Append("\r\n\r\n");
    }
    // colorTextView stays: the box is put in front of the colour-text view.
    ShowAndFocus(edit, view);
}

void ClearEditBox(AppState& state, EditBox& edit, Ui& ui, ComposeView& view) {
    if (ui.MessageBox("\r\n\r\nClear edit box?", kCaption, kBoxYesNoQuestion) != kAnswerYes) return;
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
