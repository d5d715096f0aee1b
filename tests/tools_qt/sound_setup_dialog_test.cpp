#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui.h"
#include "platform/wave_file.h"
#include "tables/sound_events.h"
#include "support/fake_ports.h"
#include "support/modal_driver.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "tools/qt_tools_dialogs.h"
#include "tools/sounds.h"

namespace lp {
namespace {

using test::Child;
using test::ClickChild;
using test::OnNextModal;
using ::testing::ElementsAre;

// The user's pick of row in the drop-down, as the keyboard gives it.
void PickRow(QComboBox* events, int row) {
    events->setFocus();
    while (events->currentIndex() < row) QTest::keyClick(events, Qt::Key_Down);
    while (events->currentIndex() > row) QTest::keyClick(events, Qt::Key_Up);
}

void Type(QLineEdit* field, const char* text) {
    field->selectAll();
    QTest::keyClicks(field, text);
}

class SoundSetupDialogTest : public ::testing::Test {
protected:
    SoundSetupDialogTest() {
        sounds.LoadSounds(dir.path());  // the defaults
        defaults = dir.Read("lp.snd");
    }
    void TearDown() override { test::ExpectModalsDone(); }

    test::TempDir dir;
    test::ScriptedUi ui;
    test::RecordingSound sound;
    test::RecordingWavePlayer player;
    Sounds sounds{player};
    QtToolsDialogs dialogs{nullptr, ui, sound};
    std::string defaults;
};

TEST_F(SoundSetupDialogTest, ListsTheEventsInTableOrderAndShowsTheFirst) {
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "SOUNDS");
        EXPECT_EQ(dialog->windowTitle(), "Setup Sounds");
        auto* events = Child<QComboBox>(dialog, "102");
        ASSERT_EQ(events->count(), sound::kEventCount);
        for (int n = 0; n < sound::kEventCount; ++n) EXPECT_EQ(events->itemText(n), sound::kEvents[n].name);
        EXPECT_FALSE(events->isEditable());
        EXPECT_EQ(events->currentIndex(), 0);
        EXPECT_EQ(Child<QLineEdit>(dialog, "101")->text().toStdString(), dir.File("bigcukoo.wav"));
        EXPECT_TRUE(Child<QCheckBox>(dialog, "108")->isChecked());
        ClickChild(dialog, "1");
    });
    dialogs.RunSounds(sounds);
    EXPECT_EQ(dir.Read("lp.snd"), defaults);
}

// Cancel closes; what picking stored stays in memory for the next OK.
TEST_F(SoundSetupDialogTest, PickingStoresInMemoryAndCancelWritesNothing) {
    OnNextModal([&](QWidget* dialog) {
        auto* events = Child<QComboBox>(dialog, "102");
        PickRow(events, sound::kNewConference);
        Type(Child<QLineEdit>(dialog, "101"), "conference.wav");
        Child<QCheckBox>(dialog, "108")->setChecked(false);
        PickRow(events, sound::kUserError);
        EXPECT_EQ(Child<QLineEdit>(dialog, "101")->text().toStdString(), dir.File("bigcukoo.wav"));
        ClickChild(dialog, "2");
    });
    dialogs.RunSounds(sounds);
    EXPECT_EQ(sounds.Path(sound::kNewConference), "conference.wav");
    EXPECT_FALSE(sounds.Enabled(sound::kNewConference));
    EXPECT_EQ(dir.Read("lp.snd"), defaults);
}

TEST_F(SoundSetupDialogTest, TryoutPlaysTheStoredFileAndBrowseFillsThePath) {
    ui.AnswerFile(dir.File("mine.wav"));
    std::string shown;
    OnNextModal([&](QWidget* dialog) {
        Type(Child<QLineEdit>(dialog, "101"), "typed.wav");
        ClickChild(dialog, "518");
        ClickChild(dialog, "349");
        shown = Child<QLineEdit>(dialog, "101")->text().toStdString();
        ClickChild(dialog, "1");
    });
    dialogs.RunSounds(sounds);
    EXPECT_THAT(player.calls, ElementsAre("stop", "start " + dir.File("bigcukoo.wav")));
    EXPECT_THAT(ui.fileDialogs, ElementsAre("open|*.wav|" + dir.path()));
    EXPECT_EQ(shown, dir.File("mine.wav"));
    EXPECT_EQ(dir.Read("lp.snd").substr(0, shown.size() + 5), shown + "\r\nY\r\n");
}

TEST_F(SoundSetupDialogTest, DefaultsAfterYesResetTheFileAndOkStoresTheShownFieldsOverIt) {
    sounds.StoreEvent(sound::kAppError, "before.wav", true);
    sounds.StoreEvent(sound::kWinHelp, "old.wav", false);
    ui.Answer(kAnswerYes);
    OnNextModal([&](QWidget* dialog) {
        Type(Child<QLineEdit>(dialog, "101"), "shown.wav");
        ClickChild(dialog, "529");
        EXPECT_EQ(Child<QLineEdit>(dialog, "101")->text(), "shown.wav");
        ClickChild(dialog, "1");
    });
    dialogs.RunSounds(sounds);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Reset all sound paths/names to defaults?");
    EXPECT_EQ(sounds.Path(sound::kWinHelp), dir.File("himan.wav"));
    EXPECT_TRUE(sounds.Enabled(sound::kWinHelp));
    std::string expected = defaults;
    expected.replace(0, dir.File("bigcukoo.wav").size(), "shown.wav");
    EXPECT_EQ(dir.Read("lp.snd"), expected);
}

}  // namespace
}  // namespace lp
