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
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// CP437 lines through the CP437 table: what LinesToWidgetText(cp437,
// ToQString) gives, in one pass over the bytes (a long message goes in so).
QString ToWidgetText(std::string_view cp437) {
    const std::array<char16_t, 256>& table = Cp437ToUnicodeTable();
    QString text(static_cast<qsizetype>(cp437.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (size_t i = 0; i < cp437.size(); ++i) {
        const auto byte = static_cast<unsigned char>(cp437[i]);
        if (byte == '\r' && i + 1 < cp437.size() && cp437[i + 1] == '\n') {
            *out++ = kBreak;
            ++i;
        } else {
            *out++ = QChar(table[byte]);
        }
    }
    text.truncate(out - text.constData());
    return text;
}

// UTF-8 lines decoded, one character a cell.
QString Utf8ToWidgetText(std::string_view utf8) { return LinesToWidgetText(utf8, Utf8ToQString); }

// The characters a QTextCursor insert makes a paragraph break of, whatever
// stood there: CR, LF, the paragraph separator and the two frame marks.
bool BreaksInTheDocument(QChar c) {
    return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) || c == QChar(0xFDD1);
}

// Whether every byte goes into the widget as one character that is no
// break and reads back as itself: then the widget holds a CP437 text's
// lines exactly as its CR LF split them, and gives each back unchanged.
bool GlyphsReadBackAsTheirBytes() {
    static const bool exact = [] {
        std::string bytes;
        for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
        const QString glyphs = ToQString(bytes);
        if (glyphs.size() != 256) return false;
        for (QChar c : glyphs)
            if (c.isSurrogate() || BreaksInTheDocument(c)) return false;
        return FromQString(glyphs) == bytes;
    }();
    return exact;
}

// Whether a UTF-8 text decodes to characters none of which the widget
// would make a break of (its ASCII bytes and the bytes that are no UTF-8
// come in as glyphs, which never are).
bool Utf8HasNoBreakCharacters(std::string_view utf8) {
    for (std::string_view mark : {"\xE2\x80\xA9", "\xEF\xB7\x90", "\xEF\xB7\x91"})
        if (utf8.find(mark) != std::string_view::npos) return false;
    return true;
}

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
    // finished with the event that made it, touched at once; programEditing
    // tells the program's changes apart. showing runs before the widget
    // comes on screen, however it comes there.
    MessageEditWidget(QWidget* parent, std::function<bool()> programEditing, std::function<void()> userChanged,
                      std::function<void()> touched, std::function<void()> showing)
        : QPlainTextEdit(parent),
          programEditing_(std::move(programEditing)),
          userChanged_(std::move(userChanged)),
          touched_(std::move(touched)),
          showing_(std::move(showing)) {
        connect(this, &QPlainTextEdit::textChanged, this, [this] {
            if (programEditing_()) return;
            touched_();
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

    void setVisible(bool visible) override {
        if (visible) showing_();
        QPlainTextEdit::setVisible(visible);
    }

protected:
    // Shown with its parent, without a setVisible of its own.
    void showEvent(QShowEvent* e) override {
        showing_();
        QPlainTextEdit::showEvent(e);
    }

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
    std::function<void()> touched_;
    std::function<void()> showing_;
    int inEvent_ = 0;
    bool changedInEvent_ = false;
};

}  // namespace

// The text as it was put in, with its lines found as the widget finds them:
// at each CR LF. A line of the widget is the line's bytes through the
// conversion the text went in with (ToQString, Utf8ToQString), and reads
// back as that conversion's characters read.
struct QtEditBox::Held {
    std::string text;
    bool utf8 = false;
    // Whether TextUtf8() gives text as it is, once asked.
    mutable std::optional<bool> readsAsPutIn;

    int LineCount() const { return static_cast<int>(ByteStarts().size()); }
    bool HasLine(int line) const { return line >= 0 && line < LineCount(); }
    std::string_view Line(int line) const {
        const std::vector<int>& starts = ByteStarts();
        const size_t from = static_cast<size_t>(starts[static_cast<size_t>(line)]);
        const size_t to =
            line + 1 < LineCount() ? static_cast<size_t>(starts[static_cast<size_t>(line) + 1]) - 2 : text.size();
        return std::string_view(text).substr(from, to - from);
    }
    // The port's lines, each through convert, joined with CR LF.
    template <class Convert>
    std::string Joined(Convert convert) const {
        std::string joined;
        joined.reserve(text.size());
        for (int line = 0; line < LineCount(); ++line) {
            if (line > 0) joined += "\r\n";
            joined += convert(line);
        }
        return joined;
    }

    // Positions: a character a position, a break one more.
    int Start(int line) const { return Positions()[static_cast<size_t>(line)]; }
    int Length() const { return Positions().back(); }
    int LineLength(int line) const { return (line + 1 < LineCount() ? Start(line + 1) - 1 : Length()) - Start(line); }
    int LineOf(int pos) const {
        const std::vector<int>& positions = Positions();
        // The last entry is the end of the text, which belongs to the last line.
        auto after = std::upper_bound(positions.begin(), positions.end() - 1, std::clamp(pos, 0, Length()));
        return static_cast<int>(after - positions.begin()) - 1;
    }

private:
    const std::vector<int>& ByteStarts() const {
        if (byteStarts_.empty()) {
            size_t breaks = 0;
            for (size_t brk = text.find("\r\n"); brk != std::string::npos; brk = text.find("\r\n", brk + 2)) ++breaks;
            byteStarts_.reserve(breaks + 1);
            byteStarts_.push_back(0);
            for (size_t brk = text.find("\r\n"); brk != std::string::npos; brk = text.find("\r\n", brk + 2))
                byteStarts_.push_back(static_cast<int>(brk + 2));
        }
        return byteStarts_;
    }
    // Where each line starts, and behind them the end of the text.
    const std::vector<int>& Positions() const {
        if (positions_.empty()) {
            const int lines = LineCount();
            positions_.reserve(static_cast<size_t>(lines) + 1);
            int at = 0;
            for (int line = 0; line < lines; ++line) {
                positions_.push_back(at);
                const int length =
                    utf8 ? static_cast<int>(Utf8ToQString(Line(line)).size()) : static_cast<int>(Line(line).size());
                at += length + (line + 1 < lines ? 1 : 0);
            }
            positions_.push_back(at);
        }
        return positions_;
    }

    mutable std::vector<int> byteStarts_;
    mutable std::vector<int> positions_;
};

QtEditBox::QtEditBox(QWidget* parent)
    : widget_(new MessageEditWidget(
          parent, [this] { return programEditing_; }, [this] { UserChanged(); }, [this] { Touched(); },
          [this] { Fill(); })) {
    widget_->setObjectName(QString::number(control::kMessageEdit));
    widget_->setLineWrapMode(QPlainTextEdit::NoWrap);
    widget_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // No bar, but the view still follows the caret sideways and takes
    // horizontal wheel turns.
    widget_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    widget_->setUndoRedoEnabled(false);
}

QtEditBox::~QtEditBox() { delete widget_.data(); }

QPlainTextEdit* QtEditBox::widget() const {
    Fill();
    return widget_;
}

const std::string* QtEditBox::UnchangedText() const { return held_ && !held_->utf8 ? &held_->text : nullptr; }

const std::string* QtEditBox::UnchangedTextUtf8() const {
    if (!held_ || !held_->utf8) return nullptr;
    if (!held_->readsAsPutIn) held_->readsAsPutIn = TextUtf8() == held_->text;
    return *held_->readsAsPutIn ? &held_->text : nullptr;
}

int QtEditBox::LineCount() const { return held_ ? held_->LineCount() : widget_->document()->blockCount(); }

int QtEditBox::LineStart(int line) const {
    if (held_) return held_->HasLine(line) ? held_->Start(line) : -1;
    QTextBlock block = widget_->document()->findBlockByNumber(line);
    return block.isValid() ? block.position() : -1;
}

int QtEditBox::LineLength(int line) const {
    if (held_) return held_->HasLine(line) ? held_->LineLength(line) : 0;
    QTextBlock block = widget_->document()->findBlockByNumber(line);
    return block.isValid() ? block.length() - 1 : 0;
}

std::string QtEditBox::LineText(int line) const {
    if (held_) {
        if (!held_->HasLine(line)) return {};
        return held_->utf8 ? Utf8AsCp437(held_->Line(line)) : std::string(held_->Line(line));
    }
    QTextBlock block = widget_->document()->findBlockByNumber(line);
    return block.isValid() ? FromQString(block.text()) : std::string();
}

std::string QtEditBox::LineTextUtf8(int line) const {
    if (held_) {
        if (!held_->HasLine(line)) return {};
        return held_->utf8 ? Utf8AsCells(held_->Line(line)) : QStringToUtf8Cells(ToQString(held_->Line(line)));
    }
    QTextBlock block = widget_->document()->findBlockByNumber(line);
    return block.isValid() ? QStringToUtf8Cells(block.text()) : std::string();
}

int QtEditBox::LineOfPosition(int pos) const {
    if (held_) return held_->LineOf(pos);
    return widget_->document()->findBlock(Clamp(pos)).blockNumber();
}

int QtEditBox::TextLength() const { return held_ ? held_->Length() : widget_->document()->characterCount() - 1; }

// Raw text: plain text would turn byte 255 (a no-break space) into a blank.
std::string QtEditBox::Text() const {
    if (held_) {
        if (!held_->utf8) return held_->text;
        return held_->Joined([this](int line) { return Utf8AsCp437(held_->Line(line)); });
    }
    return FromWidgetText(widget_->document()->toRawText());
}

std::string QtEditBox::TextUtf8() const {
    if (held_) {
        return held_->Joined([this](int line) {
            return held_->utf8 ? Utf8AsCells(held_->Line(line)) : QStringToUtf8Cells(ToQString(held_->Line(line)));
        });
    }
    return FromWidgetText(widget_->document()->toRawText(), QStringToUtf8Cells);
}

std::string QtEditBox::TextBetween(int from, int to) const { return FromWidgetText(WidgetTextBetween(from, to)); }

std::string QtEditBox::TextBetweenUtf8(int from, int to) const {
    return FromWidgetText(WidgetTextBetween(from, to), QStringToUtf8Cells);
}

QString QtEditBox::WidgetTextBetween(int from, int to) const {
    Fill();
    QTextCursor cursor(widget_->document());
    cursor.setPosition(Clamp(from));
    cursor.setPosition(Clamp(to), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

// A text that waits went in at the caret, which stands behind it.
void QtEditBox::GetSelection(int* start, int* end) const {
    if (Waiting()) {
        *start = *end = TextLength();
        return;
    }
    QTextCursor cursor = widget_->textCursor();
    *start = cursor.selectionStart();
    *end = cursor.selectionEnd();
}

void QtEditBox::SetSelection(int start, int end) {
    Fill();
    QTextCursor cursor(widget_->document());
    cursor.setPosition(Clamp(start));
    cursor.setPosition(Clamp(end), QTextCursor::KeepAnchor);
    widget_->setTextCursor(cursor);
}

int QtEditBox::CaretPosition() const { return Waiting() ? TextLength() : widget_->textCursor().position(); }

void QtEditBox::ReplaceSelection(std::string_view text) {
    if (MayHold(text, false)) return Hold(text, false);
    LetGo();
    QTextCursor cursor = widget_->textCursor();
    Replace(cursor.selectionStart(), cursor.selectionEnd(), text);
}

void QtEditBox::ReplaceSelectionUtf8(std::string_view utf8) {
    if (MayHold(utf8, true)) return Hold(utf8, true);
    LetGo();
    QTextCursor cursor = widget_->textCursor();
    ReplaceWidgetText(cursor.selectionStart(), cursor.selectionEnd(), Utf8ToWidgetText(utf8));
}

void QtEditBox::Append(std::string_view text) {
    if (MayHold(text, false)) return Hold(text, false);
    LetGo();
    Replace(TextLength(), TextLength(), text);
}

void QtEditBox::AppendUtf8(std::string_view utf8) {
    if (MayHold(utf8, true)) return Hold(utf8, true);
    LetGo();
    ReplaceWidgetText(TextLength(), TextLength(), Utf8ToWidgetText(utf8));
}

bool QtEditBox::MayHold(std::string_view text, bool utf8) const {
    if (text.empty() || held_ || widget_->isVisible() || widget_->document()->characterCount() > 1) return false;
    return GlyphsReadBackAsTheirBytes() && (!utf8 || Utf8HasNoBreakCharacters(text));
}

void QtEditBox::Hold(std::string_view text, bool utf8) {
    held_ = std::make_unique<Held>();
    held_->text = text;
    held_->utf8 = utf8;
    filled_ = false;
    HoldBar();
    modified_ = true;
    Changed();
}

// What the insert of the text did when it was put in, the box hidden then
// as now (a box coming on screen takes it just before).
void QtEditBox::Fill() const {
    if (filled_) return;
    filled_ = true;
    const QString text = held_->utf8 ? Utf8ToWidgetText(held_->text) : ToWidgetText(held_->text);
    QTextCursor cursor(widget_->document());
    const bool outer = std::exchange(programEditing_, true);
    cursor.beginEditBlock();
    cursor.insertText(text);
    cursor.endEditBlock();
    programEditing_ = outer;
    QTextCursor caret = widget_->textCursor();
    if (caret.hasSelection() || caret.position() != cursor.position()) widget_->setTextCursor(cursor);
    ReleaseBar();
}

// A hidden box ranges its bar over every line but the last, so with two
// lines or more the bar stands; one that waits for its text keeps it
// standing, so that the box keeps its shape as it would with the text in
// it: the box comes on screen as wide as it was, without laying out every
// line of the text again for a new width.
void QtEditBox::HoldBar() const {
    if (held_->LineCount() < 2) return;
    barHeld_ = true;
    widget_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void QtEditBox::ReleaseBar() const {
    if (!std::exchange(barHeld_, false)) return;
    widget_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void QtEditBox::LetGo() {
    Fill();
    held_.reset();
}

// The widget's text changed by other hands than the port's.
void QtEditBox::Touched() {
    held_.reset();
    filled_ = true;
    ReleaseBar();
}

bool QtEditBox::Waiting() const { return !filled_; }

void QtEditBox::Clear() {
    // A text that waits is never empty (and its length, in UTF-8, costs a
    // pass over it).
    bool hadText = held_ || TextLength() > 0;
    held_.reset();
    filled_ = true;
    ReleaseBar();
    bool outer = std::exchange(programEditing_, true);
    widget_->clear();
    programEditing_ = outer;
    modified_ = false;
    if (hadText) Changed();
}

// Shown, the box brings its caret into view: after a reply the caret
// stands below a long quote, where the user goes on writing.
void QtEditBox::SetVisible(bool visible) {
    if (visible) Fill();
    widget_->setVisible(visible);
    if (visible) widget_->ensureCursorVisible();
}

// A widget not yet on screen counts as shown unless it was hidden on purpose:
// it will appear with its window.
bool QtEditBox::IsVisible() const {
    return !(widget_->testAttribute(Qt::WA_WState_ExplicitShowHide) && widget_->isHidden());
}

void QtEditBox::CutToClipboard() { static_cast<MessageEditWidget*>(widget())->MenuCut(); }

void QtEditBox::CopyToClipboard() { widget()->copy(); }

void QtEditBox::PasteFromClipboard() { static_cast<MessageEditWidget*>(widget())->MenuPaste(); }

void QtEditBox::Focus() { widget_->setFocus(Qt::OtherFocusReason); }

void QtEditBox::ScrollToTop() {
    Fill();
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
    Touched();
    modified_ = true;
    Changed();
}

void QtEditBox::Changed() {
    if (auto handler = onChange_) handler();
}

}  // namespace lp
