// DETAILS through the view's Qt dialogs, offscreen: the lines as the user
// reads and copies them, and the ways out.
#include "view/message_details_dialog.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

#include "qt/qt_ui.h"
#include "support/fake_ports.h"
#include "support/modal_driver.h"
#include "view/message_details.h"
#include "view/qt_view_dialogs.h"

namespace lp {
namespace {

using test::Child;
using test::ClickChild;
using test::OnNextModal;

class MessageDetailsDialogTest : public ::testing::Test {
protected:
    void TearDown() override { test::ExpectModalsDone(); }

    QtUi ui{nullptr};
    test::RecordingSound sound;
    QtViewDialogs dialogs{nullptr, ui, sound};
    const std::string longLine = "Subject: " + std::string(400, 'w');
    const MessageDetails details{{"HEADERS.DAT section:", "Sender: Jürgen Weiß", longLine, "X-Bad: a\uFFFDb", "",
                                  "Top lines of the body:", "@MSGID: 1:2/3 4a5b6c7d"}};
};

TEST_F(MessageDetailsDialogTest, ShowsEveryLineWholeReadOnlyInAFixedFontUntilOk) {
    QString name, title, shown, selected;
    bool readOnly = false, fixedPitch = false;
    int wrappedRows = 0, sideways = -1;
    OnNextModal([&](QWidget* dialog) {
        name = dialog->objectName();
        title = dialog->windowTitle();
        auto* text = Child<QPlainTextEdit>(dialog, "101");
        shown = text->toPlainText();
        readOnly = text->isReadOnly();
        fixedPitch = QFontInfo(text->font()).fixedPitch();
        // The long line wraps inside the box instead of running out of it.
        wrappedRows = text->document()->findBlockByNumber(2).layout()->lineCount();
        sideways = text->horizontalScrollBar()->maximum();
        // The keyboard selects the whole text for copying.
        text->setFocus();
        QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
        selected = text->textCursor().selectedText();
        EXPECT_EQ(Child<QAbstractButton>(dialog, "1")->text(), "OK");
        ClickChild(dialog, "1");
    });
    dialogs.RunMessageDetails(details);

    EXPECT_EQ(name, "DETAILS");
    EXPECT_EQ(title, "Message Details");
    const QString expected = QString::fromUtf8("HEADERS.DAT section:\nSender: Jürgen Weiß\n") +
                             QString::fromStdString(longLine) +
                             QString::fromUtf8("\nX-Bad: a\uFFFDb\n\nTop lines of the body:\n@MSGID: 1:2/3 4a5b6c7d");
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(fixedPitch);
    EXPECT_GT(wrappedRows, 1);
    EXPECT_EQ(sideways, 0);
    // A selection joins its lines with the paragraph separator.
    EXPECT_EQ(selected, QString(expected).replace('\n', QChar::ParagraphSeparator));
}

// Enter presses OK even while the text has the focus: reading it does not
// take the key.
TEST_F(MessageDetailsDialogTest, EnterInTheTextCloses) {
    bool closed = false;
    OnNextModal([&](QWidget* dialog) {
        auto* text = Child<QPlainTextEdit>(dialog, "101");
        text->setFocus();
        QTest::keyClick(text, Qt::Key_Return);
        closed = !dialog->isVisible();
        if (!closed) test::CloseModal(dialog);
    });
    dialogs.RunMessageDetails(details);
    EXPECT_TRUE(closed);
}

}  // namespace
}  // namespace lp
