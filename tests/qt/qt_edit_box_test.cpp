#include "qt/qt_edit_box.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "qt/qt_cp437.h"
#include "support/edit_box_conformance.h"

namespace lp {

namespace test {
// A box that is not on screen keeps a text the program puts into it while
// it is empty outside its widget until the widget is needed; the suite
// holds for that box and once more for a box on screen, whose widget takes
// every text at once.
class QtEditBoxOnScreen : public QtEditBox {
public:
    QtEditBoxOnScreen() { widget()->show(); }
};
INSTANTIATE_TYPED_TEST_SUITE_P(QtEditBox, EditBoxConformance, ::testing::Types<QtEditBox>);
INSTANTIATE_TYPED_TEST_SUITE_P(QtEditBoxOnScreen, EditBoxConformance, ::testing::Types<QtEditBoxOnScreen>);
}  // namespace test

namespace {

// length positions of text in lines of 69 characters, a break (one
// position) between them.
std::string Filler(int length) {
    std::string text;
    for (int i = 0; i < length; ++i) text += i % 70 == 69 ? "\r\n" : "a";
    return text;
}

void Paste(QPlainTextEdit* widget, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(widget, Qt::Key_V, Qt::ControlModifier);
}

void Type(QPlainTextEdit* widget, const QString& character) {
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, character, Qt::NoModifier);
}

class QtEditBoxTest : public ::testing::Test {
protected:
    QtEditBoxTest() {
        box.SetChangeHandler([this] { ++changes; });
        widget->resize(240, 120);
        widget->show();
    }

    QtEditBox box;
    QPlainTextEdit* widget = box.widget();
    int changes = 0;
};

// "Привет мир" and "こんにちは": one position a character, CP437 with '?'
// through the byte methods, the characters through the UTF-8 ones.
TEST_F(QtEditBoxTest, Utf8TextsKeepTheirCharactersOnePositionEach) {
    const std::string hello = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
    const std::string world = "\xD0\xBC\xD0\xB8\xD1\x80";
    const std::string konnichiwa = "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF";
    box.AppendUtf8(hello + " " + world + "\r\n" + konnichiwa);
    EXPECT_EQ(box.LineLength(0), 10);
    EXPECT_EQ(box.LineText(0), "?????? ???");
    EXPECT_EQ(box.LineTextUtf8(1), konnichiwa);
    EXPECT_EQ(box.TextBetweenUtf8(13, 7), world + "\r\n" + konnichiwa.substr(0, 6));

    changes = 0;
    box.SetSelection(7, 10);
    box.ReplaceSelectionUtf8("\xE2\x94\x80\t");  // ─ and a tab, each one position
    EXPECT_EQ(box.TextUtf8(), hello + " \xE2\x94\x80\t\r\n" + konnichiwa);
    EXPECT_EQ(box.Text(), "?????? \xC4\t\r\n?????");
    EXPECT_EQ(box.CaretPosition(), 9);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(box.IsModified());
}

TEST_F(QtEditBoxTest, LongLinesScrollSidewaysInsteadOfWrapping) {
    EXPECT_EQ(widget->objectName(), "601");
    std::string words;
    while (words.size() < 300) words += "word ";
    box.ReplaceSelection(words);
    QApplication::processEvents();

    EXPECT_EQ(box.LineCount(), 1);
    QTextLayout* layout = widget->document()->firstBlock().layout();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->lineCount(), 1);
    // No bar to see, yet the view followed the caret to the line's end.
    QScrollBar* sideways = widget->horizontalScrollBar();
    EXPECT_FALSE(sideways->isVisible());
    EXPECT_GT(sideways->value(), 0);

    box.Append("\r\n" + Filler(3000));
    ASSERT_GT(widget->verticalScrollBar()->value(), 0);
    int caret = box.CaretPosition();
    box.ScrollToTop();
    EXPECT_EQ(widget->verticalScrollBar()->value(), 0);
    EXPECT_EQ(sideways->value(), 0);
    EXPECT_EQ(box.CaretPosition(), caret);
}

TEST_F(QtEditBoxTest, TypedKeysLandAtTheCaretAndAreReported) {
    box.ReplaceSelection("Hello\r\nworld");
    box.SetSelection(5, 5);
    box.SetModified(false);
    changes = 0;

    QTest::keyClicks(widget, " there");
    EXPECT_EQ(box.Text(), "Hello there\r\nworld");
    EXPECT_EQ(box.CaretPosition(), 11);
    EXPECT_EQ(changes, 6);
    EXPECT_TRUE(box.IsModified());

    // Enter, with or without Shift, makes a line of the text.
    QTest::keyClick(widget, Qt::Key_Return);
    QTest::keyClick(widget, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(box.Text(), "Hello there\r\n\r\n\r\nworld");
    EXPECT_EQ(box.LineCount(), 4);
    EXPECT_EQ(changes, 8);

    // Tab types byte 9; a character of the code page types its byte, one
    // outside it types nothing.
    QTest::keyClick(widget, Qt::Key_Tab);
    Type(widget, QString::fromUtf8("é"));
    Type(widget, QString::fromUtf8("€"));
    QInputMethodEvent composed;
    composed.setCommitString(QString::fromUtf8("ü"));
    QApplication::sendEvent(widget, &composed);
    EXPECT_EQ(box.LineText(2), "\x09\x82\x81");
    EXPECT_EQ(changes, 11);

    QTest::keyClick(widget, Qt::Key_Backspace);
    EXPECT_EQ(box.LineText(2), "\x09\x82");
    EXPECT_EQ(changes, 12);
}

// The wrap rule breaks the line from inside the change notice of a key;
// the next keys must go where the rule left the caret.
TEST_F(QtEditBoxTest, TypingGoesOnWhereTheHandlerLeftTheCaret) {
    bool busy = false;
    box.SetChangeHandler([&] {
        int line = box.LineOfPosition(box.CaretPosition());
        if (busy || box.LineLength(line) != 6) return;
        busy = true;
        int blank = static_cast<int>(box.LineText(line).rfind(' '));
        box.SetSelection(box.LineStart(line) + blank, box.LineStart(line) + blank + 1);
        box.ReplaceSelection("\r\n");
        int end = box.LineStart(line + 1) + box.LineLength(line + 1);
        box.SetSelection(end, end);
        busy = false;
    });
    QTest::keyClicks(widget, "ab cdefg h");
    EXPECT_EQ(box.Text(), "ab\r\ncdefg\r\nh");
    EXPECT_EQ(box.CaretPosition(), box.TextLength());
}

TEST_F(QtEditBoxTest, TypingStopsAtTheLimitButTheProgramMayGoPast) {
    constexpr int kLimit = EditBox::kTypingLimit;
    box.ReplaceSelection(Filler(kLimit - 1));
    QTest::keyClicks(widget, "bc");
    EXPECT_EQ(box.TextLength(), kLimit);
    EXPECT_EQ(box.TextBetween(kLimit - 2, kLimit), "ab");

    changes = 0;
    QTest::keyClick(widget, Qt::Key_Return);
    Paste(widget, "xyz");
    EXPECT_EQ(box.TextLength(), kLimit);
    EXPECT_EQ(changes, 0);

    // In place of a selection as long, typing and pasting still work.
    box.SetSelection(0, 3);
    Paste(widget, "xyz");
    box.SetSelection(3, 4);
    QTest::keyClicks(widget, "Q");
    EXPECT_EQ(box.TextBetween(0, 5), "xyzQa");
    EXPECT_EQ(box.TextLength(), kLimit);

    // The program's own text is not held to the limit; afterwards the user
    // may shorten it but not lengthen it.
    box.Append(std::string(100, 'z'));
    EXPECT_EQ(box.TextLength(), kLimit + 100);
    QTest::keyClicks(widget, "q");
    EXPECT_EQ(box.TextLength(), kLimit + 100);
    QTest::keyClick(widget, Qt::Key_Backspace);
    EXPECT_EQ(box.TextLength(), kLimit + 99);
}

TEST_F(QtEditBoxTest, PastedTextIsKeptToTheCodePage) {
    // € and emoji have no byte; the note glyph would read back as a CR.
    Paste(widget, QString::fromUtf8("a€b\tc\r\nd♪😀\ne"));
    EXPECT_EQ(box.Text(), "a?b\x09" "c\r\nd??\r\ne");
    EXPECT_EQ(changes, 1);
}

TEST_F(QtEditBoxTest, ShowsEachByteAsItsGlyphAndEachBreakAsAParagraph) {
    box.ReplaceSelection("\xC9\xCD\xBB\r\n\x01\x0E\xFF");
    EXPECT_EQ(widget->document()->blockCount(), 2);
    EXPECT_EQ(widget->document()->toRawText(), QString::fromUtf8("╔═╗\u2029☺♫\u00A0"));
}

// Everything the port reads of a box, in one text to compare.
std::string Reads(const EditBox& box) {
    std::string reads = "lines " + std::to_string(box.LineCount()) + "\n";
    for (int line = -1; line <= box.LineCount(); ++line)
        reads += std::to_string(line) + ": " + std::to_string(box.LineStart(line)) + " " +
                 std::to_string(box.LineLength(line)) + " [" + box.LineText(line) + "] [" + box.LineTextUtf8(line) +
                 "]\n";
    for (int pos = -1; pos <= box.TextLength() + 1; ++pos) reads += std::to_string(box.LineOfPosition(pos)) + " ";
    int start = 0, end = 0;
    box.GetSelection(&start, &end);
    reads += "\nlength " + std::to_string(box.TextLength()) + " selection " + std::to_string(start) + "-" +
             std::to_string(end) + " caret " + std::to_string(box.CaretPosition()) + " modified " +
             std::to_string(box.IsModified()) + "\n[" + box.Text() + "]\n[" + box.TextUtf8() + "]";
    return reads;
}

struct HeldCase {
    const char* name;
    std::string text;
    bool utf8;
};

std::vector<HeldCase> HeldCases() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    std::string many;
    for (int i = 0; i < 3000; ++i) many += "> line " + std::to_string(i) + (i % 7 ? "\r\n" : "\r\r\n\n");
    return {
        {"every byte", bytes + "\r\n" + bytes, false},
        {"lone CR and LF", "x\r\r\n\ny\r\n\n\r\r", false},
        {"a break at the end", "one\r\ntwo\r\n", false},
        {"breaks only", "\r\n\r\n", false},
        {"many lines", many, false},
        {"UTF-8", "Gr\xC3\xBC\xC3\x9F\x65\r\n\xE6\x97\xA5\xE6\x9C\xAC\r\n", true},
        {"UTF-8 beyond U+FFFF", "a\xF0\x9F\x98\x80\x62\r\n\xE2\x80\xA8|", true},
        {"not UTF-8", "\xC3(\xFF\x80\x01\x0E\r\n\x00\xE2\x82", true},
        {"UTF-8 with a paragraph separator", "a\xE2\x80\xA9\x62\r\nc", true},
        {"UTF-8 with byte-order marks", "\xEF\xBB\xBFtext\r\n\xEF\xBB\xBF", true},
        {"UTF-8 with a frame mark", "\xEF\xB7\x90x\xEF\xB7\x91", true},
        {"UTF-8 lines", many, true},
    };
}

void Put(EditBox& box, const HeldCase& c, bool append) {
    if (c.utf8)
        append ? box.AppendUtf8(c.text) : box.ReplaceSelectionUtf8(c.text);
    else
        append ? box.Append(c.text) : box.ReplaceSelection(c.text);
}

// A text put into the box while it is hidden reads as the widget gives it
// when the widget takes the text at once (on screen); and the widget, once
// it has the text, holds what it holds then.
TEST(QtEditBoxHidden, ReadsATextAsTheWidgetOnScreenGivesIt) {
    for (const HeldCase& c : HeldCases()) {
        for (bool append : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (append ? ", appended" : ", replacing the selection"));
            QtEditBox onScreen;
            onScreen.widget()->show();
            Put(onScreen, c, append);
            QWidget window;
            QtEditBox hidden(&window);
            window.show();
            hidden.SetVisible(false);
            int changes = 0;
            hidden.SetChangeHandler([&] { ++changes; });
            Put(hidden, c, append);
            EXPECT_EQ(changes, 1);
            const std::string expected = Reads(onScreen);
            EXPECT_EQ(Reads(hidden), expected);
            EXPECT_EQ(hidden.widget()->document()->toRawText(), onScreen.widget()->document()->toRawText());
            EXPECT_EQ(Reads(hidden), expected);
            hidden.SetVisible(true);
            EXPECT_EQ(Reads(hidden), expected);
            EXPECT_EQ(changes, 1);
        }
    }
}

// The widget takes a text that waited as it would have taken it at once:
// shown, it holds the text with the caret at its end, in view, and its bar
// and view stand as they would.
TEST(QtEditBoxHidden, AWaitingTextComesOnScreenAsOneTakenAtOnce) {
    std::string lines;
    for (int i = 0; i < 2000; ++i) lines += "A line of the message, number " + std::to_string(i) + "\r\n";
    for (const std::string& text : {lines, std::string("three\r\nshort\r\nlines"), std::string("one line")}) {
        SCOPED_TRACE(text.substr(0, 20));
        QWidget window;
        window.resize(640, 480);
        QtEditBox waited(&window), atOnce(&window);
        for (QtEditBox* box : {&waited, &atOnce}) box->frame()->setGeometry(0, 0, 600, 400);
        window.show();
        for (QtEditBox* box : {&waited, &atOnce}) {
            // On screen once with another text, as after an earlier message.
            box->Append("Hello.");
            box->SetVisible(false);
            box->Clear();
        }
        waited.Append(text);
        // The first character alone waits; the rest goes into the widget with it.
        atOnce.Append(text.substr(0, 1));
        atOnce.Append(text.substr(1));
        EXPECT_EQ(qobject_cast<QPlainTextEdit*>(waited.frame())->document()->characterCount(), 1);

        std::vector<std::string> shown;
        for (QtEditBox* box : {&atOnce, &waited}) {
            box->SetVisible(true);
            QApplication::processEvents();
            QPlainTextEdit* widget = box->widget();
            // Each line's glyphs, a paragraph break for each CR LF.
            QString expected;
            for (size_t at = 0, brk; at <= text.size(); at = brk + 2) {
                brk = std::min(text.find("\r\n", at), text.size());
                if (at > 0) expected += QChar::ParagraphSeparator;
                expected += ToQString(std::string_view(text).substr(at, brk - at));
            }
            EXPECT_TRUE(widget->document()->toRawText() == expected);
            EXPECT_EQ(widget->textCursor().position(), box->TextLength());
            EXPECT_TRUE(widget->viewport()->rect().contains(widget->cursorRect()));
            const QScrollBar* bar = widget->verticalScrollBar();
            shown.push_back(std::to_string(bar->isVisible()) + " " + std::to_string(bar->value()) + "/" +
                            std::to_string(bar->maximum()) + " policy " +
                            std::to_string(widget->verticalScrollBarPolicy()) + " view " +
                            std::to_string(widget->viewport()->width()) + " caret at " +
                            std::to_string(widget->cursorRect().y()));
            box->SetVisible(false);
        }
        EXPECT_EQ(shown[1], shown[0]);
    }
}

// The user's typing changes the text the box answers with, and a text that
// waited stays the box's own: a change, a clear, another text.
TEST(QtEditBoxHidden, ChangesAfterAWaitingTextReadFromTheWidget) {
    QWidget window;
    QtEditBox box(&window);
    window.show();
    box.SetVisible(false);
    box.Append("first\r\nsecond");
    ASSERT_NE(box.UnchangedText(), nullptr);
    EXPECT_EQ(*box.UnchangedText(), "first\r\nsecond");
    box.SetVisible(true);
    box.SetSelection(0, 0);
    EXPECT_NE(box.UnchangedText(), nullptr);  // a selection is no change
    QTest::keyClicks(box.widget(), "X");
    EXPECT_EQ(box.UnchangedText(), nullptr);
    EXPECT_EQ(box.Text(), "Xfirst\r\nsecond");
    EXPECT_EQ(box.LineLength(0), 6);

    box.SetVisible(false);
    box.Clear();
    EXPECT_EQ(box.Text(), "");
    box.AppendUtf8("\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(box.UnchangedText(), nullptr);  // the port reads a UTF-8 text as CP437, not as put in
    ASSERT_NE(box.UnchangedTextUtf8(), nullptr);
    EXPECT_EQ(*box.UnchangedTextUtf8(), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(box.Text(), "\x82t\x82");
    box.Append("!");
    EXPECT_EQ(box.UnchangedTextUtf8(), nullptr);
    EXPECT_EQ(box.TextUtf8(), "\xC3\xA9t\xC3\xA9!");
    EXPECT_EQ(box.TextLength(), 4);

    // The glyph of byte 1 reads as the byte, a byte that is no UTF-8 as a
    // glyph: not as they went in.
    for (const char* text : {"\xE2\x98\xBA", "a\xFF"}) {
        box.Clear();
        box.AppendUtf8(text);
        EXPECT_EQ(box.UnchangedTextUtf8(), nullptr) << text;
        EXPECT_NE(box.TextUtf8(), text);
    }
}

TEST(QtEditBoxWindow, HiddenOnlyWhenHiddenOnPurpose) {
    QWidget window;
    QtEditBox box(&window);
    EXPECT_EQ(box.widget()->parentWidget(), &window);
    // Not yet on screen, but it will come with its window.
    EXPECT_TRUE(box.IsVisible());
    window.show();
    EXPECT_TRUE(box.widget()->isVisible());

    box.SetVisible(false);
    EXPECT_FALSE(box.IsVisible());
    EXPECT_FALSE(box.widget()->isVisible());
    window.hide();
    box.SetVisible(true);
    EXPECT_TRUE(box.IsVisible());
    window.show();
    EXPECT_TRUE(box.widget()->isVisible());
}

}  // namespace
}  // namespace lp
