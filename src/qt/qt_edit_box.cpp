#include "qt/qt_edit_box.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "formats/cp437.h"
#include "qt/qt_cp437.h"
#include "tables/command_ids.h"

namespace lp {

namespace {

constexpr QChar kBreak = QChar::ParagraphSeparator;

// Port text to widget text: each line through convert, each CR LF as a
// paragraph break. A lone CR or LF is a character of its line and shows as
// its glyph, which reads back as the same byte.
QString LinesToWidgetText(std::string_view port, QString (*convert)(std::string_view)) {
    QString text;
    text.reserve(static_cast<qsizetype>(port.size()));
    size_t lineStart = 0;
    for (size_t brk = port.find("\r\n"); brk != std::string_view::npos; brk = port.find("\r\n", lineStart)) {
        text += convert(port.substr(lineStart, brk - lineStart));
        text += kBreak;
        lineStart = brk + 2;
    }
    text += convert(port.substr(lineStart));
    return text;
}

// CP437 lines through the CP437 table.
QString ToWidgetText(std::string_view cp437) { return LinesToWidgetText(cp437, ToQString); }

// UTF-8 lines decoded, one character a cell.
QString Utf8ToWidgetText(std::string_view utf8) { return LinesToWidgetText(utf8, Utf8ToQString); }

// Widget text (paragraph breaks between lines) to port text, each line
// through convert.
template <class Convert>
std::string FromWidgetText(const QString& text, Convert convert) {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()) + 64);
    qsizetype lineStart = 0;
    for (;;) {
        qsizetype brk = text.indexOf(kBreak, lineStart);
        bytes += convert(text.mid(lineStart, brk < 0 ? -1 : brk - lineStart));
        if (brk < 0) return bytes;
        bytes += "\r\n";
        lineStart = brk + 1;
    }
}

std::string FromWidgetText(const QString& text) { return FromWidgetText(text, FromQString); }

// What the user types or pastes, as the widget may hold it: characters of
// the table, paragraph breaks, and Tab as the glyph of byte 9. The glyphs of
// CR and LF are refused like characters outside the table: typed side by
// side they would read back as a line break. Each refused character
// becomes '?' and is counted.
QString UserText(const QString& typed, int* refused) {
    QString text;
    text.reserve(typed.size());
    const QList<uint> codePoints = typed.toUcs4();
    for (qsizetype i = 0; i < codePoints.size(); ++i) {
        char32_t c = codePoints[i];
        if (c == '\r' || c == '\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            if (c == '\r' && i + 1 < codePoints.size() && codePoints[i + 1] == '\n') ++i;
            text += kBreak;
            continue;
        }
        std::optional<unsigned char> byte = c == '\t' ? std::optional<unsigned char>(9) : UnicodeToCp437(c);
        if (byte && *byte != '\r' && *byte != '\n') {
            text += QChar(Cp437ToUnicode(*byte));
        } else {
            text += QChar('?');
            ++*refused;
        }
    }
    return text;
}

// QInputControl's test of a key that types text, which the widget keeps to
// itself: Ctrl and Ctrl+Shift never type, AltGr (Ctrl+Alt) may.
bool TypesText(const QKeyEvent* e) {
    const QString text = e->text();
    if (text.isEmpty()) return false;
    QChar c = text.at(0);
    if (c.category() == QChar::Other_Format) return true;
    Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier || mods == (Qt::ShiftModifier | Qt::ControlModifier)) return false;
    return c.isPrint() || c == u'\t' || c.category() == QChar::Other_PrivateUse ||
           (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

class MessageEditWidget : public QPlainTextEdit {
public:
    // userChanged runs after each change the user makes, once the widget has
    // finished with the event that made it; programEditing tells the
    // program's changes apart.
    MessageEditWidget(QWidget* parent, std::function<bool()> programEditing, std::function<void()> userChanged)
        : QPlainTextEdit(parent), programEditing_(std::move(programEditing)), userChanged_(std::move(userChanged)) {
        connect(this, &QPlainTextEdit::textChanged, this, [this] {
            if (programEditing_()) return;
            if (inEvent_ > 0)
                changedInEvent_ = true;
            else
                userChanged_();
        });
    }

    // The Edit menu's commands are the user's own edits, as the keys are:
    // the typing rules see each once it is whole.
    void MenuCut() { Deferring([this] { cut(); return true; }); }
    void MenuPaste() { Deferring([this] { paste(); return true; }); }

protected:
    // One key can change the document twice (Enter on an empty line first
    // touches the line's format, then breaks it), and the widget moves the
    // caret only after the change; the typing rules must see neither half.
    bool event(QEvent* e) override {
        return Deferring([&] { return QPlainTextEdit::event(e); });
    }
    // Mouse and drops arrive here.
    bool viewportEvent(QEvent* e) override {
        return Deferring([&] { return QPlainTextEdit::viewportEvent(e); });
    }

    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            if (!Fits(1)) return Refuse(e);
            // Shift+Enter would put a line separator inside the paragraph:
            // a break on screen that is no line of the text.
            QKeyEvent plain(e->type(), e->key(), e->modifiers() & ~Qt::ShiftModifier, e->text(), e->isAutoRepeat(),
                            static_cast<quint16>(e->count()));
            QPlainTextEdit::keyPressEvent(&plain);
            e->setAccepted(plain.isAccepted());
            return;
        }
        if (!TypesText(e)) return QPlainTextEdit::keyPressEvent(e);

        int refused = 0;
        QString text = UserText(e->text(), &refused);
        if (refused > 0 || !Fits(text.size())) return Refuse(e);
        if (text == e->text()) return QPlainTextEdit::keyPressEvent(e);
        QKeyEvent mapped(e->type(), e->key(), e->modifiers(), text, e->isAutoRepeat(),
                         static_cast<quint16>(e->count()));
        QPlainTextEdit::keyPressEvent(&mapped);
        e->setAccepted(mapped.isAccepted());
    }

    void inputMethodEvent(QInputMethodEvent* e) override {
        if (e->commitString().isEmpty()) return QPlainTextEdit::inputMethodEvent(e);
        int refused = 0;
        QString text = UserText(e->commitString(), &refused);
        QInputMethodEvent kept(e->preeditString(), e->attributes());
        if (refused == 0 && Fits(text.size() - e->replacementLength()))
            kept.setCommitString(text, e->replacementStart(), e->replacementLength());
        else
            QApplication::beep();
        QPlainTextEdit::inputMethodEvent(&kept);
        e->setAccepted(kept.isAccepted());
    }

    // Copy, cut and drag give the selection as plain text, each glyph as it
    // stands (the document's plain text would turn byte 255, a no-break
    // space, into a blank) and each line break as LF.
    QMimeData* createMimeDataFromSelection() const override {
        auto* mime = new QMimeData;
        QString text = textCursor().selectedText();
        text.replace(QChar::ParagraphSeparator, QChar(u'\n'));
        mime->setText(text);
        return mime;
    }

    // Paste, drop and the middle-button selection all come through here.
    void insertFromMimeData(const QMimeData* source) override {
        if (!source->hasText()) return;
        int refused = 0;
        QString text = UserText(source->text(), &refused);
        if (!Fits(text.size())) {
            QApplication::beep();
            return;
        }
        QMimeData plain;
        plain.setText(text);
        QPlainTextEdit::insertFromMimeData(&plain);
    }

private:
    template <class Handle>
    bool Deferring(Handle handle) {
        ++inEvent_;
        bool handled = handle();
        if (--inEvent_ == 0 && std::exchange(changedInEvent_, false)) userChanged_();
        return handled;
    }

    // Whether putting inserted characters in place of the selection keeps
    // the text within the limit, or at least does not lengthen it.
    bool Fits(qsizetype inserted) const {
        qsizetype length = document()->characterCount() - 1;
        QTextCursor cursor = textCursor();
        qsizetype after = length - (cursor.selectionEnd() - cursor.selectionStart()) + inserted;
        return after <= EditBox::kTypingLimit || after <= length;
    }

    static void Refuse(QKeyEvent* e) {
        QApplication::beep();
        e->accept();
    }

    std::function<bool()> programEditing_;
    std::function<void()> userChanged_;
    int inEvent_ = 0;
    bool changedInEvent_ = false;
};

}  // namespace

QtEditBox::QtEditBox(QWidget* parent)
    : widget_(new MessageEditWidget(
          parent, [this] { return programEditing_; }, [this] { UserChanged(); })) {
    widget_->setObjectName(QString::number(control::kMessageEdit));
    widget_->setLineWrapMode(QPlainTextEdit::NoWrap);
    widget_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // No bar, but the view still follows the caret sideways and takes
    // horizontal wheel turns.
    widget_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    widget_->setUndoRedoEnabled(false);
}

QtEditBox::~QtEditBox() { delete widget_.data(); }

int QtEditBox::LineCount() const { return widget_->document()->blockCount(); }

int QtEditBox::LineStart(int line) const {
    QTextBlock block = widget_->document()->findBlockByNumber(line);
    return block.isValid() ? block.position() : -1;
}

int QtEditBox::LineLength(int line) const {
    QTextBlock block = widget_->document()->findBlockByNumber(line);
    return block.isValid() ? block.length() - 1 : 0;
}

std::string QtEditBox::LineText(int line) const {
    QTextBlock block = widget_->document()->findBlockByNumber(line);
    return block.isValid() ? FromQString(block.text()) : std::string();
}

std::string QtEditBox::LineTextUtf8(int line) const {
    QTextBlock block = widget_->document()->findBlockByNumber(line);
    return block.isValid() ? QStringToUtf8Cells(block.text()) : std::string();
}

int QtEditBox::LineOfPosition(int pos) const { return widget_->document()->findBlock(Clamp(pos)).blockNumber(); }

int QtEditBox::TextLength() const { return widget_->document()->characterCount() - 1; }

// Raw text: plain text would turn byte 255 (a no-break space) into a blank.
std::string QtEditBox::Text() const { return FromWidgetText(widget_->document()->toRawText()); }

std::string QtEditBox::TextUtf8() const {
    return FromWidgetText(widget_->document()->toRawText(), QStringToUtf8Cells);
}

std::string QtEditBox::TextBetween(int from, int to) const { return FromWidgetText(WidgetTextBetween(from, to)); }

std::string QtEditBox::TextBetweenUtf8(int from, int to) const {
    return FromWidgetText(WidgetTextBetween(from, to), QStringToUtf8Cells);
}

QString QtEditBox::WidgetTextBetween(int from, int to) const {
    QTextCursor cursor(widget_->document());
    cursor.setPosition(Clamp(from));
    cursor.setPosition(Clamp(to), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

void QtEditBox::GetSelection(int* start, int* end) const {
    QTextCursor cursor = widget_->textCursor();
    *start = cursor.selectionStart();
    *end = cursor.selectionEnd();
}

void QtEditBox::SetSelection(int start, int end) {
    QTextCursor cursor(widget_->document());
    cursor.setPosition(Clamp(start));
    cursor.setPosition(Clamp(end), QTextCursor::KeepAnchor);
    widget_->setTextCursor(cursor);
}

int QtEditBox::CaretPosition() const { return widget_->textCursor().position(); }

void QtEditBox::ReplaceSelection(std::string_view text) {
    QTextCursor cursor = widget_->textCursor();
    Replace(cursor.selectionStart(), cursor.selectionEnd(), text);
}

void QtEditBox::ReplaceSelectionUtf8(std::string_view utf8) {
    QTextCursor cursor = widget_->textCursor();
    ReplaceWidgetText(cursor.selectionStart(), cursor.selectionEnd(), Utf8ToWidgetText(utf8));
}

void QtEditBox::Append(std::string_view text) { Replace(TextLength(), TextLength(), text); }

void QtEditBox::AppendUtf8(std::string_view utf8) {
    ReplaceWidgetText(TextLength(), TextLength(), Utf8ToWidgetText(utf8));
}

void QtEditBox::Clear() {
    bool hadText = TextLength() > 0;
    bool outer = std::exchange(programEditing_, true);
    widget_->clear();
    programEditing_ = outer;
    modified_ = false;
    if (hadText) Changed();
}

// Shown, the box brings its caret into view: after a reply the caret
// stands below a long quote, where the user goes on writing.
void QtEditBox::SetVisible(bool visible) {
    widget_->setVisible(visible);
    if (visible) widget_->ensureCursorVisible();
}

// A widget not yet on screen counts as shown unless it was hidden on purpose:
// it will appear with its window.
bool QtEditBox::IsVisible() const {
    return !(widget_->testAttribute(Qt::WA_WState_ExplicitShowHide) && widget_->isHidden());
}

void QtEditBox::CutToClipboard() { static_cast<MessageEditWidget*>(widget_.data())->MenuCut(); }

void QtEditBox::CopyToClipboard() { widget_->copy(); }

void QtEditBox::PasteFromClipboard() { static_cast<MessageEditWidget*>(widget_.data())->MenuPaste(); }

void QtEditBox::Focus() { widget_->setFocus(Qt::OtherFocusReason); }

void QtEditBox::ScrollToTop() {
    widget_->verticalScrollBar()->setValue(0);
    widget_->horizontalScrollBar()->setValue(0);
}

int QtEditBox::Clamp(int pos) const { return std::clamp(pos, 0, TextLength()); }

void QtEditBox::Replace(int from, int to, std::string_view text) { ReplaceWidgetText(from, to, ToWidgetText(text)); }

void QtEditBox::ReplaceWidgetText(int from, int to, const QString& inserted) {
    QTextCursor cursor(widget_->document());
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    if (from == to && inserted.isEmpty()) {
        widget_->setTextCursor(cursor);
        return;
    }
    bool outer = std::exchange(programEditing_, true);
    cursor.beginEditBlock();
    cursor.insertText(inserted);
    cursor.endEditBlock();
    programEditing_ = outer;
    // The caret must stand behind the text before the change handler runs.
    // The widget's own caret has got there by itself when the text went in
    // at the caret; then only a box on screen needs telling, to scroll to it
    // (which costs more than the insert, and a body goes in line by line).
    QTextCursor caret = widget_->textCursor();
    if (widget_->isVisible() || caret.hasSelection() || caret.position() != cursor.position())
        widget_->setTextCursor(cursor);
    modified_ = true;
    Changed();
}

void QtEditBox::UserChanged() {
    modified_ = true;
    Changed();
}

void QtEditBox::Changed() {
    if (auto handler = onChange_) handler();
}

}  // namespace lp
