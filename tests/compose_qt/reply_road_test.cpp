// One reply's road through the real window: open a packet, reply with a
// quote, type, send, send again to another conference, and pack the outbox
// into the reply packet at exit.
#include <QComboBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "compose/taglines.h"
#include "formats/qwk_header.h"
#include "formats/text.h"
#include "platform/load_progress.h"
#include "intake/loader.h"
#include "platform/archive.h"
#include "qt/qt_edit_box.h"
#include "platform/sound.h"
#include "shell/main_window.h"
#include "support/modal_driver.h"
#include "support/qwk_writer.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using test::Child;
using test::ClickBoxButton;
using test::ClickChild;
using test::OnNextModal;

class ReplyRoadTest : public ::testing::Test {
protected:
    void TearDown() override { test::ExpectModalsDone(); }
    test::TempDir dir;
};

TEST_F(ReplyRoadTest, TwoRepliesEndUpInTheReplyPacket) {
    test::TestControl control;
    control.conferences = {{"0", "Main Board"}, {"7", "GENERAL"}};
    test::TestMessage mail;
    mail.from = "MARY JONES";
    mail.to = "JOHN SMITH";
    mail.subj = "Modem question";
    mail.lines = {"Which init string works?", "", "Mary"};
    std::string controlPath = dir.Write("src/CONTROL.DAT", test::ControlDat(control));
    std::string messages = dir.Write("src/MESSAGES.DAT", test::MessageFile({mail}));
    dir.MakeDir("QWK");
    ASSERT_TRUE(PackZip(dir.File("QWK/LARKBBS.QWK"), {controlPath, messages}).ok);
    dir.Write("lp.tag", DefaultTaglineFile());

    OnNextModal([](QWidget* manager) { ClickChild(manager, "1"); });
    MainWindow w(MainWindowOptions{dir.path(), true});
    w.SetupMainWindow();
    ASSERT_EQ(TrimTrailingBlanks(w.state().settings.header.from), "MARY JONES");

    // Reply from the edit box, quoting the whole message, and type two lines.
    ASSERT_TRUE(w.RunCommand(259));
    ASSERT_TRUE(w.RunCommand(416));
    QPlainTextEdit* edit = w.messageEdit().widget();
    ASSERT_TRUE(edit->isVisible());
    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, "Try AT&F.");
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, "John");
    OnNextModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), "MESSAGE");
        Child<QRadioButton>(dialog, "142")->click();  // Private
        ClickChild(dialog, "1");
    });
    ASSERT_TRUE(w.RunCommand(413));

    // A new message to ALL in conference 7.
    OnNextModal([](QWidget* box) { ClickBoxButton(box, QMessageBox::Yes); });  // Clear edit box?
    ASSERT_TRUE(w.RunCommand(415));
    QTest::keyClicks(w.messageEdit().widget(), "Hello GENERAL.");
    OnNextModal([](QWidget* dialog) {
        auto* conference = Child<QComboBox>(dialog, "132");
        conference->setCurrentIndex(conference->findText("GENERAL - 7"));
        Child<QComboBox>(dialog, "134")->setEditText("Greetings");
        Child<QRadioButton>(dialog, "141")->click();  // Public again
        ClickChild(dialog, "1");
    });
    ASSERT_TRUE(w.RunCommand(413));

    OnNextModal([](QWidget* box) { ClickBoxButton(box, QMessageBox::Yes); });  // pack the outbox
    w.close();

    test::TempDir out;
    UnpackResult reply = UnpackFlat(dir.File("REP/LARKBBS.REP"), out.path());
    ASSERT_TRUE(reply.ok) << reply.error;
    ASSERT_EQ(reply.written, std::vector<std::string>{"LARKBBS.MSG"});
    std::string file = out.Read("LARKBBS.MSG");
    ASSERT_EQ(file.size() % 128, 0u);
    EXPECT_EQ(file.substr(0, 128), test::Field("LARKBBS", 128));

    QwkHeader first = HeaderFromBytes(file.substr(128, 128));
    int32_t blocks = ParseNumBlocks(first);
    ASSERT_GE(blocks, 2);
    std::string body = file.substr(256, static_cast<size_t>(BodyBytes(blocks)));
    QwkHeader second = HeaderFromBytes(file.substr(128 + 128 * static_cast<size_t>(blocks), 128));
    EXPECT_EQ(first.status, '+');
    EXPECT_EQ(std::string(first.to, 10), "MARY JONES");
    EXPECT_EQ(std::string(first.from, 10), "JOHN SMITH");
    EXPECT_EQ(std::string(first.num, 1), "0");
    EXPECT_EQ(ConferenceOf(first), 0);
    EXPECT_NE(body.find("MJ> Which init string works?\xE3"), std::string::npos) << body;
    // Enter indents the new line to the left margin.
    EXPECT_NE(body.find("Try AT&F.\xE3" + std::string(8, ' ') + "John\xE3"), std::string::npos) << body;
    EXPECT_NE(body.find("\xE3---\xE3"), std::string::npos);
    EXPECT_NE(body.find(" LP 1.15 "), std::string::npos);
    EXPECT_EQ(second.status, ' ');
    EXPECT_EQ(std::string(second.to, 3), "ALL");
    EXPECT_EQ(std::string(second.num, 2), "7 ");
    EXPECT_EQ(ConferenceOf(second), 7);
    EXPECT_EQ(std::string(second.subj, 9), "Greetings");

    // The outbox reads back as a message source with both replies.
    AppState state;
    state.programDirectory = dir.path();
    state.settings.messageSource = MessageSource::kOutbox;
    state.settings.sourceFileName = "LARKBBS.MSG";
    test::ScriptedUi ui;
    SilentSound sound;
    NoProgress progress;
    LoadMessages(state, ui, sound, progress);
    EXPECT_EQ(state.totalCount, 2);
    EXPECT_TRUE(ui.boxes.empty());
}

}  // namespace
}  // namespace lp
