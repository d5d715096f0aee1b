#pragma once
// The edit-box port: the multi-line box (control 601) that holds the message
// on show and the message being written. Reply, quoting, the typing rules,
// sending, import and export and the spelling check work on the box only
// through these primitives, so they run and are tested without a window.
//
// The model is a sequence of lines. The box never wraps: a line ends only
// where a line break stands, however long it is.
//
// Positions are character offsets into that model: a line break counts as
// ONE character (the old edit control counted its CR LF as two). Line n
// starts at LineStart(n); its break, if it has one, sits at
// LineStart(n) + LineLength(n); the next line starts one further on. The end
// of the text is TextLength(), the position behind the last character.
//
// Texts are CP437 bytes, and a line break is CR LF, going out and coming in.
// A lone CR or LF is a character of its line like every other byte (a
// message body may carry them; they show as their PC glyphs), so a line
// that ends with byte 13 reads "...\r\r\n" and one that begins with byte 10
// "\r\n\n...".
//
// The UTF-8 methods (TextUtf8, AppendUtf8 and the like) serve a message of
// a system that writes UTF-8 and a reply to one. Their defaults are the
// byte methods, for a box that keeps bytes as they come (the box in memory,
// TextBuffer): there a UTF-8 text is its bytes, one position each, and
// reads back as it went in. The box on screen holds characters.
//
// Positions and lines out of range are forgiven rather than trusted:
// positions are clamped to 0..TextLength(), a line that does not exist has
// no text, length 0 and start -1.

#include <functional>
#include <string>
#include <string_view>

namespace lp {

class EditBox {
public:
    // What the user may type or paste in; the program itself may put in
    // longer texts (a long message on show), after which typing can only
    // shrink the text or keep its length.
    static constexpr int kTypingLimit = 57599;

    virtual ~EditBox() = default;

    // --- Lines ---

    // At least 1: an empty box has one empty line, and a text that ends with
    // a line break has an empty last line behind it.
    virtual int LineCount() const = 0;
    virtual int LineStart(int line) const = 0;
    // Without the line break.
    virtual int LineLength(int line) const = 0;
    virtual std::string LineText(int line) const = 0;
    // The line as UTF-8, in the form TextUtf8 gives.
    virtual std::string LineTextUtf8(int line) const { return LineText(line); }
    // The line holding pos; a line's break belongs to it, and the end of the
    // text belongs to the last line.
    virtual int LineOfPosition(int pos) const = 0;

    // --- Text ---

    virtual int TextLength() const = 0;
    virtual std::string Text() const = 0;
    // In either order.
    virtual std::string TextBetween(int from, int to) const = 0;
    // The text as UTF-8, for drawing a message of a system that writes
    // UTF-8 and for a reply written in UTF-8: each character of the box as
    // itself, those of the ASCII range (the CP437 glyphs of bytes 1 to 127
    // included) as their bytes, each line break as CR LF. AppendUtf8 and
    // ReplaceSelectionUtf8 take this form back unchanged. A box that keeps
    // bytes as they come gives them back as they are.
    virtual std::string TextUtf8() const { return Text(); }
    // The same between two positions, in either order.
    virtual std::string TextBetweenUtf8(int from, int to) const { return TextBetween(from, to); }

    // --- Selection and caret ---

    // start <= end; equal when nothing is selected (both are then the caret).
    virtual void GetSelection(int* start, int* end) const = 0;
    // Selects from start to end and puts the caret at end (end may lie before
    // start); start == end only places the caret.
    virtual void SetSelection(int start, int end) = 0;
    virtual int CaretPosition() const = 0;

    // --- Changes by the program ---
    // None of them is held to kTypingLimit.

    // Replaces the selection with text, or inserts it at the caret when
    // nothing is selected; the caret ends up behind the inserted text.
    virtual void ReplaceSelection(std::string_view text) = 0;
    // Inserts text at the end and leaves the caret behind it.
    virtual void Append(std::string_view text) = 0;
    // The same for a UTF-8 text (a message of a system that writes UTF-8):
    // the box holds its characters, one position each, and reads them back
    // through the CP437 table like typed text (a character CP437 lacks as
    // '?'), so positions and texts agree for every operation on the box; a
    // character beyond U+FFFF goes in as U+FFFD. A box that keeps bytes as
    // they come takes the bytes.
    virtual void AppendUtf8(std::string_view utf8) { Append(utf8); }
    // ReplaceSelection for a UTF-8 text, its characters held as AppendUtf8
    // holds them.
    virtual void ReplaceSelectionUtf8(std::string_view utf8) { ReplaceSelection(utf8); }
    // Empties the box and clears the modified flag.
    virtual void Clear() = 0;

    // Set by every change of the text, the user's and the program's; cleared
    // by Clear and SetModified(false).
    virtual bool IsModified() const = 0;
    virtual void SetModified(bool modified) = 0;

    // Called after every change of the text, whoever made it, once the caret
    // has reached its place. A call that changes nothing (an empty insert,
    // clearing an empty box) does not count as a change. The handler may
    // change the box itself; it is then called again from inside.
    virtual void SetChangeHandler(std::function<void()> handler) = 0;

    // --- The clipboard ---
    // The box's own Cut, Copy and Paste, as the Edit menu gives them: the
    // selection goes out through the CP437 table, and what comes in is held
    // to what the user may type (a character CP437 lacks as '?', within
    // kTypingLimit; a paste that would pass it is refused whole).
    virtual void CutToClipboard() = 0;
    virtual void CopyToClipboard() = 0;
    virtual void PasteFromClipboard() = 0;

    // --- Presentation ---

    // Hidden or shown in the main window; the text stays either way.
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    // Gives the box the keyboard focus.
    virtual void Focus() = 0;
    // Shows the first line from its first column; the caret stays.
    virtual void ScrollToTop() = 0;
};

}  // namespace lp
