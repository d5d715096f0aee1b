// The tools' dialogs in the real main window, offscreen: opened from their
// menu items and buttons, as the user opens them.
#include <QAction>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

#include "compose/taglines.h"
#include "platform/qt/qt_edit_box.h"
#include "shell/main_window.h"
#include "support/modal_driver.h"
#include "support/temp_dir.h"
#include "tools/phone_list.h"

namespace lp {
namespace {

using test::Child;
using test::ClickBoxButton;
using test::ClickChild;
using test::OnNextModal;

class ToolsWindowTest : public ::testing::Test {
protected:
    // A tagline file, as every start after the first has one.
    ToolsWindowTest() { dir.Write("lp.tag", DefaultTaglineFile()); }
    void TearDown() override { test::ExpectModalsDone(); }

    std::unique_ptr<MainWindow> Start() {
        auto window = std::make_unique<MainWindow>(MainWindowOptions{dir.path(), true});
        window->SetupMainWindow();
        return window;
    }

    test::TempDir dir;
};

TEST_F(ToolsWindowTest, PhoneListFromItsMenuItemAndItsButton) {
    auto window = Start();
    ASSERT_TRUE(window->action(256)->isEnabled());
    OnNextModal([](QWidget* box) { ClickBoxButton(box, QMessageBox::Ok); });  // no lp.phn yet
    OnNextModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "PHONE");
        auto* field = Child<QLineEdit>(dialog, "101");
        field->clear();
        QTest::keyClicks(field, "Ada Lark 555-0111");
        ClickChild(dialog, "522");
        ClickChild(dialog, "1");
    });
    window->action(256)->trigger();
    const auto& defaults = DefaultPhoneEntries();
    EXPECT_EQ(dir.Read("lp.phn"), "Ada Lark 555-0111\r\n" + defaults[1] + "\r\n" + defaults[0] + "\r\n");

    auto* button = Child<QToolButton>(window->client(), "507");
    ASSERT_TRUE(button->isEnabled());
    int rows = 0;
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "PHONE");
        rows = Child<QListView>(dialog, "100")->model()->rowCount();
        ClickChild(dialog, "1");
    });
    button->click();
    EXPECT_EQ(rows, 3);
}

TEST_F(ToolsWindowTest, CharacterPickerFromItsMenuItemTypesThePickAtTheCaret) {
    auto window = Start();
    ASSERT_TRUE(window->action(251)->isEnabled());
    QtEditBox& edit = window->messageEdit();
    const std::string before = edit.Text();
    edit.SetSelection(edit.TextLength(), edit.TextLength());  // on the empty last line
    OnNextModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "ASCII");
        QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, {430, 46});
        ClickChild(dialog, "1");
    });
    window->action(251)->trigger();
    // Typed, it opens a line: the typing rules indent it to the left margin.
    EXPECT_EQ(edit.Text(), before + std::string(window->state().settings.leftMargin, ' ') + "A");
    EXPECT_EQ(edit.CaretPosition(), edit.TextLength());
}

}  // namespace
}  // namespace lp
