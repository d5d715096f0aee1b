#pragma once
// Starting a message in MessageEdit: a reply that quotes the message on show
// (a selection of the edit box, or the lines marked in the colour-text view)
// under the author's initials and inside the optional quote box, or a new
// message to ALL in an empty box. Composing is no mode of its own: the reply
// is the box's text together with the rewritten to and from of the header.

#include <string>
#include <string_view>
#include <vector>

#include "formats/long_fields.h"

namespace lp {

struct AppState;
struct ShownField;
class EditBox;
class Ui;

// What starting a message asks of the main window, beside what the edit box
// port does itself (showing the box, giving it the focus).
class ComposeView {
public:
    virtual ~ComposeView() = default;
    // The header panel, after to and from were rewritten.
    virtual void PaintHeader() = 0;
    // MessageEdit has just been shown: it must stand in front of whatever
    // view is drawn (a reply from the colour-text view leaves colorTextView
    // at 1, so that view is still there behind it) and be drawn at once.
    virtual void RaiseMessageEdit() = 0;
};

// Button 503, menu command 416, Ctrl+R. Quotes from the message on show:
// the marked lines (ascending line numbers, as LineMarks gives them) when
// the colour-text view is on, else the edit box's selection. Whatever was
// quoted, the box ends up shown and focused. The reply goes to the author
// from the user; its reference field holds the number of the message
// answered (blanks when that is no number), the system's way of threading
// it, and answeringId the message's id. A reply to a UTF-8 message
// (state.charset kUtf8) is written in UTF-8: the box keeps the quoted
// characters, the initials are the author's first characters, state.charset
// stays kUtf8; its To and Subject copies become the shown texts in CP437
// (ShownTextAsCp437), their first 25 bytes, and the panel shows the full
// UTF-8 texts over them (shownHeader.to and .subject). Any other reply is
// CP437 and state.charset stays kCp437.
void ReplyToMessage(AppState& state, EditBox& edit, const std::vector<int>& markedLines, Ui& ui,
                    ComposeView& view);

// Button 504, menu command 415, Ctrl+N. After the user's Yes: an empty,
// shown and focused box for a message to ALL from the user, with the
// colour-text view off. It answers nothing: blank reference field, no
// answeringId.
void ClearEditBox(AppState& state, EditBox& edit, Ui& ui, ComposeView& view);

// A text of the message on show (a ShownField's text and utf8, or a header
// copy) as CP437, the charset of a reply's header copies (and of a reply
// to a CP437 message): for a UTF-8 message converted, a character CP437
// lacks as '?' and a character its 25-byte copy cut in two left out;
// otherwise LongTextAsCp437.
std::string ShownTextAsCp437(const AppState& state, std::string_view text, bool utf8);
// A field of the message on show as CP437: its shown text (the long one
// where it has one) while it was resolved from the header copy as it
// stands, else the copy.
std::string ShownFieldAsCp437(const AppState& state, const ShownField& shown, const std::string& shownCopy,
                              const std::string& copy);
// The same as UTF-8, for a reply written in UTF-8: the shown text (CP437
// converted) while it was resolved from the copy as it stands; else the
// copy without its trailing blanks, as UTF-8 when it is (a character cut at
// its end left out), else converted from CP437.
std::string ShownFieldAsUtf8(const ShownField& shown, const std::string& shownCopy, const std::string& copy);

// The steps of a reply, each on the box as it stands. With charset kUtf8
// (state.charset for PrefixQuote) they read and write the box through its
// UTF-8 methods, so a box that holds characters keeps them.

// Replaces the box's text with its selection, or with the whole text when
// nothing is selected (after asking when the text is longer than 15 lines).
// False when the user declined: the box is left as it was.
[[nodiscard]] bool QuoteSelection(EditBox& edit, Ui& ui, Charset charset = Charset::kCp437);
// Replaces the box's text with the non-empty lines among markedLines, top to
// bottom, each once. Lines the box does not have are passed over.
void QuoteMarkedLines(EditBox& edit, const std::vector<int>& markedLines, Charset charset = Charset::kCp437);
// Puts the prefix (initials of author, the quote separator, a blank) before
// every non-empty line of the box, and the quote box around them when it is
// on in the settings. author is the from field of the message quoted, CP437,
// or UTF-8 when state.charset is kUtf8 (the initials are then its first
// characters, and separator and box edges go in as their UTF-8 glyphs).
void PrefixQuote(const AppState& state, EditBox& edit, std::string_view author);

}  // namespace lp
