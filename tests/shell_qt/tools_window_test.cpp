// The tools' dialogs in the real main window, offscreen: opened from their
// menu items and buttons, as the user opens them.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

#include "qt/qt_edit_box.h"
#include "shell/main_window.h"
#include "support/modal_driver.h"
#include "support/temp_dir.h"
#include "support/window_test.h"
#include "tools/phone_list.h"
#include "tools/default_waves.h"

namespace lp {
namespace {

using test::Child;
using test::ClickBoxButton;
using test::ClickChild;
using test::OnNextModal;

using ToolsWindowTest = test::WindowTest;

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

// The first start writes the sound table and the default wave files; SOUNDS
// from its menu item edits one event and OK writes the table.
TEST_F(ToolsWindowTest, SoundsFromItsMenuItemStoresTheEditedEventInLpSnd) {
    auto window = Start();
    const std::string defaults = dir.Read("lp.snd");
    ASSERT_EQ(defaults.substr(0, dir.File("bigcukoo.wav").size() + 5), dir.File("bigcukoo.wav") + "\r\nY\r\n");
    for (const std::string& name : DefaultWaveNames()) EXPECT_FALSE(dir.Read(name).empty()) << name;

    ASSERT_TRUE(window->action(703)->isEnabled());
    OnNextModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "SOUNDS");
        EXPECT_EQ(dialog->windowTitle(), "Setup Sounds");
        auto* events = Child<QComboBox>(dialog, "102");
        EXPECT_EQ(events->count(), 31);
        EXPECT_EQ(events->itemText(17), "Foward");
        // "+ Send Button" is event 7: off, and another file.
        events->setCurrentIndex(7);
        emit events->activated(7);
        auto* path = Child<QLineEdit>(dialog, "101");
        path->selectAll();
        QTest::keyClicks(path, "mine.wav");
        Child<QCheckBox>(dialog, "108")->setChecked(false);
        ClickChild(dialog, "1");
    });
    window->action(703)->trigger();

    std::string expected = defaults;
    const std::string old = dir.File("whizz.wav") + "\r\nY\r\n";
    expected.replace(expected.find(old), old.size(), "mine.wav\r\nN\r\n");
    EXPECT_EQ(dir.Read("lp.snd"), expected);
}

}  // namespace
}  // namespace lp
