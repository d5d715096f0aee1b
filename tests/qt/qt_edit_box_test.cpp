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

#include <string>

#include "support/edit_box_conformance.h"

namespace lp {

namespace test {
INSTANTIATE_TYPED_TEST_SUITE_P(QtEditBox, EditBoxConformance, ::testing::Types<QtEditBox>);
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
