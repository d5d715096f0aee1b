// A reply with a long subject through the real window, to a packet whose
// system announced HEADERS.DAT and QWKE: the send dialog takes the long text,
// the outbox carries it in kludge lines and the reply packet in HEADERS.DAT.
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "compose/send.h"
#include "formats/headers_dat.h"
#include "formats/qwk_header.h"
#include "formats/top_lines.h"
#include "formats/text.h"
#include "platform/archive.h"
#include "platform/files.h"
#include "qt/qt_cp437.h"
#include "qt/qt_edit_box.h"
#include "support/modal_driver.h"
#include "support/window_test.h"

namespace lp {
namespace {

using test::Child;
using test::ClickBoxButton;
using test::ClickChild;
using test::OnNextModal;

class LongReplyRoadTest : public test::WindowTest {};

TEST_F(LongReplyRoadTest, ALongSubjectTravelsToTheReplyPacket) {
    test::TestMessage mail;
    mail.from = "MARY JONES";
    mail.to = "JOHN SMITH";
    mail.subj = "Modem question";
    mail.lines = {"Which init string works?"};
    PacketInWork({mail});
    dir.Write("WORK/HEADERS.DAT", "[80]\r\nSender = MARY JONES\r\nSubject = Modem question\r\n");
    dir.Write("WORK/TOREADER.EXT", "ALIAS 0\r\n");
    std::unique_ptr<MainWindow> w = Start();
    ASSERT_EQ(TrimTrailingBlanks(w->state().settings.header.from), "MARY JONES");

    ASSERT_TRUE(w->RunCommand(259));
    ASSERT_TRUE(w->RunCommand(416));
    QTest::keyClicks(w->messageEdit().widget(), "Try AT&F.");
    // Longer than the dialog takes: the field keeps its first 70.
    const std::string typed = "Re: Modem question, and the init string that finally worked on the old board";
    const std::string subject = typed.substr(0, kLongFieldWidth);
    OnNextModal([&](QWidget* dialog) {
        Child<QComboBox>(dialog, "134")->setEditText(ToQString(typed));
        ClickChild(dialog, "1");
    });
    ASSERT_TRUE(w->RunCommand(413));

    const std::string outbox = dir.Read("OUTBOX/LARKBBS.MSG");
    ASSERT_GE(outbox.size(), 3u * kBlockSize);
    QwkHeader header = HeaderFromBytes(std::string_view(outbox).substr(kBlockSize));
    EXPECT_EQ(std::string(header.subj, 25), subject.substr(0, 25));
    std::string_view body = std::string_view(outbox).substr(2 * kBlockSize);
    EXPECT_EQ(ReadTopLines(body, header, Charset::kCp437).fields.subject, subject);

    OnNextModal([](QWidget* box) { ClickBoxButton(box, QMessageBox::Yes); });  // pack the outbox
    w->close();

    test::TempDir out;
    UnpackResult reply = UnpackFlat(dir.File("REP/LARKBBS.REP"), out.path());
    ASSERT_TRUE(reply.ok) << reply.error;
    EXPECT_EQ(reply.written.size(), 2u);
    EXPECT_EQ(out.Read("LARKBBS.MSG"), outbox);
    std::optional<LongFields> fields = HeadersDat::Read(out.path()).FieldsFor(kBlockSize, header);
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->subject, subject);
    EXPECT_FALSE(FileExists(dir.File("OUTBOX/HEADERS.DAT")));
}

}  // namespace
}  // namespace lp
