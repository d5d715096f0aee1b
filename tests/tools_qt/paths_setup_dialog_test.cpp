#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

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

constexpr const char* kProgram = "/home/ada/lark";

void Type(QLineEdit* field, const QString& text) {
    field->selectAll();
    QTest::keyClicks(field, text);
}

QLineEdit* Field(QWidget* dialog, int id) { return Child<QLineEdit>(dialog, QString::number(id)); }

class PathsSetupDialogTest : public ::testing::Test {
protected:
    PathsSetupDialogTest() {
        for (int i = 0; i < kPathCount; ++i) paths[i] = "/srv/mail/p" + std::to_string(i);
    }
    void TearDown() override { test::ExpectModalsDone(); }

    test::ScriptedUi ui;
    test::RecordingSound sound;
    QtToolsDialogs dialogs{nullptr, ui, sound};
    PathSet paths;
};

TEST_F(PathsSetupDialogTest, ShowsTheTenPathsUnderTheirLabelsAndOkTakesTheTyping) {
    OnNextModal([&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "SETUP");
        EXPECT_EQ(dialog->windowTitle(), "Setup Larkpost");
        for (int i = 0; i < kPathCount; ++i) EXPECT_EQ(Field(dialog, 601 + i)->text().toStdString(), paths[i]);
        QStringList labels;
        for (QLabel* label : dialog->findChildren<QLabel*>()) labels << label->text();
        EXPECT_TRUE(labels.contains("Path to QWK packets"));
        EXPECT_TRUE(labels.contains("Path/Name-commands to UnArchive util"));
        Type(Field(dialog, 603), "/var/lark/work");
        Type(Field(dialog, 609), "nano 'my notes.txt'");
        ClickChild(dialog, "1");
    });
    dialogs.RunPathsSetup(paths, kProgram);
    EXPECT_EQ(paths.workDir, "/var/lark/work");
    EXPECT_EQ(paths.editor, "nano 'my notes.txt'");
    EXPECT_EQ(paths.qwkDir, "/srv/mail/p0");
}

TEST_F(PathsSetupDialogTest, CancelReadsNothing) {
    OnNextModal([&](QWidget* dialog) {
        Type(Field(dialog, 601), "/elsewhere");
        ClickChild(dialog, "2");
    });
    dialogs.RunPathsSetup(paths, kProgram);
    EXPECT_EQ(paths.qwkDir, "/srv/mail/p0");
}

// A path a user pastes whole is never cut by the field; OK says why it
// does not close, and the dialog stays for the user to shorten it.
TEST_F(PathsSetupDialogTest, ALongPathIsKeptWholeAndRefusedUntilShortened) {
    const QString over = "/" + QString(67, 'x');
    OnNextModal([&](QWidget* dialog) {
        Field(dialog, 602)->setText(over);  // as a paste puts it
        ClickChild(dialog, "1");
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(Field(dialog, 602)->text(), over);
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_NE(ui.boxes[0].text.find("Path to REP packets"), std::string::npos);
        Type(Field(dialog, 602), "/srv/rep");
        ClickChild(dialog, "1");
    });
    dialogs.RunPathsSetup(paths, kProgram);
    EXPECT_EQ(paths.repDir, "/srv/rep");
}

// Defaults acts at once: a Cancel after it keeps the default paths.
TEST_F(PathsSetupDialogTest, DefaultsRefillsTheFieldsAndStaysAfterCancel) {
    PathSet defaults;
    SetPathDefaults(defaults, kProgram);
    ui.Answer(kAnswerYes);
    OnNextModal([&](QWidget* dialog) {
        ClickChild(dialog, "529");
        for (int i = 0; i < kPathCount; ++i) EXPECT_EQ(Field(dialog, 601 + i)->text().toStdString(), defaults[i]);
        ClickChild(dialog, "2");
    });
    dialogs.RunPathsSetup(paths, kProgram);
    EXPECT_EQ(ui.boxes.at(0).style, kBoxYesNoQuestion);
    for (int i = 0; i < kPathCount; ++i) EXPECT_EQ(paths[i], defaults[i]);
}

// Paths are the file system's bytes: a UTF-8 name goes out and comes back
// as the same bytes, and its length is counted in those bytes.
TEST_F(PathsSetupDialogTest, PathsAreTheFileSystemsBytes) {
    paths.qwkDir = "/home/ad\xc3\xa9le/qwk";
    std::string shown;
    OnNextModal([&](QWidget* dialog) {
        shown = Field(dialog, 601)->text().toStdString();
        ClickChild(dialog, "1");
    });
    dialogs.RunPathsSetup(paths, kProgram);
    EXPECT_EQ(shown, "/home/ad\xc3\xa9le/qwk");
    EXPECT_EQ(paths.qwkDir, "/home/ad\xc3\xa9le/qwk");

    // 67 characters, 68 bytes: it would not fit in lp.pth.
    const QString wide = "/" + QString(65, 'x') + QChar(0xE9);
    bool stayed = false;
    OnNextModal([&](QWidget* dialog) {
        Field(dialog, 601)->setText(wide);
        ClickChild(dialog, "1");
        stayed = dialog->isVisible();
        ClickChild(dialog, "2");
    });
    dialogs.RunPathsSetup(paths, kProgram);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(paths.qwkDir, "/home/ad\xc3\xa9le/qwk");
}

TEST_F(PathsSetupDialogTest, HelpShowsItsLines) {
    OnNextModal([&](QWidget* dialog) {
        ClickChild(dialog, "205");
        ClickChild(dialog, "1");
    });
    dialogs.RunPathsSetup(paths, kProgram);
    ASSERT_EQ(ui.helpShown.size(), 1u);
    EXPECT_EQ(ui.helpShown[0].size(), 5u);
}

}  // namespace
}  // namespace lp
