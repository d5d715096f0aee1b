// Taglines through the real window: the manager from menu 704, F6 and the
// send dialog's Tagline button; the grab of a shown message's tagline; and
// button 509 stealing the selected text.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "compose/taglines.h"
#include "formats/qwk_header.h"
#include "qt/qt_cp437.h"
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

const std::vector<std::string> kSigned = {"See you there.", "---", " \xFE LP 1.15 \xFE Larks rise early."};

class TaglinesWindowTest : public test::WindowTest {
protected:
    TaglinesWindowTest() { dir.Write("lp.tag", kTagFile); }

    // Messages to ALL kept unpacked in WORK; the first is on show.
    std::unique_ptr<MainWindow> Start(const std::vector<std::vector<std::string>>& bodies) {
        std::vector<test::TestMessage> messages;
        for (const auto& lines : bodies) {
            test::TestMessage message;
            message.lines = lines;
            messages.push_back(message);
        }
        PacketInWork(messages);
        return WindowTest::Start();
    }

    static void Type(QWidget* dialog, const char* text) {
        QLineEdit* field = Child<QComboBox>(dialog, "521")->lineEdit();
        field->clear();
        QTest::keyClicks(field, text);
    }

    static constexpr const char* kTagFile = "Bob again\r\nALPHA and omega\r\n";
};

TEST_F(TaglinesWindowTest, MenuAndF6OpenTheManagerAndItsChangesLandInTheFile) {
    auto w = Start({{"Hello."}});
    QAction* item = w->action(704);
    ASSERT_TRUE(item && item->isEnabled());
    EXPECT_EQ(item->text(), "&Taglines...");
    OnNextModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "TAGLINES");
        Type(dialog, "Read offline, write at leisure.");
        ClickChild(dialog, "522");
        EXPECT_EQ(Child<QLabel>(dialog, "533")->text(), "3");
        ClickChild(dialog, "1");
    });
    item->trigger();
    EXPECT_EQ(dir.Read("lp.tag"), "ALPHA and omega\r\nBob again\r\nRead offline, write at leisure.\r\n");
    EXPECT_EQ(w->state().settings.currentTagline, "Read offline, write at leisure.");

    OnNextModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "TAGLINES");
        EXPECT_EQ(Child<QComboBox>(dialog, "521")->currentText(), "Read offline, write at leisure.");
        Type(dialog, "alpha");
        ClickChild(dialog, "523");
        test::CloseModal(dialog);
    });
    QApplication::setActiveWindow(w.get());
    QTest::keyClick(w.get(), Qt::Key_F6);
    EXPECT_EQ(dir.Read("lp.tag"), "Bob again\r\nRead offline, write at leisure.\r\n");
    w->close();
}

TEST_F(TaglinesWindowTest, TheSendDialogsTaglineButtonChoosesTheTaglineThatGoesOut) {
    auto w = Start({{"Hello."}});
    OnNextModal([](QWidget* box) { ClickBoxButton(box, QMessageBox::Yes); });  // Clear edit box?
    ASSERT_TRUE(w->RunCommand(415));
    QTest::keyClicks(w->messageEdit().widget(), "Count me in.");
    OnNextModal([](QWidget* send) {
        EXPECT_EQ(send->objectName(), "MESSAGE");
        auto* manager = Child<QPushButton>(send, "584");
        ASSERT_TRUE(manager->isEnabled());
        OnNextModal([](QWidget* dialog) {
            EXPECT_EQ(dialog->objectName(), "TAGLINES");
            Type(dialog, "Mine for this one.");
            ClickChild(dialog, "1");
        });
        manager->click();
        EXPECT_EQ(Child<QLabel>(send, "145")->text(), "Mine for this one.");
        ClickChild(send, "1");
    });
    ASSERT_TRUE(w->RunCommand(413));
    const std::string file = dir.Read("OUTBOX/LARKBBS.MSG");
    EXPECT_NE(file.find("---\xE3 \xFE LP 1.15  \xFE Mine for this one."), std::string::npos) << file;
    EXPECT_EQ(dir.Read("lp.tag"), kTagFile);                                  // OK alone changes no file
    OnNextModal([](QWidget* box) { ClickBoxButton(box, QMessageBox::No); });  // no reply packet now
    w->close();
}

// The grab waits for the user, and the slideshow does not show the next
// message, with a grab of its own, under the open dialog.
TEST_F(TaglinesWindowTest, AShownMessageOffersItsTaglineAndTheSlideShowWaits) {
    auto w = Start({{"Hello."}, kSigned, kSigned});
    OnNextModal([](QWidget* input) {
        Child<QLineEdit>(input, "InputEdit")->setText("1");  // a slide every second
        ClickChild(input, "1");
    });
    ASSERT_TRUE(w->RunCommand(260));  // slideshow on
    ASSERT_TRUE(w->state().slideShowOn);
    const int position = w->state().settings.currentPosition;
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "STEALTAG");
        EXPECT_EQ(Child<QLineEdit>(dialog, "101")->text(), "Larks rise early.");
        const int ticks = w->tickCount();
        for (int i = 0; i < 40; ++i) w->Tick();
        EXPECT_EQ(w->tickCount(), ticks);
        EXPECT_EQ(w->state().settings.currentPosition, position + 1);
        ClickChild(dialog, "1");
    });
    ASSERT_TRUE(w->RunCommand(409));  // Next
    EXPECT_EQ(w->state().settings.currentTagline, "Larks rise early.");
    EXPECT_EQ(dir.Read("lp.tag"), std::string(kTagFile) + "Larks rise early.\r\n");

    // "stop asking!" with OK: the next message with a tagline is shown
    // without a word.
    ASSERT_TRUE(w->RunCommand(260));  // slideshow off
    ASSERT_TRUE(w->RunCommand(408));  // First: no tearline, nothing offered
    QString said;
    OnNextModal([&](QWidget* dialog) {
        Child<QCheckBox>(dialog, "103")->click();
        Child<QLineEdit>(dialog, "101")->clear();
        OnNextModal([&](QWidget* box) {
            said = static_cast<QMessageBox*>(box)->text();
            ClickBoxButton(box, QMessageBox::Ok);
        });
        ClickChild(dialog, "1");
    });
    ASSERT_TRUE(w->RunCommand(409));
    EXPECT_EQ(said, "\n\nNothing to steal!");
    EXPECT_EQ(w->state().settings.askGrabOff, 1);
    ASSERT_TRUE(w->RunCommand(409));
    EXPECT_EQ(w->state().settings.currentPosition, position + 2);
    EXPECT_EQ(dir.Read("lp.tag"), std::string(kTagFile) + "Larks rise early.\r\n");
    w->close();
}

TEST_F(TaglinesWindowTest, Button509StealsTheSelectedLinesAsOne) {
    auto w = Start({{"Keep this", "and this", "not this"}});
    auto* button = Child<QToolButton>(w->client(), "509");
    ASSERT_TRUE(button->isEnabled());
    w->messageEdit().SetSelection(0, 18);  // "Keep this", its line break, "and this"
    OnNextModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "STEALTAG");
        EXPECT_EQ(Child<QLineEdit>(dialog, "101")->text(), "Keep this and this");
        ClickChild(dialog, "1");
    });
    button->click();
    EXPECT_EQ(w->state().settings.currentTagline, "Keep this and this");
    EXPECT_EQ(dir.Read("lp.tag"), std::string(kTagFile) + "Keep this and this\r\n");

    w->messageEdit().SetSelection(3, 3);
    QString said;
    OnNextModal([&](QWidget* box) {
        said = static_cast<QMessageBox*>(box)->text();
        ClickBoxButton(box, QMessageBox::Ok);
    });
    button->click();
    EXPECT_EQ(said, "\n\nNothing marked to steal!");
    w->close();
}

}  // namespace
}  // namespace lp
