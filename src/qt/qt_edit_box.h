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

#include <QPlainTextEdit>
#include <QPointer>

#include <functional>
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

    // Control 601, for the window's layout, font and clipboard commands.
    QPlainTextEdit* widget() const { return widget_; }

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
    int Clamp(int pos) const;
    QString WidgetTextBetween(int from, int to) const;
    void Replace(int from, int to, std::string_view text);
    void ReplaceWidgetText(int from, int to, const QString& inserted);
    void UserChanged();
    void Changed();

    QPointer<QPlainTextEdit> widget_;
    // Set while the program edits, so the widget's own change signal is not
    // taken for the user's; the program reports its change once it is done.
    bool programEditing_ = false;
    bool modified_ = false;
    std::function<void()> onChange_;
};

}  // namespace lp
