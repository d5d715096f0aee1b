#include "compose/typing_rules.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

#include "compose/typing_rules_suite.h"
#include "formats/settings.h"
#include "qt/qt_edit_box.h"

namespace lp::test {

INSTANTIATE_TYPED_TEST_SUITE_P(TypingInQtEditBox, TypingRulesTest, ::testing::Types<QtEditBox>);

namespace {

// Real keys into the widget, the rules wired as the main window wires them.
class TypingKeysTest : public ::testing::Test {
protected:
    TypingKeysTest() {
        box.SetChangeHandler([this] { rules.Apply(box, settings, false); });
        widget->resize(640, 200);
        widget->show();
    }

    Lines TextLines() const {
        Lines lines;
        for (int i = 0; i < box.LineCount(); ++i) lines.push_back(box.LineText(i));
        return lines;
    }

    Caret CaretAt() const {
        QTextCursor cursor = widget->textCursor();
        return {cursor.blockNumber(), cursor.positionInBlock()};
    }

    QtEditBox box;
    QPlainTextEdit* widget = box.widget();
    TypingRules rules;
    Settings settings;
};

TEST_F(TypingKeysTest, TypedWordsWrapAtTheMarginAndANewLineIsIndented) {
    QTest::keyClicks(widget, "Typing goes on and on, word after word, until the line grows past the right margin.");
    QTest::keyClick(widget, Qt::Key_Return);
    QTest::keyClicks(widget, "x");
    EXPECT_EQ(TextLines(), (Lines{kIndent + "Typing goes on and on, word after word, until the line grows",
                                  kIndent + "past the right margin.", kIndent + "x"}));
    EXPECT_EQ(CaretAt(), Caret(2, 9));
}

TEST_F(TypingKeysTest, ABlankPastTheMarginStartsALineWhoseIndentationComesBack) {
    QTest::keyClicks(widget, QString::fromStdString(Repeat("aaaa ", 12) + "bc d"));
    EXPECT_EQ(TextLines(), (Lines{kIndent + Repeat("aaaa ", 12) + "bc", kIndent + "d"}));

    QTest::keyClick(widget, Qt::Key_Home);
    for (int i = 0; i < 8; ++i) QTest::keyClick(widget, Qt::Key_Delete);
    EXPECT_EQ(TextLines(), (Lines{kIndent + Repeat("aaaa ", 12) + "bc", kIndent + "d"}));
    EXPECT_EQ(CaretAt(), Caret(1, 9));
}

TEST_F(TypingKeysTest, ALongWordStaysOnItsLineAndTypingGoesOnBelow) {
    const std::string word(63, 'w');
    QTest::keyClicks(widget, QString::fromStdString(word));
    EXPECT_EQ(TextLines(), (Lines{kIndent + word, ""}));
    QTest::keyClicks(widget, "next");
    EXPECT_EQ(TextLines(), (Lines{kIndent + word, kIndent + "next"}));
}

// A quoted line of Cyrillic words, put in by the program: typing past the
// margin breaks it by position at the blank, and every character stays.
TEST_F(TypingKeysTest, AWrapOfALineHoldingCyrillicKeepsItsCharacters) {
    const std::string word = "\xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE";  // слово
    const std::string line =
        "\xD0\x98\xD0\x9F> " + Repeat(word + " ", 10) + "\xD0\xBC\xD0\xB8\xD1\x80!";  // ИП> ... мир!
    box.AppendUtf8(line);
    ASSERT_EQ(box.LineLength(0), 68);
    QTest::keyClicks(widget, " ab");
    EXPECT_EQ(box.TextUtf8(), line + "\r\n" + kIndent + "ab");
    EXPECT_EQ(CaretAt(), Caret(1, 10));
}

}  // namespace

}  // namespace lp::test
