// The twit dialog through the real window: menu 705 lists the packet's
// names, Add and the Filter on box land in lp.twt, and Continue takes the
// twit's messages out of the message selector and the count of the panel.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListView>
#include <QMessageBox>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "shell/main_window.h"
#include "support/modal_driver.h"
#include "support/qwk_writer.h"
#include "support/temp_dir.h"
#include "support/window_test.h"
#include "view/header_panel.h"

namespace lp {
namespace {

using test::Child;
using test::ClickBoxButton;
using test::ClickChild;
using test::OnNextModal;

test::TestMessage Msg(const std::string& from, const std::string& to) {
    test::TestMessage m;
    m.from = from;
    m.to = to;
    return m;
}

class TwitsWindowTest : public test::WindowTest {
protected:
    // ALICE to BOB, CAROL to ALL and ALICE to ALL, kept unpacked in WORK.
    TwitsWindowTest() { PacketInWork({Msg("ALICE", "BOB"), Msg("CAROL", "ALL"), Msg("ALICE", "ALL")}); }

    static std::vector<std::string> Rows(QListView* list) {
        std::vector<std::string> rows;
        for (int i = 0; i < list->model()->rowCount(); ++i)
            rows.push_back(list->model()->index(i, 0).data().toString().toStdString());
        return rows;
    }

    static std::string NumberText(MainWindow& w) {
        for (const PanelText& text : HeaderPanelFor(w.state(), w.client()->width()).texts)
            if (text.x == 365 && text.y == 4) return text.text;
        return {};
    }

    static int SelectorRows(MainWindow& w) { return Child<QComboBox>(w.client(), "534")->count(); }
};

TEST_F(TwitsWindowTest, ATwitAddedAndSwitchedOnLeavesTheSelectorAndShowsInTheCount) {
    auto w = Start();
    ASSERT_EQ(SelectorRows(*w), 3);
    QAction* item = w->action(705);
    ASSERT_TRUE(item && item->isEnabled());
    EXPECT_EQ(item->text(), "T&wits...");

    // Opened and closed by its close box: nothing lands anywhere.
    OnNextModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "TWITS");
        EXPECT_EQ(dialog->windowTitle(), "Setup Twits");
        test::CloseModal(dialog);
    });
    item->trigger();
    EXPECT_FALSE(FileExists(dir.File("lp.twt")));
    EXPECT_EQ(w->state().totalCount, 3);

    OnNextModal([](QWidget* dialog) {
        EXPECT_TRUE(Child<QRadioButton>(dialog, "110")->isChecked());
        auto* names = Child<QListView>(dialog, "116");
        EXPECT_EQ(names->geometry(), QRect(138, 18, 226, 174));
        EXPECT_EQ(Rows(names), (std::vector<std::string>{"ALICE", "ALL", "BOB", "CAROL"}));
        names->setCurrentIndex(names->model()->index(0, 0));  // ALICE
        ClickChild(dialog, "522");
        EXPECT_EQ(Rows(Child<QListView>(dialog, "118")), std::vector<std::string>{"From: ALICE"});
        Child<QCheckBox>(dialog, "119")->click();
        ClickChild(dialog, "1");
    });
    item->trigger();
    EXPECT_EQ(dir.Read("lp.twt"), "FILTER ON\r\nF ALICE\r\n");
    EXPECT_EQ(SelectorRows(*w), 1);
    EXPECT_EQ(w->state().hiddenCount, 2);
    EXPECT_TRUE(w->state().messageOnShow);
    EXPECT_NE(NumberText(*w).find("1 of 1 (2 hidden)"), std::string::npos) << NumberText(*w);
    w->close();
}

TEST_F(TwitsWindowTest, TheFilterFromTheFileAppliesAtStartUpAndSwitchesOff) {
    dir.Write("lp.twt", "FILTER ON\r\nF ALICE\r\n");
    auto w = Start();
    EXPECT_EQ(SelectorRows(*w), 1);
    EXPECT_EQ(w->state().hiddenCount, 2);

    OnNextModal([](QWidget* dialog) {
        auto* on = Child<QCheckBox>(dialog, "119");
        EXPECT_TRUE(on->isChecked());
        on->click();
        ClickChild(dialog, "1");
    });
    w->action(705)->trigger();
    EXPECT_EQ(dir.Read("lp.twt"), "FILTER OFF\r\nF ALICE\r\n");
    EXPECT_EQ(SelectorRows(*w), 3);
    EXPECT_EQ(w->state().hiddenCount, 0);
    EXPECT_EQ(NumberText(*w).find("hidden"), std::string::npos);
    w->close();
}

}  // namespace
}  // namespace lp
