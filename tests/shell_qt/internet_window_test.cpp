// The internet address line through the real window: menu 407 opens the
// dialog, OK puts the line on top of the message being written, and the
// message sent with it carries the whole line into the outbox file.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "formats/qwk_header.h"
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

class InternetWindowTest : public test::WindowTest {
protected:
    // A packet kept unpacked in WORK, so there is a BBS to send to.
    InternetWindowTest() { PacketInWork({{}}); }
};

TEST_F(InternetWindowTest, TheLineGoesOnTopAndOutWholeWithTheMessage) {
    auto w = Start();
    OnNextModal([](QWidget* box) { ClickBoxButton(box, QMessageBox::Yes); });  // Clear edit box?
    ASSERT_TRUE(w->RunCommand(415));
    QTest::keyClicks(w->messageEdit().widget(), "Please forward.");
    const std::string typed = w->messageEdit().Text();
    const std::string addressee = w->state().settings.header.to;

    QAction* internet = w->action(407);
    ASSERT_TRUE(internet && internet->isEnabled());
    // Whatever was typed and unchecked last time is gone at the next opening.
    OnNextModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "INTERNET");
        QTest::keyClicks(Child<QLineEdit>(dialog, "101"), "never@example.org");
        Child<QCheckBox>(dialog, "111")->click();
        ClickChild(dialog, "2");
    });
    internet->trigger();
    ASSERT_EQ(w->messageEdit().Text(), typed);

    const std::string address = std::string(60, 'j') + "@example.org";  // 72 characters
    OnNextModal([&](QWidget* dialog) {
        auto* field = Child<QLineEdit>(dialog, "101");
        EXPECT_EQ(field->text(), "");
        EXPECT_TRUE(Child<QCheckBox>(dialog, "111")->isChecked());
        QTest::keyClicks(field, QString::fromStdString(address + "xyz"));
        ClickChild(dialog, "1");
    });
    internet->trigger();

    const std::string line = "@TO: " + address;
    EXPECT_EQ(w->messageEdit().Text(), line + "\r\n\r\n" + typed);
    int start = -1, end = -1;
    w->messageEdit().GetSelection(&start, &end);
    EXPECT_EQ(end, static_cast<int>(line.size()) + 2);
    EXPECT_EQ(w->state().settings.header.to, addressee);

    OnNextModal([](QWidget* dialog) { ClickChild(dialog, "1"); });  // Send Message
    ASSERT_TRUE(w->RunCommand(413));

    const std::string file = dir.Read("OUTBOX/LARKBBS.MSG");
    ASSERT_GT(file.size(), 3u * kBlockSize);
    const std::string body = file.substr(2 * kBlockSize);
    EXPECT_EQ(body.substr(0, line.size() + 2), line + "\xE3\xE3") << body;
    EXPECT_EQ(body.find("Please forward.\xE3"), line.size() + 2 + typed.find("Please")) << body;
}

}  // namespace
}  // namespace lp
