// A reply to a UTF-8 message of today's most-used producer, through the real
// window's keys (Ctrl+R, Ctrl+S) to the reply packet made at exit: read back
// byte by byte, it threads on the system by number and by id and carries a
// HEADERS.DAT section for its message.
#include <QAction>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "formats/qwk_header.h"
#include "platform/archive.h"
#include "qt/qt_edit_box.h"
#include "tables/command_ids.h"
#include "shell_qt/todays_window.h"

namespace lp {
namespace {

using test::ClickBoxButton;
using test::ClickChild;
using test::OnNextModal;

class TodaysReplyWindowTest : public test::TodaysWindowTest {};

// The lines of a body, split at byte end; the padding behind the last one
// left off.
std::vector<std::string> LinesOf(std::string_view body, char end) {
    std::vector<std::string> lines;
    for (size_t at = 0, next; (next = body.find(end, at)) != std::string_view::npos; at = next + 1)
        lines.emplace_back(body.substr(at, next - at));
    return lines;
}

TEST_F(TodaysReplyWindowTest, AReplyToAUtf8MessageThreadsOnTheSystem) {
    test::TodayOptions o;
    o.count = 60;
    o.seed = 5;
    o.utf8Share = 1;  // every message UTF-8, Jürgen's too
    o.announceMsgId = true;
    std::unique_ptr<MainWindow> w = Open(o);
    const test::TodayMessage& m = packet.messages[static_cast<size_t>(General(1))];
    ASSERT_TRUE(m.utf8);
    ASSERT_EQ(m.from, "Jürgen Groß-Schönfeld");
    ASSERT_FALSE(m.messageId.empty());
    Pick(*w, m.headerOffset);
    ASSERT_EQ(OnShow(*w), m.headerOffset);

    // Reply from the edit box, quoting the message, and type a line.
    w->action(command::kEditBox)->trigger();
    Key(*w, Qt::Key_R, Qt::ControlModifier);
    QPlainTextEdit* edit = w->messageEdit().widget();
    ASSERT_TRUE(edit->isVisible());
    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, "Danke schoen.");
    QString dialog;
    OnNextModal([&](QWidget* send) {
        dialog = send->objectName();
        ClickChild(send, "1");
    });
    Key(*w, Qt::Key_S, Qt::ControlModifier);
    test::ExpectModalsDone();
    EXPECT_EQ(dialog.toStdString(), "MESSAGE");

    OnNextModal([](QWidget* box) { ClickBoxButton(box, QMessageBox::Yes); });  // pack the outbox
    w->close();

    test::TempDir out;
    UnpackResult reply = UnpackFlat(dir.File("REP/LARKBBS.REP"), out.path());
    ASSERT_TRUE(reply.ok) << reply.error;
    const std::string file = out.Read("LARKBBS.MSG");
    ASSERT_GE(file.size(), 3u * kBlockSize);
    ASSERT_EQ(file.size() % kBlockSize, 0u);
    const QwkHeader header = HeaderFromBytes(std::string_view(file).substr(kBlockSize, kBlockSize));
    const int32_t blocks = ParseNumBlocks(header);
    ASSERT_EQ(file.size(), static_cast<size_t>(blocks + 1) * kBlockSize) << "one reply";

    // The header: the number answered in the reference field, the author's
    // name in CP437 as To.
    EXPECT_EQ(TrimTrailingBlanks(std::string(header.ref, sizeof header.ref)), std::to_string(m.number));
    std::string to = "J\x81rgen Gro\xE1-Sch\x94nfeld";
    to.resize(sizeof header.to, ' ');
    EXPECT_EQ(std::string(header.to, sizeof header.to), to);
    EXPECT_EQ(ConferenceOf(header), m.conference);

    // The body: its lines end as its charset's do, the @REPLY line naming
    // the message answered comes first, and the quote keeps each line
    // whole, π included (in CP437 π is the line end).
    const std::string body = file.substr(2 * kBlockSize);
    const bool utf8 = body.find('\n') != std::string::npos && body.find('\xE3') == std::string::npos;
    const std::vector<std::string> lines = LinesOf(body, utf8 ? '\n' : '\xE3');
    ASSERT_FALSE(lines.empty()) << body;
    EXPECT_EQ(lines[0], "@REPLY: " + m.messageId);
    const std::string quoted = utf8 ? "JG> Viele Grüße aus München."
                                    : "JG> Viele Gr\x81\xE1"
                                      "e aus M\x81nchen.";
    EXPECT_NE(std::find(lines.begin(), lines.end(), quoted), lines.end()) << body;
    bool piLine = false;
    for (const std::string& line : lines)
        piLine = piLine || (line.rfind("JG> Der Kreisumfang ist 2", 0) == 0 && line.size() > 40 &&
                            line.ends_with("r, sagte der Lehrer."));
    EXPECT_TRUE(piLine) << "the quote of the π line is cut: " << body;
    // What was typed, behind the left margin the typing rules keep.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return BlanksTrimmed(line) == "Danke schoen.";
    })) << body;
    RecordProperty("replyCharset", utf8 ? "utf-8" : "cp437");

    // HEADERS.DAT: a section for the one message, named by its header's
    // offset, naming the message answered; Utf8 = true exactly when the
    // body is UTF-8.
    const std::string headers = out.Read("HEADERS.DAT");
    ASSERT_FALSE(headers.empty()) << "no HEADERS.DAT in the reply packet";
    EXPECT_EQ(headers.rfind("[80]", 0), 0u) << headers;
    size_t sections = 0;
    for (size_t at = 0; (at = headers.find('[', at)) != std::string::npos; ++at)
        if (at == 0 || headers[at - 1] == '\n') ++sections;
    EXPECT_EQ(sections, 1u) << headers;
    EXPECT_NE(headers.find("In-Reply-To"), std::string::npos) << headers;
    EXPECT_NE(headers.find(m.messageId), std::string::npos) << headers;
    const bool markedUtf8 =
        headers.find("Utf8 = true") != std::string::npos || headers.find("Utf8: true") != std::string::npos;
    EXPECT_EQ(markedUtf8, utf8) << headers;
}

}  // namespace
}  // namespace lp
