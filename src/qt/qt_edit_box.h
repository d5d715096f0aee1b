#pragma once
// The edit box on screen: a QPlainTextEdit that never wraps, scrolls
// sideways, and holds the user's typing to the typing limit.
//
// Inside the widget a line break is a paragraph break (one character, as in
// the port's positions) and every other character one cell: the glyph of
// one CP437 byte, or a character of a UTF-8 text the program put in (a
// message of a system that writes UTF-8, the quote of a reply to one).
// Whatever the user types or pastes is held to CP437 glyphs: characters that
// have no byte are refused when typed and become '?' when pasted, Tab types
// byte 9, and Shift+Enter breaks the line like Enter. Undo is off, since it
// would take back the typing rules' and the program's changes one by one.
//
// A text the program puts into the box while the box is empty and hidden
// (the message on show, which the colour view draws in its place) waits
// outside the widget until the widget is needed: until the box is shown,
// widget() is asked for, or a selection, a change or the clipboard needs it.
// The widget then takes the text as it would have taken it at once. Until
// the text changes, the port's reads of lines and text come from the text
// as it was put in, in the form the widget gives them, and the widget is not
// read back for them.

#include <QPlainTextEdit>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/edit_box.h"

namespace lp {

class QtEditBox : public EditBox {
public:
    explicit QtEditBox(QWidget* parent = nullptr);
    // Takes the widget with it, parent or not.
    ~QtEditBox() override;
    QtEditBox(const QtEditBox&) = delete;
    QtEditBox& operator=(const QtEditBox&) = delete;

    // Control 601, for the window's font and clipboard commands and
    // whoever reads or changes the widget itself: it holds the box's text.
    QPlainTextEdit* widget() const;
    // The same widget for placing and stacking it only: a text that waits
    // for the box to be shown keeps waiting.
    QWidget* frame() const { return widget_; }
    // What Text() gives, without the copy, while the box holds a CP437 text
    // the program put in whole and nothing has changed it since; null
    // otherwise. Valid until the next change of the text (the change handler
    // hears of it).
    const std::string* UnchangedText() const;
    // The same for TextUtf8(): the UTF-8 text the program put in whole, while
    // nothing has changed it and it reads back in that form as it went in
    // (no byte that is no UTF-8, no character the form gives otherwise).
    const std::string* UnchangedTextUtf8() const;

    int LineCount() const override;
    int LineStart(int line) const override;
    int LineLength(int line) const override;
    std::string LineText(int line) const override;
    std::string LineTextUtf8(int line) const override;
    int LineOfPosition(int pos) const override;

    int TextLength() const override;
    std::string Text() const override;
    std::string TextUtf8() const override;
    std::string TextBetween(int from, int to) const override;
    std::string TextBetweenUtf8(int from, int to) const override;

    void GetSelection(int* start, int* end) const override;
    void SetSelection(int start, int end) override;
    int CaretPosition() const override;

    void ReplaceSelection(std::string_view text) override;
    void Append(std::string_view text) override;
    void AppendUtf8(std::string_view utf8) override;
    void ReplaceSelectionUtf8(std::string_view utf8) override;
    void Clear() override;

    bool IsModified() const override { return modified_; }
    void SetModified(bool modified) override { modified_ = modified; }
    void SetChangeHandler(std::function<void()> handler) override { onChange_ = std::move(handler); }

    void CutToClipboard() override;
    void CopyToClipboard() override;
    void PasteFromClipboard() override;

    void SetVisible(bool visible) override;
    bool IsVisible() const override;
    void Focus() override;
    void ScrollToTop() override;

private:
    struct Held;
    // Whether text may wait outside the widget: the box is empty and hidden,
    // and the widget would hold the text exactly as the held reads tell it.
    bool MayHold(std::string_view text, bool utf8) const;
    // Puts text into the empty box as the text that waits; reports the change.
    void Hold(std::string_view text, bool utf8);
    // The widget takes the waiting text, as it would have taken it when it
    // was put in.
    void Fill() const;
    // Before a change of the text: the widget has it, and the held copy goes.
    void LetGo();
    // The widget's text changed by other hands than the port's: the held
    // copy goes.
    void Touched();
    // While a text waits, the vertical bar stands as it would with the text
    // in the hidden widget; released when the widget takes it or it goes.
    void HoldBar() const;
    void ReleaseBar() const;
    // A held text is not in the widget yet.
    bool Waiting() const;
    int Clamp(int pos) const;
    QString WidgetTextBetween(int from, int to) const;
    void Replace(int from, int to, std::string_view text);
    void ReplaceWidgetText(int from, int to, const QString& inserted);
    void UserChanged();
    void Changed();

    QPointer<QPlainTextEdit> widget_;
    // The text as the program put it in, while nothing has changed it; the
    // widget holds it too once filled_ is set.
    std::unique_ptr<Held> held_;
    mutable bool filled_ = true;
    // The vertical bar stands while a text of two lines or more waits.
    mutable bool barHeld_ = false;
    // Set while the program edits, so the widget's own change signal is not
    // taken for the user's; the program reports its change once it is done.
    mutable bool programEditing_ = false;
    bool modified_ = false;
    std::function<void()> onChange_;
};

}  // namespace lp
