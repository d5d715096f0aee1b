// The packet's text files in the real window: the welcome screen after the
// packet opens, news from its menu item, a bulletin chosen in BULLETINS.
#include <QAction>
#include <QListView>
#include <QMessageBox>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "qt/qt_edit_box.h"
#include "shell/main_window.h"
#include "view/body_view_widget.h"
#include "support/modal_driver.h"
#include "support/qwk_writer.h"
#include "support/temp_dir.h"
#include "support/window_test.h"

namespace lp {
namespace {

using test::Child;
using test::ClickBoxButton;
using test::ClickChild;
using test::OnNextModal;

class TextFilesWindowTest : public test::WindowTest {
protected:
    TextFilesWindowTest() {
        test::TestMessage message;
        message.lines = {"The message itself."};
        PacketInWork({message});
    }
    static std::string Line(MainWindow& w, int line) { return w.messageEdit().LineText(line); }
};

TEST_F(TextFilesWindowTest, NewsFromItsMenuItemAndNextGoesOnWithTheMessages) {
    dir.Write("WORK/NEWS.TXT", "Fresh news\r\n");
    auto w = Start();
    ASSERT_EQ(Line(*w, 0), "The message itself.");
    ASSERT_TRUE(w->action(257)->isEnabled());
    w->action(257)->trigger();
    EXPECT_EQ(Line(*w, 0), "Fresh news");
    QString said;
    OnNextModal([&](QWidget* box) {
        said = static_cast<QMessageBox*>(box)->text();
        ClickBoxButton(box, QMessageBox::Ok);
    });
    w->action(254)->trigger();
    EXPECT_EQ(said, "\nNo newfiles file found!");
    EXPECT_EQ(Line(*w, 0), "Fresh news");
    w->close();
}

TEST_F(TextFilesWindowTest, TheWelcomeScreenShowsAfterThePacketOpens) {
    dir.Write("WORK/WELCOME", "Welcome aboard\r\n");
    auto w = Start();
    // The first message follows the welcome screen at start-up.
    EXPECT_EQ(Line(*w, 0), "The message itself.");
    w->action(252)->trigger();
    EXPECT_EQ(Line(*w, 0), "Welcome aboard");
    w->close();
}

TEST_F(TextFilesWindowTest, BulletinsFromItsMenuItemShowsTheChosenOne) {
    dir.Write("WORK/BLT-0.1", "First bulletin\r\n");
    dir.Write("WORK/BLT-0.2", "Second bulletin\r\n");
    auto w = Start();
    ASSERT_TRUE(w->action(253)->isEnabled());
    QStringList rows;
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "BULLETINS");
        EXPECT_EQ(dialog->windowTitle(), "View Bulletin");
        auto* list = Child<QListView>(dialog, "100");
        for (int i = 0; i < list->model()->rowCount(); ++i) rows << list->model()->index(i, 0).data().toString();
        list->setCurrentIndex(list->model()->index(1, 0));
        ClickChild(dialog, "1");
    });
    w->action(253)->trigger();
    EXPECT_EQ(rows, (QStringList{"Main Board - 0 - Bulletin 1", "Main Board - 0 - Bulletin 2"}));
    EXPECT_EQ(Line(*w, 0), "Second bulletin");
    w->close();
}

// A long list of new files in the colour view starts at its first line,
// though the message before was scrolled down, and scrolls to its very end.
TEST_F(TextFilesWindowTest, ALongNewFilesListStartsAtItsTopAndScrollsToItsEnd) {
    test::TestMessage message;
    for (int i = 0; i < 80; ++i) message.lines.push_back("Message line " + std::to_string(i + 1));
    dir.Write("WORK/MESSAGES.DAT", test::MessageFile({message}));
    std::string list;
    for (int i = 1; i <= 4500; ++i) list += "FILE" + std::to_string(i) + ".ZIP  a file of the month, fifty bytes\r\n";
    ASSERT_GT(list.size(), 200000u);
    dir.Write("WORK/NEWFILES.TXT", list);
    auto w = Start();
    w->action(258)->trigger();  // the colour-text view
    QScrollBar& bar = w->scrollBar();
    for (int i = 0; i < 3; ++i) bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    ASSERT_NE(w->bodyView().runs().front().text, "Message line 1");

    w->action(254)->trigger();
    EXPECT_EQ(w->bodyView().runs().front().text.substr(0, 10), "FILE1.ZIP ");
    for (int i = 0; i < 500; ++i) bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    const auto& runs = w->bodyView().runs();
    bool lastShown = false;
    for (const ColoredRun& run : runs) lastShown = lastShown || run.text.starts_with("FILE4500.ZIP");
    EXPECT_TRUE(lastShown);
    w->close();
}

}  // namespace
}  // namespace lp
