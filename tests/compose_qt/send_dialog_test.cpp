#include "compose/qt_compose_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "formats/string_list.h"
#include "qt/qt_cp437.h"
#include "support/modal_driver.h"
#include "support/scripted_ui.h"

namespace lp {
namespace {

using test::Child;
using test::ClickChild;
using test::OnNextModal;

class SendDialogTest : public ::testing::Test {
protected:
    SendDialogTest() {
        names.Add("JOHN SMITH");
        names.Add("ALL");
        subjects.Add("Picnic");
        start.bbsName = "Lark's Nest BBS";
        start.to = "JOHN SMITH";
        start.subject = "Picnic";
        start.names = &names;
        start.subjects = &subjects;
        start.conferences = {"antiques - 300", "Main Board - 0", "Sysop - 5"};
        start.conference = 2;
        start.isPrivate = true;
        start.tagline = "Larks rise \xFE early.";
    }
    void TearDown() override { test::ExpectModalsDone(); }

    std::optional<SendChoice> Run() { return QtComposeDialogs(nullptr, ui).RunSend(start); }

    static QStringList Entries(QComboBox* combo) {
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i) entries << combo->itemText(i);
        return entries;
    }

    StringList names, subjects;
    SendStart start;
    test::ScriptedUi ui;
};

TEST_F(SendDialogTest, OpensOnTheMessageBeingAnsweredWithPrivateChecked) {
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "MESSAGE");
        EXPECT_EQ(dialog->windowTitle(), "Send Message");
        auto* bbs = Child<QComboBox>(dialog, "131");
        EXPECT_EQ(bbs->currentText(), "Lark's Nest BBS");
        EXPECT_EQ(Entries(bbs), QStringList{"Lark's Nest BBS"});
        auto* to = Child<QComboBox>(dialog, "133");
        EXPECT_EQ(to->currentText(), "JOHN SMITH");
        EXPECT_EQ(Entries(to), (QStringList{"ALL", "JOHN SMITH"}));
        auto* conference = Child<QComboBox>(dialog, "132");
        EXPECT_FALSE(conference->isEditable());
        EXPECT_EQ(Entries(conference), (QStringList{"antiques - 300", "Main Board - 0", "Sysop - 5"}));
        EXPECT_EQ(conference->currentText(), "Sysop - 5");
        auto* subject = Child<QComboBox>(dialog, "134");
        EXPECT_EQ(subject->currentText(), "Picnic");
        EXPECT_EQ(Entries(subject), QStringList{"Picnic"});
        EXPECT_TRUE(Child<QRadioButton>(dialog, "142")->isChecked());
        EXPECT_FALSE(Child<QRadioButton>(dialog, "141")->isChecked());
        EXPECT_EQ(Child<QRadioButton>(dialog, "141")->text(), "Public");
        EXPECT_EQ(Child<QRadioButton>(dialog, "142")->text(), "Private");
        EXPECT_EQ(Child<QLabel>(dialog, "145")->text(), ToQString("Larks rise \xFE early."));
        EXPECT_EQ(Child<QPushButton>(dialog, "4")->text(), "Next");
        EXPECT_EQ(Child<QPushButton>(dialog, "205")->text(), "Help");
        auto* manager = Child<QPushButton>(dialog, "584");
        EXPECT_EQ(manager->text(), "Tagline");
        EXPECT_FALSE(manager->isEnabled());
        ClickChild(dialog, "2");
    });
    EXPECT_EQ(Run(), std::nullopt);
}

TEST_F(SendDialogTest, OkReturnsWhatTheUserChose) {
    OnNextModal([&](QWidget* dialog) {
        auto* to = Child<QComboBox>(dialog, "133");
        to->lineEdit()->clear();
        // Completion works on the focused field only, as the user types.
        dialog->activateWindow();
        to->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(to->lineEdit(), "john");
        Child<QComboBox>(dialog, "132")->setCurrentIndex(0);
        auto* subject = Child<QComboBox>(dialog, "134");
        subject->lineEdit()->clear();
        QTest::keyClicks(subject->lineEdit(), "Re: a subject far longer than twenty-five");
        Child<QRadioButton>(dialog, "141")->click();
        ClickChild(dialog, "1");
    });
    std::optional<SendChoice> choice = Run();
    ASSERT_TRUE(choice);
    // Typed in lower case and not completed from the list.
    EXPECT_EQ(choice->to, "john");
    EXPECT_EQ(choice->subject, "Re: a subject far longer ");
    EXPECT_EQ(choice->conference, "antiques - 300");
    EXPECT_TRUE(choice->isPublic);
}

TEST_F(SendDialogTest, ForASystemThatReadsLongFieldsToAndSubjectTakeMore) {
    start.fieldLimit = kLongFieldWidth;
    const std::string typed = "Re: a subject far longer than twenty-five, longer even than seventy characters";
    int bbsLimit = 0;
    OnNextModal([&](QWidget* dialog) {
        bbsLimit = Child<QComboBox>(dialog, "131")->lineEdit()->maxLength();
        for (const char* id : {"133", "134"}) {
            auto* field = Child<QComboBox>(dialog, id);
            field->lineEdit()->clear();
            QTest::keyClicks(field->lineEdit(), QString::fromStdString(typed));
        }
        ClickChild(dialog, "1");
    });
    std::optional<SendChoice> choice = Run();
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->to, typed.substr(0, kLongFieldWidth));
    EXPECT_EQ(choice->subject, typed.substr(0, kLongFieldWidth));
    EXPECT_EQ(bbsLimit, kNameFieldWidth);
}

// A reply that may go out in UTF-8: the fields show and give back the
// characters, held to the limit in characters.
TEST_F(SendDialogTest, ForAUtf8ReplyToAndSubjectAreUtf8) {
    const std::string ivan = "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2";
    const std::string a = "\xE3\x81\x82";  // あ
    start.utf8 = true;
    start.fieldLimit = kLongFieldWidth;
    start.to = ivan;
    QString shownTo;
    OnNextModal([&](QWidget* dialog) {
        shownTo = Child<QComboBox>(dialog, "133")->currentText();
        auto* subject = Child<QComboBox>(dialog, "134");
        subject->lineEdit()->clear();
        subject->lineEdit()->insert(QString::fromStdString(std::string(68, 'x') + a + a + a));
        ClickChild(dialog, "1");
    });
    std::optional<SendChoice> choice = Run();
    ASSERT_TRUE(choice);
    EXPECT_EQ(shownTo, QString::fromStdString(ivan));
    EXPECT_EQ(choice->to, ivan);
    EXPECT_EQ(choice->subject, std::string(68, 'x') + a + a);
}

TEST_F(SendDialogTest, PickingAnAddresseeFromTheListTakesIt) {
    start.isPrivate = false;
    OnNextModal([&](QWidget* dialog) {
        Child<QComboBox>(dialog, "133")->setCurrentIndex(0);
        EXPECT_TRUE(Child<QRadioButton>(dialog, "141")->isChecked());
        ClickChild(dialog, "1");
    });
    std::optional<SendChoice> choice = Run();
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->to, "ALL");
    EXPECT_EQ(choice->subject, "Picnic");
    EXPECT_EQ(choice->conference, "Sysop - 5");
    EXPECT_TRUE(choice->isPublic);
}

TEST_F(SendDialogTest, WithTheConferenceUnlistedNoneIsChosen) {
    start.conference = -1;
    QString shown = "unset";
    OnNextModal([&](QWidget* dialog) {
        shown = Child<QComboBox>(dialog, "132")->currentText();
        ClickChild(dialog, "1");
    });
    std::optional<SendChoice> choice = Run();
    ASSERT_TRUE(choice);
    EXPECT_EQ(shown, "");
    EXPECT_EQ(choice->conference, std::nullopt);
}

TEST_F(SendDialogTest, NextShowsTheNewlyPickedTagline) {
    int picks = 0;
    start.nextTagline = [&] { return "pick " + std::to_string(++picks); };
    QString afterOne, afterTwo;
    OnNextModal([&](QWidget* dialog) {
        ClickChild(dialog, "4");
        afterOne = Child<QLabel>(dialog, "145")->text();
        ClickChild(dialog, "4");
        afterTwo = Child<QLabel>(dialog, "145")->text();
        ClickChild(dialog, "2");
    });
    Run();
    EXPECT_EQ(afterOne, "pick 1");
    EXPECT_EQ(afterTwo, "pick 2");
}

TEST_F(SendDialogTest, TheTaglineIsShownAsTypedNeverAsMarkup) {
    start.tagline = "<b>bold</b> & plain";
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(Child<QLabel>(dialog, "145")->text(), "<b>bold</b> & plain");
        EXPECT_EQ(Child<QLabel>(dialog, "145")->textFormat(), Qt::PlainText);
        ClickChild(dialog, "2");
    });
    Run();
}

TEST_F(SendDialogTest, HelpShowsTheFiveLines) {
    OnNextModal([&](QWidget* dialog) {
        ClickChild(dialog, "205");
        ClickChild(dialog, "2");
    });
    Run();
    ASSERT_EQ(ui.helpShown.size(), 1u);
    EXPECT_EQ(ui.helpShown[0], SendHelpLines());
    EXPECT_EQ(ui.helpShown[0].front(), "This dialog will send the current message to the OUTBOX.");
}

TEST_F(SendDialogTest, TheTaglineButtonRunsTheManagerWhenThereIsOne) {
    start.manageTaglines = [] { return std::string("managed"); };
    QString shown;
    OnNextModal([&](QWidget* dialog) {
        EXPECT_TRUE(Child<QPushButton>(dialog, "584")->isEnabled());
        ClickChild(dialog, "584");
        shown = Child<QLabel>(dialog, "145")->text();
        ClickChild(dialog, "2");
    });
    Run();
    EXPECT_EQ(shown, "managed");
}

}  // namespace
}  // namespace lp
