// A reply's road through the real window for a Blue Wave packet: open it,
// answer the message to the user, and pack the outbox at exit into the
// reply packet its door takes, read back here at the kit's offsets.
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "compose/taglines.h"
#include "platform/archive.h"
#include "qt/qt_edit_box.h"
#include "shell/main_window.h"
#include "support/bluewave_packet.h"
#include "support/modal_driver.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using test::ClickBoxButton;
using test::ClickChild;
using test::OnNextModal;

std::string Text(const std::string& bytes, size_t at, size_t size) {
    const std::string field = bytes.substr(at, size);
    return field.substr(0, field.find('\0'));
}

TEST(BlueWaveReplyRoad, AReplyGoesIntoTheUplOfTheNewPacket) {
    test::TempDir dir;
    test::BwTestPacket packet;
    packet.areas = {{"1", "FIDO_ECHO", "Fido echo", 0x0029}};  // SCANNING | ECHO | POST
    test::BwTestMessage message;
    message.from = "Anne Author";
    message.to = "John Smith";
    message.subject = "Modems";
    message.number = 4464;
    message.text = " Which init string works?\r";
    packet.messages = {message};
    const std::string src = dir.MakeDir("src");
    const std::vector<std::string> files = test::WriteBlueWavePacket(src, packet);
    dir.MakeDir("QWK");
    ASSERT_TRUE(PackZip(dir.File("QWK/LARKBW.MO1"), files).ok);
    std::filesystem::remove_all(src);
    dir.Write("lp.tag", DefaultTaglineFile());

    OnNextModal([](QWidget* manager) { ClickChild(manager, "1"); });
    MainWindow w(MainWindowOptions{dir.path(), true});
    w.SetupMainWindow();
    ASSERT_EQ(w.state().totalCount, 1);
    ASSERT_TRUE(w.RunCommand(259));
    ASSERT_TRUE(w.RunCommand(416));
    QPlainTextEdit* edit = w.messageEdit().widget();
    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, "Try AT&F.");
    OnNextModal([](QWidget* dialog) { ClickChild(dialog, "1"); });
    ASSERT_TRUE(w.RunCommand(413));
    OnNextModal([](QWidget* box) { ClickBoxButton(box, QMessageBox::Yes); });  // pack the outbox
    w.close();
    test::ExpectModalsDone();

    test::TempDir out;
    UnpackResult reply = UnpackFlat(dir.File("REP/LARKBW.NEW"), out.path());
    ASSERT_TRUE(reply.ok) << reply.error;
    EXPECT_THAT(reply.written, ::testing::UnorderedElementsAre("LARKBW.UPL", "REPLY001.TXT"));
    const std::string upl = out.Read("LARKBW.UPL");
    ASSERT_EQ(upl.size(), 256u + 320u);
    EXPECT_EQ(Text(upl, 116, 44), "John Smith");
    const std::string record = upl.substr(256);
    EXPECT_EQ(Text(record, 0, 36), "John Smith");
    EXPECT_EQ(Text(record, 36, 36), "Anne Author");
    EXPECT_EQ(Text(record, 72, 72), "Modems");
    EXPECT_EQ(static_cast<unsigned char>(record[160]) | static_cast<unsigned char>(record[161]) << 8, 4464);
    EXPECT_EQ(Text(record, 164, 13), "REPLY001.TXT");
    EXPECT_EQ(Text(record, 177, 21), "FIDO_ECHO");
    const std::string text = out.Read("REPLY001.TXT");
    EXPECT_THAT(text, ::testing::HasSubstr("Which init string works?\r"));
    EXPECT_THAT(text, ::testing::HasSubstr("Try AT&F.\r"));
    EXPECT_EQ(text.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace lp
