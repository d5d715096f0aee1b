// DATABASE in the real main window, offscreen: opened from its menu item,
// F5 and its button; a new folder on disk, the shown message added to it,
// and the folder opened on screen.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <filesystem>

#include "databases/message_files.h"
#include "formats/text.h"
#include "qt/qt_edit_box.h"
#include "shell/main_window.h"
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

class DatabaseWindowTest : public test::WindowTest {
protected:
    std::unique_ptr<MainWindow> Start() {
        shown.from = "JOE USER";
        shown.subj = "Meeting";
        shown.lines = {"Keep this one."};
        test::TestMessage other;
        other.to = "BOB";
        other.lines = {"Not this one."};
        PacketInWork({shown, other});
        auto window = WindowTest::Start();
        window->state().settings.askGrabOff = 1;
        return window;
    }

    static std::string Body(MainWindow& w) { return TrimTrailingBlanks(w.messageEdit().LineText(0)); }
    static QComboBox* Selector(MainWindow& w) { return Child<QComboBox>(w.client(), "539"); }

    test::TestMessage shown;
};

TEST_F(DatabaseWindowTest, NewAddAndOpenFromTheMenuF5AndTheButton) {
    auto w = Start();
    ASSERT_EQ(Body(*w), "Keep this one.");
    QAction* item = w->action(601);
    ASSERT_TRUE(item && item->isEnabled());
    EXPECT_EQ(item->text(), "&Manager...");

    // The menu item: a new folder, and the shown message added to it.
    std::string afterNew, namesAfterNew;
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "DATABASE");
        OnNextModal([](QWidget* input) {
            QTest::keyClicks(Child<QLineEdit>(input, "InputEdit"), "my mail");
            ClickChild(input, "1");
        });
        ClickChild(dialog, "525");
        afterNew = dir.Read("MY_MAIL.DB");
        namesAfterNew = dir.Read("lp.dbn");
        OnNextModal([](QWidget* box) {
            EXPECT_EQ(static_cast<QMessageBox*>(box)->text().toStdString(), "Message appended to folder:\nmy mail");
            ClickBoxButton(box, QMessageBox::Ok);
        });
        ClickChild(dialog, "522");
        ClickChild(dialog, "1");
    });
    item->trigger();
    EXPECT_EQ(afterNew, "my mail" + std::string(121, ' '));
    EXPECT_EQ(namesAfterNew, "my mail" + std::string(121, ' ') + "\r\n");
    EXPECT_EQ(dir.Read("MY_MAIL.DB").size(), 128u + test::MessageBytes(shown).size());
    EXPECT_EQ(Selector(*w)->findText("my mail"), 1);  // between INBOX and OUTBOX
    EXPECT_EQ(Selector(*w)->currentText(), "INBOX");
    EXPECT_EQ(Body(*w), "Keep this one.");

    // F5: open the folder; its message is on screen once the dialog closed.
    OnNextModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "DATABASE");
        EXPECT_EQ(Child<QListView>(dialog, "735")->currentIndex().data().toString().trimmed(), "my mail");
        ClickChild(dialog, "526");
        ClickChild(dialog, "1");
    });
    QApplication::setActiveWindow(w.get());
    QTest::keyClick(w.get(), Qt::Key_F5);
    EXPECT_EQ(w->state().settings.sourceFileName, "MY_MAIL.DB");
    EXPECT_EQ(w->state().totalCount, 1);
    EXPECT_EQ(Body(*w), "Keep this one.");
    EXPECT_EQ(Selector(*w)->currentText(), "my mail");

    // The button: closed at once, nothing changes.
    OnNextModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "DATABASE");
        test::CloseModal(dialog);
    });
    Child<QToolButton>(w->client(), "512")->click();
    EXPECT_EQ(w->state().settings.sourceFileName, "MY_MAIL.DB");
    EXPECT_EQ(Body(*w), "Keep this one.");
    w->close();
}

TEST_F(DatabaseWindowTest, AnEmptyFolderLeavesNoStaleMessageOnScreen) {
    auto w = Start();
    ASSERT_EQ(Body(*w), "Keep this one.");
    std::vector<std::string> boxes;
    auto answer = [&boxes](QWidget* box) {
        boxes.push_back(static_cast<QMessageBox*>(box)->text().toStdString());
        ClickBoxButton(box, QMessageBox::Ok);
    };
    OnNextModal([&](QWidget* dialog) {
        OnNextModal([](QWidget* input) {
            QTest::keyClicks(Child<QLineEdit>(input, "InputEdit"), "Empty");
            ClickChild(input, "1");
        });
        ClickChild(dialog, "525");
        OnNextModal(answer);
        ClickChild(dialog, "526");
        ClickChild(dialog, "1");
        OnNextModal(answer);  // after the dialog closed
    });
    w->action(601)->trigger();
    EXPECT_EQ(boxes, (std::vector<std::string>{"\nThat database has no messages yet!", "\nNo messages to show!"}));
    EXPECT_EQ(w->state().settings.sourceFileName, "EMPTY.DB");
    EXPECT_EQ(Body(*w), "");
    EXPECT_EQ(Selector(*w)->currentText(), "Empty");
    w->close();
}

// The box that says the database was renamed stands over a list that
// already shows the new name where it sorts, picked.
TEST_F(DatabaseWindowTest, RenamedIsSaidOverTheListWithTheNewName) {
    dir.Write("MAIL.DB", NameBlock("Mail"));
    dir.Write("NOTES.DB", NameBlock("Notes"));
    auto w = Start();
    std::string said, pickedUnderTheBox;
    OnNextModal([&](QWidget* dialog) {
        auto* list = Child<QListView>(dialog, "735");
        ASSERT_EQ(list->model()->rowCount(), 2);
        list->setCurrentIndex(list->model()->index(1, 0));  // Notes
        OnNextModal([](QWidget* input) {
            auto* edit = Child<QLineEdit>(input, "InputEdit");
            edit->clear();
            QTest::keyClicks(edit, "Alpha");  // sorts before Mail
            ClickChild(input, "1");
        });
        OnNextModal([&](QWidget* box) {
            said = static_cast<QMessageBox*>(box)->text().toStdString();
            pickedUnderTheBox = TrimTrailingBlanks(list->currentIndex().data().toString().toStdString());
            ClickBoxButton(box, QMessageBox::Ok);
        });
        ClickChild(dialog, "527");
        ClickChild(dialog, "1");
    });
    w->action(601)->trigger();
    test::ExpectModalsDone();
    EXPECT_EQ(said, "\nDatabase renamed!");
    EXPECT_EQ(pickedUnderTheBox, "Alpha");
    EXPECT_EQ(dir.Read("ALPHA.DB"), NameBlock("Alpha"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("NOTES.DB")));
}

}  // namespace
}  // namespace lp
