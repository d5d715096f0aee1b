// SETUP and SYSTEM in the real main window, offscreen: opened from their
// menu items and SYSTEM's key, as the user opens them, and what they set
// reaching the screen at once and lp.cfg and lp.pth at exit.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "formats/settings.h"
#include "tables/command_ids.h"
#include "shell/main_window.h"
#include "support/modal_driver.h"
#include "support/temp_dir.h"
#include "support/window_test.h"

namespace lp {
namespace {

using test::Child;
using test::ClickChild;
using test::OnNextModal;

void Type(QLineEdit* field, const QString& text) {
    field->selectAll();
    QTest::keyClicks(field, text);
}

// The text of a zero-terminated field of a file image.
std::string FieldAt(const std::string& bytes, size_t at) { return std::string(bytes.c_str() + at); }

class SetupWindowTest : public test::WindowTest {
protected:
    // The picture buttons the user can see, by control number.
    static std::vector<int> ShownButtons(MainWindow& window) {
        std::vector<int> shown;
        for (QToolButton* button : window.client()->findChildren<QToolButton*>())
            if (!button->isHidden()) shown.push_back(button->objectName().toInt());
        std::sort(shown.begin(), shown.end());
        return shown;
    }
};

TEST_F(SetupWindowTest, PathsFromTheMenuReachLpPthAtExit) {
    auto window = Start();
    ASSERT_TRUE(window->action(command::kPaths)->isEnabled());
    const std::string backups = dir.MakeDir("old packets");
    int ticks = -1;
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "SETUP");
        EXPECT_EQ(Child<QLineEdit>(dialog, "603")->text().toStdString(), dir.File("WORK"));
        // No tick reaches the window while the dialog is open.
        ticks = window->tickCount();
        for (int i = 0; i < 5; ++i) window->Tick();
        ticks = window->tickCount() - ticks;
        Type(Child<QLineEdit>(dialog, "604"), QString::fromStdString(backups));
        Type(Child<QLineEdit>(dialog, "608"), "syncterm -iC");
        ClickChild(dialog, "1");
    });
    window->action(command::kPaths)->trigger();
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(window->state().paths().backupsDir, backups);
    window->close();
    const std::string pth = dir.Read("lp.pth");
    ASSERT_EQ(pth.size(), static_cast<size_t>(kPathSetSize));
    EXPECT_EQ(FieldAt(pth, 3 * kPathFieldWidth), backups);
    EXPECT_EQ(FieldAt(pth, 7 * kPathFieldWidth), "syncterm -iC");
    EXPECT_EQ(FieldAt(pth, 2 * kPathFieldWidth), dir.File("WORK"));
}

TEST_F(SetupWindowTest, SystemFromTheMenuHidesTheBarSetsTheClockAndReachesLpCfg) {
    auto window = Start();
    ASSERT_TRUE(window->action(command::kSystem)->isEnabled());
    ASSERT_GT(ShownButtons(*window).size(), 2u);
    int ticks = -1;
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "SYSTEM");
        ticks = window->tickCount();
        for (int i = 0; i < 5; ++i) window->Tick();
        ticks = window->tickCount() - ticks;
        Child<QAbstractButton>(dialog, "203")->click();
        Child<QAbstractButton>(dialog, "441")->click();
        Child<QAbstractButton>(dialog, "198")->click();
        Type(Child<QLineEdit>(dialog, "211"), "1234");
        Type(Child<QLineEdit>(dialog, "207"), "13");
        ClickChild(dialog, "1");
    });
    window->action(command::kSystem)->trigger();
    EXPECT_EQ(ticks, 0);
    // Only Next and Previous are left, as soon as OK is pressed.
    EXPECT_EQ(ShownButtons(*window), (std::vector<int>{control::kNextButton, control::kPreviousButton}));
    // The clock shows at the next title tick.
    do window->Tick();
    while (window->tickCount() % 15 != 0);
    EXPECT_TRUE(window->windowTitle().startsWith("The date is ")) << window->windowTitle().toStdString();

    window->close();
    const std::string cfg = dir.Read("lp.cfg");
    ASSERT_EQ(cfg.size(), static_cast<size_t>(kSettingsSize));
    EXPECT_EQ(static_cast<uint8_t>(cfg[348]), 77);   // rightMargin
    EXPECT_EQ(static_cast<uint8_t>(cfg[349]), 254);  // taglineSeparator: 13 is a line end
    EXPECT_EQ(static_cast<uint8_t>(cfg[352]), 2);    // buttonBar
    EXPECT_EQ(static_cast<uint8_t>(cfg[365]), 0);    // askEraseWorkAtExit
}

// F8 is the user's other road; Right brings every button back.
TEST_F(SetupWindowTest, SystemFromF8BringsTheBarBack) {
    dir.Write("lp.cfg", [this] {
        Settings settings;
        settings.buttonBar = 2;
        SetPathDefaults(settings.paths, dir.path());
        return EncodeSettings(settings);
    }());
    auto window = Start();
    ASSERT_EQ(ShownButtons(*window).size(), 2u);
    QString shown;
    OnNextModal([&](QWidget* dialog) {
        shown = dialog->objectName();
        EXPECT_TRUE(Child<QAbstractButton>(dialog, "203")->isChecked());
        Child<QAbstractButton>(dialog, "202")->click();
        ClickChild(dialog, "1");
    });
    QApplication::setActiveWindow(window.get());
    QTest::keyClick(window.get(), Qt::Key_F8);
    EXPECT_EQ(shown, "SYSTEM");
    EXPECT_GT(ShownButtons(*window).size(), 2u);
    EXPECT_EQ(window->state().settings.buttonBar, 1);
    window->close();
}

}  // namespace
}  // namespace lp
