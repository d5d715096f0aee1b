#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "formats/settings.h"
#include "platform/ui.h"
#include "support/fake_ports.h"
#include "support/modal_driver.h"
#include "support/scripted_ui.h"
#include "tools/qt_tools_dialogs.h"

namespace lp {
namespace {

using test::Child;
using test::ClickChild;
using test::OnNextModal;
using ::testing::ElementsAre;

template <class T = QAbstractButton>
T* Control(QWidget* dialog, int id) {
    return Child<T>(dialog, QString::number(id));
}

void Type(QLineEdit* field, const char* text) {
    field->selectAll();
    QTest::keyClicks(field, text);
}

class SystemSetupDialogTest : public ::testing::Test {
protected:
    void TearDown() override { test::ExpectModalsDone(); }

    test::ScriptedUi ui;
    test::RecordingSound sound;
    test::RecordingWindow window;
    QtToolsDialogs dialogs{nullptr, ui, sound};
    Settings settings;
};

TEST_F(SystemSetupDialogTest, OpensOnTheSettingsWithTheFixedControlsInactive) {
    settings.askEraseWorkAtExit = 1;
    window.titleMode = 1;
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "SYSTEM");
        EXPECT_EQ(dialog->windowTitle(), "Setup System");
        QStringList frames;
        for (QGroupBox* group : dialog->findChildren<QGroupBox*>()) frames << group->title();
        EXPECT_EQ(frames.join('|').toStdString(),
                  "At startup|At exit|Margins|Button Bar|Combo Lists|Window Title|Quote Separator|"
                  "QWK compatibility|Quick-Load|Word Wrap");
        // The questions: each pair is a choice of its own.
        EXPECT_TRUE(Control(dialog, 191)->isChecked());
        EXPECT_TRUE(Control(dialog, 193)->isChecked());
        EXPECT_TRUE(Control(dialog, 195)->isChecked());
        EXPECT_TRUE(Control(dialog, 197)->isChecked());
        EXPECT_TRUE(Control(dialog, 202)->isChecked());
        EXPECT_TRUE(Control(dialog, 215)->isChecked());
        EXPECT_TRUE(Control(dialog, 442)->isChecked());
        EXPECT_TRUE(Control(dialog, 113)->isChecked());
        EXPECT_TRUE(Control(dialog, 209)->isChecked());
        EXPECT_TRUE(Control(dialog, 108)->isChecked());
        EXPECT_FALSE(Control(dialog, 109)->isChecked());
        for (int id : {193, 194, 195, 196, 201, 204, 206, 114, 209, 108}) {
            SCOPED_TRACE(id);
            EXPECT_FALSE(Control<QWidget>(dialog, id)->isEnabled());
        }
        EXPECT_EQ(Control(dialog, 192)->text(), "Erase WORK directory");
        EXPECT_EQ(Control(dialog, 196)->text(), "Save OUTBOX to REP packet");
        EXPECT_EQ(Control<QLineEdit>(dialog, 207)->text(), "254");
        EXPECT_EQ(Control<QLineEdit>(dialog, 208)->text(), "62");
        EXPECT_EQ(Control<QLineEdit>(dialog, 212)->text(), "45");
        EXPECT_EQ(Control<QLineEdit>(dialog, 210)->text(), "8");
        EXPECT_EQ(Control<QLineEdit>(dialog, 211)->text(), "70");
        ClickChild(dialog, "2");
    });
    dialogs.RunSystemSetup(settings, window);
    EXPECT_TRUE(window.bars.empty());
    EXPECT_EQ(window.titleMode, 1);
}

TEST_F(SystemSetupDialogTest, OkTakesWhatTheUserSetAndTheFieldsShowWhatIsParsed) {
    std::string shownRight;
    OnNextModal([&](QWidget* dialog) {
        Control(dialog, 192)->click();
        Control(dialog, 198)->click();
        Control(dialog, 203)->click();
        Control(dialog, 441)->click();
        Control(dialog, 113)->click();
        // The three characters the field takes are what OK reads.
        Type(Control<QLineEdit>(dialog, 211), "1234");
        shownRight = Control<QLineEdit>(dialog, 211)->text().toStdString();
        Control<QLineEdit>(dialog, 210)->clear();
        Type(Control<QLineEdit>(dialog, 207), "0");
        Type(Control<QLineEdit>(dialog, 208), "227");
        Type(Control<QLineEdit>(dialog, 212), "61");
        // The first pair is a choice of its own: the REP question stays.
        EXPECT_TRUE(Control(dialog, 193)->isChecked());
        ClickChild(dialog, "1");
    });
    dialogs.RunSystemSetup(settings, window);
    EXPECT_EQ(shownRight, "123");
    EXPECT_EQ(settings.rightMargin, 77);
    EXPECT_EQ(settings.leftMargin, 8);
    EXPECT_EQ(settings.taglineSeparator, 254);
    EXPECT_EQ(settings.quoteSeparator, 62);
    EXPECT_EQ(settings.tearlineChar, 61);
    EXPECT_EQ(settings.askEraseWorkAtStart, 0);
    EXPECT_EQ(settings.askEraseWorkAtExit, 0);
    EXPECT_EQ(settings.quoteBox, 0);
    EXPECT_EQ(settings.buttonBar, 2);
    EXPECT_THAT(window.bars, ElementsAre(2));
    EXPECT_EQ(window.titleMode, 0);
}

TEST_F(SystemSetupDialogTest, CancelChangesNothing) {
    OnNextModal([&](QWidget* dialog) {
        Control(dialog, 203)->click();
        Control(dialog, 441)->click();
        Type(Control<QLineEdit>(dialog, 210), "20");
        ClickChild(dialog, "2");
    });
    dialogs.RunSystemSetup(settings, window);
    EXPECT_EQ(settings.leftMargin, 8);
    EXPECT_EQ(settings.buttonBar, 1);
    EXPECT_TRUE(window.bars.empty());
    EXPECT_EQ(window.titleMode, 2);
}

TEST_F(SystemSetupDialogTest, DefaultsAsksAndLeavesTheFields) {
    ui.Answer(kAnswerYes);
    OnNextModal([&](QWidget* dialog) {
        Type(Control<QLineEdit>(dialog, 210), "20");
        ClickChild(dialog, "529");
        EXPECT_EQ(Control<QLineEdit>(dialog, 210)->text(), "20");
        ClickChild(dialog, "205");
        ClickChild(dialog, "1");
    });
    dialogs.RunSystemSetup(settings, window);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Reset system to defaults?");
    EXPECT_EQ(ui.boxes[0].style, kBoxYesNo);
    EXPECT_EQ(ui.helpShown.size(), 1u);
    EXPECT_EQ(settings.leftMargin, 20);
}

}  // namespace
}  // namespace lp
