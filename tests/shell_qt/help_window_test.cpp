// The Help menu and the help box in the real main window, offscreen: the
// tips from F1 and the menu, the about box, the manual, and a dialog's own
// Help button.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "tables/command_ids.h"
#include "shell/main_window.h"
#include "support/modal_driver.h"
#include "support/recording_url_opener.h"
#include "support/temp_dir.h"
#include "support/window_test.h"

namespace lp {
namespace {

using test::Child;
using test::ClickBoxButton;
using test::ClickChild;
using test::OnNextModal;

class HelpWindowTest : public test::WindowTest {
protected:
    HelpWindowTest() { dir.Write("lp.phn", "Marnie Quill (voice)\r\n"); }

    // Answers the next LPHELP with OK (after its slide), keeping its lines.
    void ReadHelpBox(std::vector<QString>& lines) {
        OnNextModal([&lines](QWidget* dialog) {
            EXPECT_EQ(dialog->objectName(), "LPHELP");
            for (int control = 150; control <= 154; ++control)
                if (auto* label = Child<QLabel>(dialog, QString::number(control))) lines.push_back(label->text());
            ClickChild(dialog, "1");
        });
    }
};

const std::vector<QString> kTips = {
    "Windows help is not yet available, but will be soon.",
    "Quick new user tip: To quote and reply to a message you see,",
    "click the blue header to go to edit mode. Drag text to be",
    "quoted with mouse. Click on Reply button. Add your new text.",
    "To send message to outbox, click on Send.",
};

TEST_F(HelpWindowTest, IndexFromF1AndItsMenuItemShowsTheTips) {
    auto window = Start();
    std::vector<QString> fromKey, fromMenu;
    ReadHelpBox(fromKey);
    QApplication::setActiveWindow(window.get());
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_EQ(fromKey, kTips);

    ASSERT_TRUE(window->action(command::kHelpIndex)->isEnabled());
    EXPECT_EQ(window->action(command::kHelpIndex)->text(), "&Index");
    ReadHelpBox(fromMenu);
    window->action(command::kHelpIndex)->trigger();
    EXPECT_EQ(fromMenu, kTips);
}

TEST_F(HelpWindowTest, AboutShowsTheProgramAndItsPicture) {
    auto window = Start();
    ASSERT_TRUE(window->action(command::kAbout)->isEnabled());
    QStringList texts;
    bool picture = false;
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "ABOUT");
        EXPECT_EQ(dialog->windowTitle(), "About...");
        for (auto* label : dialog->findChildren<QLabel*>()) texts << label->text();
        if (auto* shown = Child<QLabel>(dialog, "552")) {
            picture = !shown->pixmap().isNull();
            EXPECT_LT(shown->x(), dialog->width() / 4) << "the picture stands at the left";
        }
        ClickChild(dialog, "1");
    });
    window->action(command::kAbout)->trigger();
    EXPECT_TRUE(texts.contains("Larkpost v1.15")) << texts.join("|").toStdString();
    EXPECT_GT(texts.size(), 3);  // credits below the name
    EXPECT_TRUE(picture);
}

TEST_F(HelpWindowTest, WriteHelpOpensTheManualAndSaysWhenItCannot) {
    auto window = Start();
    ASSERT_TRUE(window->action(command::kWriteHelp)->isEnabled());
    {
        test::RecordingUrlOpener browser;
        window->action(command::kWriteHelp)->trigger();
        ASSERT_EQ(browser.urls.size(), 1u);
        EXPECT_EQ(browser.urls[0].fileName(), "index.html");
        EXPECT_TRUE(QFileInfo(browser.urls[0].toLocalFile()).isFile());
    }
    test::RecordingUrlOpener broken(false);
    QString text;
    OnNextModal([&](QWidget* box) {
        text = static_cast<QMessageBox*>(box)->text();
        EXPECT_EQ(box->windowTitle(), "Larkpost");
        EXPECT_EQ(static_cast<QMessageBox*>(box)->icon(), QMessageBox::Critical);
        ClickBoxButton(box, QMessageBox::Ok);
    });
    window->action(command::kWriteHelp)->trigger();
    EXPECT_EQ(text, "\nWrite failed");
    EXPECT_EQ(broken.urls.size(), 1u);
}

// A dialog's Help shows its own lines in LPHELP, whose Help opens the manual.
TEST_F(HelpWindowTest, PhoneListHelpShowsItsLinesInTheHelpBox) {
    auto window = Start();
    test::RecordingUrlOpener browser;
    std::vector<QString> lines;
    OnNextModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "PHONE");
        ClickChild(dialog, "205");
        ClickChild(dialog, "1");
    });
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "LPHELP");
        for (int control = 150; control <= 154; ++control)
            if (auto* label = Child<QLabel>(dialog, QString::number(control))) lines.push_back(label->text());
        ClickChild(dialog, "205");
        ClickChild(dialog, "1");
    });
    window->action(command::kPhoneList)->trigger();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Use this dialog to jot down one-line messages such a phone numbers.");
    EXPECT_EQ(lines[4], "Later versions will have the dialer feature working. :|");
    ASSERT_EQ(browser.urls.size(), 1u);
    EXPECT_EQ(browser.urls[0].fileName(), "index.html");
}

TEST_F(HelpWindowTest, TwitsHelpShowsItsLinesInTheHelpBox) {
    auto window = Start();
    std::vector<QString> lines;
    OnNextModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "TWITS");
        ClickChild(dialog, "205");
        ClickChild(dialog, "1");
    });
    ReadHelpBox(lines);
    window->action(command::kTwits)->trigger();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Use this dialog sparingly to exclude the viewing of messages");
    EXPECT_EQ(lines[4], "Try to make friends with people instead of using this foul device.");
}

}  // namespace
}  // namespace lp
