// Find in Messages through the real window: Ctrl+F or the menu item opens
// FIND; OK finds the text, shows the first message that holds it scrolled
// to it and marks it (inverted in the colour view, selected in the edit box).
#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>
#include <QTextBlock>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "qt/qt_edit_box.h"
#include "shell/main_window.h"
#include "state/app_state.h"
#include "support/modal_driver.h"
#include "support/qwk_writer.h"
#include "support/window_test.h"
#include "tables/command_ids.h"
#include "view/body_view_widget.h"
#include "view/message_list.h"
#include "view/message_list_window.h"

namespace lp {
namespace {

using test::Child;
using test::ClickChild;
using test::OnNextModal;

class FindInMessagesWindowTest : public test::WindowTest {
protected:
    std::unique_ptr<MainWindow> Start() {
        test::TestMessage first, second, third;
        first.subj = "Nothing";
        first.lines = {"Nothing to see."};
        second.subj = "The call";
        second.lines.assign(60, "All is well.");
        second.lines[45] = "The new modem rang out.";
        third.subj = "Modem for sale";
        third.lines = {"Cheap."};
        PacketInWork({first, second, third});
        return WindowTest::Start();
    }

    // FIND with text typed, OK clicked; whatever box follows goes to then.
    static void Find(MainWindow& w, const std::string& text, bool matchCase = false,
                     std::function<void(QWidget*)> then = {}) {
        OnNextModal([=](QWidget* dialog) {
            EXPECT_EQ(dialog->objectName(), "FIND");
            EXPECT_EQ(dialog->windowTitle(), "Find in Messages");
            Child<QLineEdit>(dialog, "101")->setText(QString::fromUtf8(text.c_str()));
            Child<QCheckBox>(dialog, "102")->setChecked(matchCase);
            if (then) OnNextModal(then);
            ClickChild(dialog, "1");
        });
        w.action(command::kFindInMessages)->trigger();
    }
};

TEST_F(FindInMessagesWindowTest, TheColourViewShowsTheFirstHitInverted) {
    auto w = Start();
    w->action(command::kColorText)->trigger();
    BodyViewWidget& body = w->bodyView();
    ASSERT_TRUE(body.isVisible());
    Find(*w, "MODEM");
    // The second message, scrolled to the line, which the first row shows.
    EXPECT_EQ(w->state().MessageSelector.GetSelIndex(), 1);
    ASSERT_FALSE(body.runs().empty());
    EXPECT_EQ(body.runs().front().text, "The new modem rang out.");
    // A cell's corner shows its background, which an inverted cell swaps.
    const QImage picture = body.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal scale = picture.devicePixelRatio();
    auto corner = [&](int column) { return picture.pixel(QPointF((3 + 8 * column) * scale, 2 * scale).toPoint()); };
    auto sameCell = [&](int column) { return corner(column) == corner(0); };
    for (int column : {0, 3, 7, 13}) EXPECT_TRUE(sameCell(column)) << column;
    for (int column = 8; column < 13; ++column) EXPECT_FALSE(sameCell(column)) << column;
    w->close();
}

TEST_F(FindInMessagesWindowTest, TheEditBoxSelectsTheHitAndTheQueryIsKept) {
    auto w = Start();
    w->action(command::kEditBox)->trigger();
    Find(*w, "modem", true);
    EXPECT_EQ(w->state().MessageSelector.GetSelIndex(), 1);
    auto* box = Child<QPlainTextEdit>(w->client(), "601");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->textCursor().selectedText(), "modem");
    EXPECT_EQ(box->textCursor().block().text(), "The new modem rang out.");
    // With match case the third message's "Modem" is not found; FIND starts
    // again from the query last asked.
    EXPECT_EQ(w->state().found.size(), 1u);
    OnNextModal([](QWidget* dialog) {
        EXPECT_EQ(Child<QLineEdit>(dialog, "101")->text(), "modem");
        EXPECT_TRUE(Child<QCheckBox>(dialog, "102")->isChecked());
        ClickChild(dialog, "2");
    });
    w->action(command::kFindInMessages)->trigger();
    w->close();
}

// The results fill the Message List, flat, each with the line found, the
// first one's row selected; Enter on a row shows its message.
TEST_F(FindInMessagesWindowTest, TheMessageListShowsTheResultsAndEnterShowsOne) {
    auto w = Start();
    Find(*w, "modem");
    MessageListWindow& list = w->messageList();
    ASSERT_TRUE(list.isVisible());
    EXPECT_EQ(list.list().mode(), MessageList::Mode::kResults);
    QTreeView* view = list.view();
    QAbstractItemModel* model = view->model();
    ASSERT_EQ(model->rowCount(), 2);
    const int line = static_cast<int>(ListColumn::kLine), subject = static_cast<int>(ListColumn::kSubject);
    EXPECT_EQ(model->index(0, line).data().toString(), "The new modem rang out.");
    EXPECT_EQ(model->index(1, line).data().toString(), "Modem for sale");
    EXPECT_EQ(model->index(1, subject).data().toString(), "Modem for sale");
    EXPECT_EQ(view->currentIndex().row(), 0);

    view->setFocus();
    view->setCurrentIndex(model->index(1, 0));
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(w->state().MessageSelector.GetSelIndex(), 2);
    EXPECT_EQ(w->messageEdit().Text(), "Cheap.\r\n");
    w->close();
}

// A database's message found is opened in its database by Enter; a
// database that cannot be read is named in a row of its own.
TEST_F(FindInMessagesWindowTest, AFoundMessageOfADatabaseOpensItsDatabase) {
    test::TestMessage saved;
    saved.subj = "Kept";
    saved.lines = {"An old modem story."};
    dir.Write("SAVED.DB", test::MessageFile({saved}));
    dir.Write("lp.dbn", "saved\r\ngone\r\n");
    auto w = Start();
    OnNextModal([](QWidget* dialog) {
        Child<QLineEdit>(dialog, "101")->setText("story");
        Child<QRadioButton>(dialog, "105")->setChecked(true);
        ClickChild(dialog, "1");
    });
    w->action(command::kFindInMessages)->trigger();
    QTreeView* view = w->messageList().view();
    QAbstractItemModel* model = view->model();
    ASSERT_EQ(model->rowCount(), 2);
    const int line = static_cast<int>(ListColumn::kLine);
    EXPECT_EQ(model->index(0, line).data().toString(), "An old modem story.");
    EXPECT_EQ(model->index(1, line).data().toString().toStdString(),
              "Database gone: cannot read " + dir.File("GONE.DB"));
    // Nothing of the packet was found: the message on show stays.
    EXPECT_EQ(w->state().settings.messageSource, MessageSource::kInbox);

    view->setFocus();
    view->setCurrentIndex(model->index(0, 0));
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(w->state().settings.messageSource, MessageSource::kDatabase);
    EXPECT_EQ(w->state().settings.sourceFileName, "SAVED.DB");
    EXPECT_EQ(w->messageEdit().Text(), "An old modem story.\r\n");
    // The results stay in the list.
    EXPECT_EQ(model->rowCount(), 2);
    w->close();
}

TEST_F(FindInMessagesWindowTest, ABoxSaysWhenNothingHoldsTheText) {
    auto w = Start();
    std::string said;
    Find(*w, "larksong", false, [&](QWidget* box) {
        said = static_cast<QMessageBox*>(box)->text().toStdString();
        static_cast<QMessageBox*>(box)->accept();
    });
    EXPECT_EQ(said, "\nNo message holds the text.");
    EXPECT_TRUE(w->state().found.empty());
    w->close();
}

}  // namespace
}  // namespace lp
