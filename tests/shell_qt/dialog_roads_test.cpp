// Every dialog of the main window comes up from each of its roads, as a user
// takes them: the menu item, the accelerator key and the picture button, on
// the demo packet in the real window.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "compose/taglines.h"
#include "qt/cp437_font.h"
#include "tables/command_ids.h"
#include "shell/main_window.h"
#include "support/demo_packet.h"
#include "support/modal_driver.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using test::ClickChild;
using test::OnNextModal;

enum class Road { kMenu, kKey, kButton };

struct RoadCase {
    const char* name;
    Road road;
    int id;                                 // the command (menu) or the control (button)
    Qt::Key key = Qt::Key_unknown;          // the accelerator
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    const char* dialog = "";                // objectName of what comes up first
    std::vector<const char*> columns = {};  // its lists of rows in columns, drawn in the CP437 font
    bool window = false;                    // a window of its own that stays open, not a modal dialog
};

void PrintTo(const RoadCase& c, std::ostream* out) { *out << c.name; }

class DialogRoads : public ::testing::TestWithParam<RoadCase> {
protected:
    void TearDown() override { test::ExpectModalsDone(); }
    test::TempDir dir;
};

// Each caption, label and button text of the dialog within its control,
// whatever the desktop's font (ctest runs these roads once more with larger
// fonts and scale factors).
void ExpectEveryTextFits(QWidget* dialog) {
    for (QWidget* widget : dialog->findChildren<QWidget*>()) {
        if (!widget->isVisible()) continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget); label && !label->wordWrap())
            text = label->textFormat() == Qt::RichText ? QString() : label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        text.remove('&');
        if (text.isEmpty()) continue;
        const QFontMetrics metrics(widget->font());
        const QStringList lines = text.split('\n');
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), widget->width())
                << dialog->objectName().toStdString() << ": \"" << line.toStdString() << "\" is cut";
        EXPECT_LE(metrics.height() * lines.size(), widget->height() + 2)
            << dialog->objectName().toStdString() << ": \"" << text.toStdString() << "\" is cut below";
    }
}

TEST_P(DialogRoads, OpenTheirDialog) {
    const RoadCase& c = GetParam();
    // The files a program directory has after its first start.
    dir.Write("lp.tag", DefaultTaglineFile());
    dir.Write("lp.phn", "Marnie Quill (voice)\r\n");
    dir.MakeDir("QWK");
    ASSERT_TRUE(test::WriteDemoPacket(dir.File("QWK")));
    OnNextModal([](QWidget* manager) { ClickChild(manager, "1"); });
    MainWindow window(MainWindowOptions{dir.path(), true});
    window.SetupMainWindow();
    window.state().settings.askGrabOff = 1;  // the demo's taglines are not offered here
    ASSERT_GT(window.state().totalCount, 0);
    // A bulletin in the packet, so that BULLETINS opens on a list.
    dir.Write("WORK/BLT-1.1", "A bulletin\r\n");

    QString shown;
    if (!c.window) OnNextModal([&](QWidget* modal) {
        shown = modal->objectName();
        // The frame of a dialog: title and close, nothing to minimize or maximize.
        const Qt::WindowFlags flags = modal->windowFlags();
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint) && flags.testFlag(Qt::WindowTitleHint) &&
                    flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        for (const char* id : c.columns) {
            const QFont font = test::Child<QWidget>(modal, id)->font();
            EXPECT_EQ(font, Cp437Font()) << id << " is drawn in " << font.family().toStdString();
            EXPECT_TRUE(QFontInfo(font).fixedPitch()) << id;
        }
        ExpectEveryTextFits(modal);
        test::CloseModal(modal);
    });
    switch (c.road) {
        case Road::kMenu:
            ASSERT_TRUE(window.action(c.id)->isEnabled());
            window.action(c.id)->trigger();
            break;
        case Road::kKey:
            // Accelerators reach the window the user works in.
            QApplication::setActiveWindow(&window);
            QTest::keyClick(&window, c.key, c.modifiers);
            break;
        case Road::kButton: {
            auto* button = test::Child<QToolButton>(window.client(), QString::number(c.id));
            ASSERT_TRUE(button->isEnabled());
            button->click();
            break;
        }
    }
    if (c.window) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->objectName() == c.dialog && !top->isModal()) shown = top->objectName();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    EXPECT_EQ(shown.toStdString(), c.dialog);
    window.close();
}

// The spelling check and its button ask first, in a message box.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, DialogRoads,
    ::testing::Values(
        RoadCase{"MenuOpenQwk", Road::kMenu, command::kOpenQwk, {}, {}, "PACKET", {"101"}},
        RoadCase{"KeyF2", Road::kKey, 0, Qt::Key_F2, {}, "PACKET", {"101"}},
        RoadCase{"KeyCtrlO", Road::kKey, 0, Qt::Key_O, Qt::ControlModifier, "PACKET", {"101"}},
        RoadCase{"MenuPacketInfo", Road::kMenu, command::kPacketInfo, {}, {}, "INFO"},
        RoadCase{"KeyF12", Road::kKey, 0, Qt::Key_F12, {}, "INFO"},
        RoadCase{"MenuMessageDetails", Road::kMenu, command::kMessageDetails, {}, {}, "DETAILS"},
        RoadCase{"KeyCtrlD", Road::kKey, 0, Qt::Key_D, Qt::ControlModifier, "DETAILS"},
        RoadCase{"MenuMessageList", Road::kMenu, command::kMessageListWindow, {}, {}, "MSGLIST", {}, true},
        RoadCase{"KeyCtrlB", Road::kKey, 0, Qt::Key_B, Qt::ControlModifier, "MSGLIST", {}, true},
        RoadCase{"MenuMessageStatistics", Road::kMenu, command::kMessageStatistics, {}, {}, "STATS", {"104"}},
        RoadCase{"MenuFindInMessages", Road::kMenu, command::kFindInMessages, {}, {}, "FIND"},
        RoadCase{"KeyCtrlF", Road::kKey, 0, Qt::Key_F, Qt::ControlModifier, "FIND"},
        RoadCase{"MenuColors", Road::kMenu, command::kColors, {}, {}, "COLORS"},
        RoadCase{"MenuTwits", Road::kMenu, command::kTwits, {}, {}, "TWITS"},
        RoadCase{"MenuSend", Road::kMenu, command::kSend, {}, {}, "MESSAGE"},
        RoadCase{"KeyCtrlS", Road::kKey, 0, Qt::Key_S, Qt::ControlModifier, "MESSAGE"},
        RoadCase{"ButtonSend", Road::kButton, control::kSendButton, {}, {}, "MESSAGE"},
        RoadCase{"MenuTaglines", Road::kMenu, command::kTaglines, {}, {}, "TAGLINES"},
        RoadCase{"KeyF6", Road::kKey, 0, Qt::Key_F6, {}, "TAGLINES"},
        RoadCase{"MenuInternet", Road::kMenu, command::kInternet, {}, {}, "INTERNET"},
        RoadCase{"MenuCharacterPicker", Road::kMenu, command::kCharacterPicker, {}, {}, "ASCII"},
        RoadCase{"MenuPhoneList", Road::kMenu, command::kPhoneList, {}, {}, "PHONE", {"100"}},
        RoadCase{"ButtonPhone", Road::kButton, control::kPhoneButton, {}, {}, "PHONE", {"100"}},
        RoadCase{"MenuDatabaseManager", Road::kMenu, command::kDatabaseManager, {}, {}, "DATABASE"},
        RoadCase{"KeyF5", Road::kKey, 0, Qt::Key_F5, {}, "DATABASE"},
        RoadCase{"ButtonDatabase", Road::kButton, control::kDatabaseButton, {}, {}, "DATABASE"},
        RoadCase{"MenuSearchQuery", Road::kMenu, command::kSearchQuery, {}, {}, "SEARCH"},
        RoadCase{"ButtonSearch", Road::kButton, control::kSearchButton, {}, {}, "SEARCH"},
        RoadCase{"MenuSearchResults", Road::kMenu, command::kSearchResults, {}, {}, "RESULTS", {"101"}},
        RoadCase{"ButtonResults", Road::kButton, control::kResultsButton, {}, {}, "RESULTS", {"101"}},
        RoadCase{"MenuSpelling", Road::kMenu, command::kSpelling, {}, {}, "SPELL"},
        RoadCase{"KeyF7", Road::kKey, 0, Qt::Key_F7, {}, "SPELL"},
        RoadCase{"MenuSounds", Road::kMenu, command::kSounds, {}, {}, "SOUNDS"},
        RoadCase{"MenuPaths", Road::kMenu, command::kPaths, {}, {}, "SETUP"},
        RoadCase{"MenuSystem", Road::kMenu, command::kSystem, {}, {}, "SYSTEM"},
        RoadCase{"KeyF8", Road::kKey, 0, Qt::Key_F8, {}, "SYSTEM"},
        RoadCase{"MenuBulletins", Road::kMenu, command::kBulletins, {}, {}, "BULLETINS"},
        RoadCase{"MenuIndex", Road::kMenu, command::kHelpIndex, {}, {}, "LPHELP"},
        RoadCase{"KeyF1", Road::kKey, 0, Qt::Key_F1, {}, "LPHELP"},
        RoadCase{"MenuAbout", Road::kMenu, command::kAbout, {}, {}, "ABOUT"},
        RoadCase{"MenuPrint", Road::kMenu, command::kPrintBuffer, {}, {}, "PRINT"},
        RoadCase{"KeyF4", Road::kKey, 0, Qt::Key_F4, {}, "PRINT"},
        RoadCase{"MenuImportAscii", Road::kMenu, command::kImportAscii, {}, {}, "FileDialog"},
        RoadCase{"MenuExportAscii", Road::kMenu, command::kExportAscii, {}, {}, "FileDialog"},
        RoadCase{"MenuPack", Road::kMenu, command::kPack, {}, {}, "PACK"},
        RoadCase{"MenuRoute", Road::kMenu, command::kRoute, {}, {}, "ROUTER", {"102"}},
        RoadCase{"MenuSelectConferences", Road::kMenu, command::kSelectConference, {}, {}, "NETWORKS", {"102", "103"}},
        RoadCase{"MenuSpellCheck", Road::kMenu, command::kSpellCheck, {}, {}, "MessageBox"},
        RoadCase{"ButtonSpell", Road::kButton, control::kSpellButton, {}, {}, "MessageBox"}),
    ::testing::PrintToStringParamName());

}  // namespace
}  // namespace lp
