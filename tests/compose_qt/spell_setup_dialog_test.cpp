// SPELL ("Setup SpellCheck") through the Qt compose port, offscreen.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

#include "compose/qt_compose_dialogs.h"
#include "qt/qt_ui.h"
#include "platform/text_buffer.h"
#include "state/app_state.h"
#include "support/fake_ports.h"
#include "support/modal_driver.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using test::Child;
using test::ClickChild;
using test::OnNextModal;

class SpellSetupDialogTest : public ::testing::Test {
protected:
    SpellSetupDialogTest() {
        state.programDirectory = dir.path();
        dir.Write("lp.spl", "WALK\r\nWALL\r\nWALLET\r\n");
    }
    void TearDown() override { test::ExpectModalsDone(); }

    static void ClickRow(QWidget* dialog, int row) {
        auto* list = Child<QListView>(dialog, "460");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
    }

    test::TempDir dir;
    AppState state;
    TextBuffer edit;
    QtUi ui{nullptr};
    test::RecordingSound sound;
    QtComposeDialogs dialogs{nullptr, ui};
};

TEST_F(SpellSetupDialogTest, OpensOnTheWordWithSuggestionsAndUsePutsOneInPlace) {
    edit.Append("a wallz here");
    edit.SetSelection(2, 7);
    state.spellGrab = "WALLZ";
    state.settings.spellWhenSending = 1;
    OnNextModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "SPELL");
        EXPECT_EQ(dialog->windowTitle(), "Setup SpellCheck");
        EXPECT_EQ(Child<QLineEdit>(dialog, "461")->text(), "WALLZ");
        EXPECT_EQ(Child<QLabel>(dialog, "450")->text(), "3");
        auto* list = Child<QListView>(dialog, "460");
        ASSERT_EQ(list->model()->rowCount(), 9);
        EXPECT_EQ(list->model()->index(0, 0).data().toString(), "WALK");
        EXPECT_EQ(list->currentIndex().row(), 0);
        EXPECT_TRUE(Child<QListView>(dialog, "777")->isHidden());
        EXPECT_FALSE(Child<QCheckBox>(dialog, "105")->isEnabled());
        EXPECT_FALSE(Child<QCheckBox>(dialog, "105")->isChecked());
        EXPECT_TRUE(Child<QCheckBox>(dialog, "106")->isChecked());
        ClickRow(dialog, 1);
        ClickChild(dialog, "531");
    });
    dialogs.RunSpellSetup(state, edit, sound);
    EXPECT_EQ(edit.Text(), "a wall here");
}

TEST_F(SpellSetupDialogTest, AddClosesWithTheWordInTheFileAndEraseStaysOpen) {
    OnNextModal([](QWidget* dialog) {
        EXPECT_TRUE(Child<QListView>(dialog, "460")->model()->rowCount() == 0);
        auto* word = Child<QLineEdit>(dialog, "461");
        QTest::keyClicks(word, "wallet");
        ClickChild(dialog, "523");
        EXPECT_TRUE(dialog->isVisible());
        word->clear();
        QTest::keyClicks(word, "antidisestablishmentarianism");
        ClickChild(dialog, "522");
    });
    dialogs.RunSpellSetup(state, edit, sound);
    EXPECT_EQ(dir.Read("lp.spl"), "ANTIDISESTABLISHMENTARIANISM\r\nWALK\r\nWALL\r\n");
}

TEST_F(SpellSetupDialogTest, AbortEndsTheCheckAndOkKeepsTheWord) {
    state.spellGrab = "WALLZ";
    OnNextModal([](QWidget* dialog) { ClickChild(dialog, "3"); });
    dialogs.RunSpellSetup(state, edit, sound);
    EXPECT_TRUE(state.spellAbort);
    EXPECT_EQ(dir.Read("lp.spl"), "WALK\r\nWALL\r\nWALLET\r\n");
}

}  // namespace
}  // namespace lp
