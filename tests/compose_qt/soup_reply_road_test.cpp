// A reply's road through the real window for a SOUP packet: open it, answer
// a mail and a news article, and pack the outbox at exit into the reply
// packet a SOUP host takes, which is read back here as the host reads it.
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "compose/taglines.h"
#include "formats/mail_message.h"
#include "platform/archive.h"
#include "qt/qt_edit_box.h"
#include "shell/main_window.h"
#include "support/modal_driver.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using test::ClickBoxButton;
using test::ClickChild;
using test::OnNextModal;

std::string WithLength(const std::string& message) {
    std::string file;
    for (int shift : {24, 16, 8, 0}) file += static_cast<char>((message.size() >> shift) & 0xFF);
    return file + message;
}

// The messages of a reply message file: four-byte lengths, big-endian.
std::vector<std::string> Messages(const std::string& file) {
    std::vector<std::string> messages;
    for (size_t at = 0; at + 4 <= file.size();) {
        size_t length = 0;
        for (int i = 0; i < 4; ++i) length = length << 8 | static_cast<unsigned char>(file[at + i]);
        messages.push_back(file.substr(at + 4, length));
        at += 4 + length;
    }
    return messages;
}

TEST(SoupReplyRoad, AMailAndANewsReplyGoIntoTheSoupReplyPacket) {
    test::TempDir dir;
    const std::string mail =
        "From: Anne Author <anne@example.org>\nTo: John Smith <john@example.net>\n"
        "Subject: A question about modems that needs a long subject line\nMessage-ID: <a1@example.org>\n\n"
        "Which init string works?\n";
    const std::string news =
        "From: bert@example.com (Bert)\nNewsgroups: comp.lang.c\nSubject: Pointers\nMessage-ID: <b2@example.com>\n\n"
        "Are pointers fine?\n";
    const std::string areas = dir.Write("src/AREAS", "0000001\tEmail\tbn\n0000002\tcomp.lang.c\tun\n");
    const std::string first = dir.Write("src/0000001.MSG", WithLength(mail));
    const std::string second = dir.Write("src/0000002.MSG", "#! rnews " + std::to_string(news.size()) + "\n" + news);
    dir.MakeDir("QWK");
    ASSERT_TRUE(PackZip(dir.File("QWK/soup.zip"), {areas, first, second}).ok);
    dir.Write("lp.tag", DefaultTaglineFile());

    OnNextModal([](QWidget* manager) { ClickChild(manager, "1"); });
    MainWindow w(MainWindowOptions{dir.path(), true});
    w.SetupMainWindow();
    ASSERT_EQ(w.state().totalCount, 2);

    // The mail, on show first (it is personal): a reply typed in the edit box.
    ASSERT_TRUE(w.RunCommand(259));
    ASSERT_TRUE(w.RunCommand(416));
    QPlainTextEdit* edit = w.messageEdit().widget();
    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, "Try AT&F.");
    OnNextModal([](QWidget* dialog) { ClickChild(dialog, "1"); });
    ASSERT_TRUE(w.RunCommand(413));

    // The news article, in the All view: a follow-up.
    ASSERT_TRUE(w.RunCommand(403));  // every message
    ASSERT_TRUE(w.RunCommand(411));  // the last
    ASSERT_TRUE(w.RunCommand(416));
    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, "They are.");
    OnNextModal([](QWidget* dialog) { ClickChild(dialog, "1"); });
    ASSERT_TRUE(w.RunCommand(413));

    OnNextModal([](QWidget* box) { ClickBoxButton(box, QMessageBox::Yes); });  // pack the outbox
    w.close();
    test::ExpectModalsDone();

    test::TempDir out;
    UnpackResult packet = UnpackFlat(dir.File("REP/reply.zip"), out.path());
    ASSERT_TRUE(packet.ok) << packet.error;
    EXPECT_EQ(out.Read("REPLIES"), "R0000001\tmail\tbn\nR0000002\tnews\tBn\n");
    const std::vector<std::string> mails = Messages(out.Read("R0000001.MSG"));
    const std::vector<std::string> posts = Messages(out.Read("R0000002.MSG"));
    ASSERT_EQ(mails.size(), 1u);
    ASSERT_EQ(posts.size(), 1u);

    const MailMessage reply = ParseMailMessage(mails[0]);
    EXPECT_EQ(reply.Field("From"), "John Smith <john@example.net>");
    EXPECT_EQ(reply.Field("To"), "Anne Author <anne@example.org>");
    // The subject the send dialog kept, the long one of the message answered.
    EXPECT_EQ(reply.Field("Subject"), "A question about modems that needs a long subject line");
    EXPECT_EQ(reply.Field("In-Reply-To"), "<a1@example.org>");
    EXPECT_EQ(reply.Field("References"), "<a1@example.org>");
    EXPECT_EQ(reply.Field("Content-Type"), "text/plain; charset=UTF-8");
    EXPECT_THAT(std::string(reply.body), ::testing::HasSubstr("Which init string works?\n"));
    EXPECT_THAT(std::string(reply.body), ::testing::HasSubstr("Try AT&F.\n"));
    EXPECT_TRUE(ParseMailDate(reply.Field("Date")).has_value()) << reply.Field("Date");

    const MailMessage followUp = ParseMailMessage(posts[0]);
    EXPECT_EQ(followUp.Field("Newsgroups"), "comp.lang.c");
    EXPECT_EQ(followUp.Field("To"), "");
    EXPECT_EQ(followUp.Field("Subject"), "Pointers");
    EXPECT_EQ(followUp.Field("References"), "<b2@example.com>");
    EXPECT_THAT(std::string(followUp.body), ::testing::HasSubstr("They are.\n"));
}

}  // namespace
}  // namespace lp
