// LPHELP, the one help box every Help button opens, offscreen.
#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "qt/help_box.h"
#include "qt/qt_manual.h"
#include "qt/qt_ui.h"
#include "support/modal_driver.h"
#include "support/recording_url_opener.h"

namespace lp {
namespace {

using test::Child;
using test::ClickChild;
using test::OnNextModal;

class HelpBoxTest : public ::testing::Test {
protected:
    // ManualPages below does without this fixture, since it calls OpenManualPage directly and
    // opens no box.
    void TearDown() override { test::ExpectModalsDone(); }
    QtUi ui{nullptr};
};

// Where OK stands each time it moves, and whether the box was still open then.
class MoveLog : public QObject {
public:
    // The log watches OK from outside through an event filter, so the box needs no hook for it. It
    // reads box_ at each move, so the box must outlive the log; the test declares the box first
    // for that.
    MoveLog(QWidget* ok, QWidget* box) : box_(box) { ok->installEventFilter(this); }
    std::vector<int> xs;
    bool movedWhileHidden = false;

protected:
    // Qt sends Move after the position has changed, so x() is already the new place. Returning
    // false passes the event on to the button.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Move) {
            xs.push_back(static_cast<QWidget*>(watched)->x());
            if (!box_->isVisible()) movedWhileHidden = true;
        }
        return false;
    }

private:
    QWidget* box_;
};

TEST_F(HelpBoxTest, ShowsFiveLinesAnEmptyTextAsAnEmptyLineAndItsFixedControls) {
    std::vector<QString> shown;
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "LPHELP");
        EXPECT_EQ(dialog->windowTitle(), "Larkpost Help");
        // A label that is not found adds nothing, which leaves the list short and fails the
        // comparison at the end.
        for (int control = 150; control <= 154; ++control)
            if (auto* label = Child<QLabel>(dialog, QString::number(control))) shown.push_back(label->text());
        EXPECT_EQ(Child<QPushButton>(dialog, "205")->text(), "Help");
        for (const char* id : {"103", "104", "105", "530"}) Child(dialog, id);
        // This label is looked up by its text, not by an object name, so all labels are searched.
        bool statics = false;
        for (auto* label : dialog->findChildren<QLabel*>()) statics |= label->text() == "For Windows Program Help";
        EXPECT_TRUE(statics);
        if (auto* ok = Child<QPushButton>(dialog, "1")) {
            EXPECT_EQ(ok->geometry(), QRect(428, 142, 64, 40));
        }
        test::CloseModal(dialog);
    });
    // Fewer than five texts: the rest are empty lines too.
    ui.ShowHelpLines({"First line", "", "Caf\x82"});
    // Byte 0x82 is é in code page 437, so the label must show the character. Three texts went in,
    // and the last two entries come from lines nobody supplied.
    EXPECT_EQ(shown, (std::vector<QString>{"First line", "", QString::fromUtf8("Café"), "", ""}));
}

// OK slides 35 steps of 3 pixels (102 in all) and only then closes.
TEST_F(HelpBoxTest, OkSlidesTheButtonToTheRightBeforeTheBoxCloses) {
    // Built directly and not through ShowHelpLines, so that the log can be attached to OK before
    // the box is shown.
    HelpBox box({"a", "b", "c", "d", "e"}, ui, nullptr);
    auto* ok = Child<QPushButton>(&box, "1");
    ASSERT_TRUE(ok);
    MoveLog log(ok, &box);
    bool openRightAfterClick = false;
    OnNextModal([&](QWidget* dialog) {
        ClickChild(dialog, "1");
        // Read as soon as the click returns: the slide must still be under way then. The handler
        // never closes the box, so exec() returns only once the slide has ended.
        openRightAfterClick = dialog->isVisible();
    });
    EXPECT_EQ(box.exec(), QDialog::Accepted);
    EXPECT_TRUE(openRightAfterClick);
    // Its place at step 0 (reported when the box is shown), then one move a step.
    std::vector<int> expected;
    // Gives 428, 431 and so on up to 428 + 3 * 34 = 530, the resting place checked below.
    for (int i = 0; i < 35; ++i) expected.push_back(428 + 3 * i);
    EXPECT_EQ(log.xs, expected);
    EXPECT_EQ(ok->pos(), QPoint(530, 142));
    EXPECT_FALSE(log.movedWhileHidden);
}

TEST_F(HelpBoxTest, HelpOpensTheManualsIndexPage) {
    test::RecordingUrlOpener browser;
    OnNextModal([](QWidget* dialog) {
        ClickChild(dialog, "205");
        test::CloseModal(dialog);
    });
    ui.ShowHelpLines({"", "", "", "", ""});
    // An assertion that stops the test, because the lines below index urls[0].
    ASSERT_EQ(browser.urls.size(), 1u);
    EXPECT_TRUE(browser.urls[0].isLocalFile());
    EXPECT_EQ(browser.urls[0].fileName(), "index.html");
    EXPECT_TRUE(QFileInfo(browser.urls[0].toLocalFile()).isFile());
    EXPECT_FALSE(browser.urls[0].toLocalFile().contains("/../"));
}

TEST_F(HelpBoxTest, HelpThatCannotOpenTheManualSaysSoAndTheBoxStays) {
    // With false the opener refuses the address but still records it, hence the one URL expected
    // below.
    test::RecordingUrlOpener browser(false);
    QString text;
    bool stillOpen = false;
    // Both handlers are queued before the help box opens: this one takes the help box, the next
    // one the message box that its click brings up.
    OnNextModal([&](QWidget* dialog) {
        ClickChild(dialog, "205");  // the box below answers inside this click
        stillOpen = dialog->isVisible();
        test::CloseModal(dialog);
    });
    OnNextModal([&](QWidget* box) {
        text = static_cast<QMessageBox*>(box)->text();
        EXPECT_EQ(box->windowTitle(), "Larkpost");
        EXPECT_EQ(static_cast<QMessageBox*>(box)->icon(), QMessageBox::Critical);
        test::ClickBoxButton(box, QMessageBox::Ok);
    });
    ui.ShowHelpLines({"", "", "", "", ""});
    EXPECT_EQ(browser.urls.size(), 1u);
    EXPECT_TRUE(text.startsWith("\nNo browser could be started to show the manual ")) << text.toStdString();
    EXPECT_TRUE(text.contains("index.html"));
    EXPECT_TRUE(stillOpen);
}

TEST(ManualPages, AMissingPageIsReportedAndNoBrowserIsAsked) {
    test::RecordingUrlOpener browser;
    // The page must be found missing before the opener is asked, so its list stays empty.
    Result opened = OpenManualPage("no-such-page.html");
    EXPECT_FALSE(opened.ok);
    EXPECT_NE(opened.error.find("no-such-page.html is missing"), std::string::npos) << opened.error;
    EXPECT_TRUE(browser.urls.empty());
}

}  // namespace
}  // namespace lp
