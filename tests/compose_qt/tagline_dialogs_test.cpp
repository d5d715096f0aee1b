// The tagline dialogs STEALTAG and TAGLINES through the Qt compose port,
// offscreen.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <vector>

#include "compose/qt_compose_dialogs.h"
#include "compose/taglines.h"
#include "qt/qt_cp437.h"
#include "qt/qt_ui.h"
#include "state/app_state.h"
#include "support/fake_ports.h"
#include "support/modal_driver.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using test::Child;
using test::ClickBoxButton;
using test::ClickChild;
using test::OnNextModal;

class TaglineDialogsTest : public ::testing::Test {
protected:
    TaglineDialogsTest() {
        state.programDirectory = dir.path();
        dir.Write("lp.tag", "Zebras read offline.\r\nBob again\r\nALPHA and omega\r\n");
        state.settings.currentTagline = "bob";
    }
    void TearDown() override { test::ExpectModalsDone(); }

    static QStringList Entries(QComboBox* combo) {
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
        return entries;
    }

    static void Type(QWidget* dialog, const char* text) {
        QLineEdit* field = Child<QComboBox>(dialog, "521")->lineEdit();
        field->clear();
        QTest::keyClicks(field, text);
    }

    test::TempDir dir;
    AppState state;
    TaglineState tags;
    QtUi ui{nullptr};
    test::RecordingSound sound;
    QtComposeDialogs dialogs{nullptr, ui};
};

TEST_F(TaglineDialogsTest, StealTagOpensOnTheGrabAndGivesBackWhatTheUserLeft) {
    std::optional<StealTagline> chosen;
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "STEALTAG");
        EXPECT_EQ(dialog->windowTitle(), "Stealing Tagline...");
        auto* text = Child<QLineEdit>(dialog, "101");
        EXPECT_EQ(text->text(), ToQString("Larks \xFE sing."));
        EXPECT_EQ(Child<QCheckBox>(dialog, "102")->text(), "stop stealing!");
        EXPECT_FALSE(Child<QCheckBox>(dialog, "102")->isChecked());
        EXPECT_TRUE(Child<QCheckBox>(dialog, "103")->isChecked());
        EXPECT_EQ(Child<QCheckBox>(dialog, "103")->text(), "stop asking!");
        EXPECT_FALSE(dialog->findChildren<QLabel*>().isEmpty());
        EXPECT_EQ(dialog->findChildren<QLabel*>().first()->text(), "You may edit.");
        text->setText(QString(255, 'x'));
        Child<QCheckBox>(dialog, "102")->click();
        ClickChild(dialog, "1");
    });
    chosen = dialogs.RunStealTagline({"Larks \xFE sing.", false, true});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->text, std::string(249, 'x'));
    EXPECT_TRUE(chosen->stopStealing);
    EXPECT_TRUE(chosen->stopAsking);

    OnNextModal([](QWidget* dialog) {
        Child<QCheckBox>(dialog, "102")->click();
        ClickChild(dialog, "2");
    });
    EXPECT_FALSE(dialogs.RunStealTagline({"x", false, false}));
}

TEST_F(TaglineDialogsTest, TaglinesOpensOnTheSortedFileAndTheSettings) {
    state.settings.tagPickRandom = 0;
    state.settings.tagPickSequence = 1;
    state.settings.askGrabOff = 1;
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "TAGLINES");
        EXPECT_EQ(dialog->windowTitle(), "Setup Taglines");
        auto* list = Child<QComboBox>(dialog, "521");
        EXPECT_TRUE(list->isEditable());
        EXPECT_EQ(Entries(list), (QStringList{"ALPHA and omega", "Bob again", "Zebras read offline."}));
        EXPECT_EQ(list->currentIndex(), 1);
        EXPECT_EQ(list->currentText(), "Bob again");
        EXPECT_EQ(Child<QLabel>(dialog, "533")->text(), "3");
        EXPECT_TRUE(Child<QRadioButton>(dialog, "527")->isChecked());
        EXPECT_EQ(Child<QRadioButton>(dialog, "527")->text(), "Pick in Sequence");
        EXPECT_FALSE(Child<QRadioButton>(dialog, "529")->isEnabled());
        EXPECT_FALSE(Child<QCheckBox>(dialog, "530")->isEnabled());
        EXPECT_TRUE(Child<QCheckBox>(dialog, "519")->isChecked());
        EXPECT_FALSE(Child<QCheckBox>(dialog, "520")->isChecked());
        for (const char* id : {"522", "523", "524", "205", "501", "502", "513", "1"})
            EXPECT_TRUE(Child<QPushButton>(dialog, id)) << id;
        test::CloseModal(dialog);
    });
    EXPECT_FALSE(dialogs.RunTaglineSetup(state, tags, sound));
    EXPECT_EQ(state.settings.currentTagline, "bob");  // closed without OK
}

// Typed text is taken as typed: the beginning of an entry is not completed
// into that entry.
TEST_F(TaglineDialogsTest, AddAndEraseRewriteTheFileAndTheCountFollows) {
    OnNextModal([&](QWidget* dialog) {
        Type(dialog, "Bob");
        ClickChild(dialog, "522");
        auto* list = Child<QComboBox>(dialog, "521");
        EXPECT_EQ(list->currentText(), "Bob");
        EXPECT_EQ(list->currentIndex(), 1);
        EXPECT_EQ(Child<QLabel>(dialog, "533")->text(), "4");
        EXPECT_EQ(dir.Read("lp.tag"), "ALPHA and omega\r\nBob\r\nBob again\r\nZebras read offline.\r\n");
        Type(dialog, "zeb");
        ClickChild(dialog, "523");
        EXPECT_EQ(list->currentText(), "Bob again");  // the entry before the erased one
        EXPECT_EQ(Child<QLabel>(dialog, "533")->text(), "3");
        ClickChild(dialog, "1");
    });
    EXPECT_TRUE(dialogs.RunTaglineSetup(state, tags, sound));
    EXPECT_EQ(dir.Read("lp.tag"), "ALPHA and omega\r\nBob\r\nBob again\r\n");
    EXPECT_EQ(state.settings.currentTagline, "Bob again");
}

TEST_F(TaglineDialogsTest, ARefusedAddIsSaidInABox) {
    QString said;
    OnNextModal([&](QWidget* dialog) {
        Type(dialog, "bob AGAIN");
        OnNextModal([&](QWidget* box) {
            said = static_cast<QMessageBox*>(box)->text();
            ClickBoxButton(box, QMessageBox::Ok);
        });
        ClickChild(dialog, "522");
        ClickChild(dialog, "1");
    });
    dialogs.RunTaglineSetup(state, tags, sound);
    EXPECT_EQ(said, "\nThat tagline already exists!");
    EXPECT_EQ(dir.Read("lp.tag"), "Zebras read offline.\r\nBob again\r\nALPHA and omega\r\n");
}

TEST_F(TaglineDialogsTest, OkSettlesModeAndGrabbingFromTheControls) {
    OnNextModal([&](QWidget* dialog) {
        ClickChild(dialog, "501");  // Next: "Zebras read offline."
        Child<QRadioButton>(dialog, "526")->click();
        Child<QCheckBox>(dialog, "519")->click();
        ClickChild(dialog, "1");
    });
    EXPECT_TRUE(dialogs.RunTaglineSetup(state, tags, sound));
    const Settings& s = state.settings;
    EXPECT_EQ(s.currentTagline, "Zebras read offline.");
    EXPECT_EQ(s.tagDontChange, 1);
    EXPECT_EQ(s.tagPickRandom, 0);
    EXPECT_EQ(s.autoGrabOff, 1);
    EXPECT_EQ(s.askGrabOff, 0);
    EXPECT_EQ(tags.tagIndex, 2);
}

// A click on the dialog's background, beside the controls or inside a
// frame, picks a tagline as a send would and selects it.
TEST_F(TaglineDialogsTest, ABackgroundClickPicksATagline) {
    std::vector<int> draws = {3, 1};
    tags.random = [&draws](int) {
        int line = draws.front();
        draws.erase(draws.begin());
        return line;
    };
    QStringList shown;
    OnNextModal([&](QWidget* dialog) {
        auto* list = Child<QComboBox>(dialog, "521");
        for (QPoint at : {QPoint(400, 170), QPoint(100, 52)}) {
            QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, at);
            shown << list->currentText();
        }
        ClickChild(dialog, "1");
    });
    dialogs.RunTaglineSetup(state, tags, sound);
    EXPECT_EQ(shown, (QStringList{"ALPHA and omega", "Zebras read offline."}));
    EXPECT_EQ(state.settings.currentTagline, "Zebras read offline.");
    EXPECT_EQ(tags.tagIndex, 2);
}

TEST_F(TaglineDialogsTest, SearchAsksAndSelectsWhatItFound) {
    OnNextModal([&](QWidget* dialog) {
        OnNextModal([](QWidget* input) {
            EXPECT_EQ(input->windowTitle(), "Larkpost");
            Child<QLineEdit>(input, "InputEdit")->setText("offline");
            ClickChild(input, "1");
        });
        ClickChild(dialog, "513");
        EXPECT_EQ(Child<QComboBox>(dialog, "521")->currentText(), "Zebras read offline.");
        ClickChild(dialog, "1");
    });
    dialogs.RunTaglineSetup(state, tags, sound);
    EXPECT_EQ(state.settings.currentTagline, "Zebras read offline.");
}

}  // namespace
}  // namespace lp
