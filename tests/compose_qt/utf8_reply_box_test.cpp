// A reply to a UTF-8 message in the box on screen, which holds characters:
// quoting, cutting the long lines and a failed write keep them, and what
// went out is what the box holds.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "compose/compose_dialogs.h"
#include "compose/reply.h"
#include "compose/send.h"
#include "compose/taglines.h"
#include "formats/packet_info.h"
#include "formats/qwk_header.h"
#include "platform/files.h"
#include "qt/qt_edit_box.h"
#include "state/app_state.h"
#include "support/clock.h"
#include "support/fake_ports.h"
#include "support/quiet_views.h"
#include "support/qwk_writer.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

const std::string kIvan =
    "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD \xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2";  // Иван Петров
const std::string kHello = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82!";           // Привет!
const std::string kWord = "\xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE";                     // слово
const std::string kA = "\xE3\x81\x82";                                                    // あ

std::string Repeat(const std::string& text, int times, const std::string& between = "") {
    std::string out;
    for (int i = 0; i < times; ++i) out += (i > 0 ? between : "") + text;
    return out;
}

class TakesWhatItOpensWith : public ComposeDialogs {
public:
    std::optional<SendChoice> RunSend(const SendStart& start) override {
        return SendChoice{start.to, start.subject, std::nullopt, true};
    }
};

TEST(Utf8ReplyBoxTest, TheBoxKeepsTheCharactersFromQuoteToOutbox) {
    test::TempDir dir;
    AppState state;
    state.programDirectory = dir.path();
    PacketInfo& info = state.packetInfo();
    info.bbsName = "Lark's Nest BBS";
    info.packetId = "0,LARKNEST";
    info.userName = "JANE DOE";
    DeriveReplyNames(info);
    state.paths().workDir = "WORK";
    dir.Write("WORK/HEADERS.DAT", "x");
    HeaderFields& h = state.header();
    h.status = " ";
    h.to = test::Field("JANE DOE", 25);
    h.from = test::Field(kIvan, 25);
    h.subj = test::Field(kHello, 25);
    h.num = "1017";
    state.charset = Charset::kUtf8;
    state.settings.colorTextView = 0;
    state.settings.quoteBox = 0;
    state.settings.tagDontChange = 1;
    state.settings.tagPickRandom = 0;
    state.settings.currentTagline = "Larks rise early.";

    QtEditBox box;
    box.AppendUtf8(kHello + "\r\n" + Repeat(kWord, 15, " ") + " " + Repeat(kA, 10) + "\r\n");
    test::ScriptedUi ui;
    test::QuietComposeView view;
    ReplyToMessage(state, box, {}, ui, view);
    const std::string quoted = "\xD0\x98\xD0\x9F> ";  // ИП>
    ASSERT_EQ(box.TextUtf8(),
              quoted + kHello + "\r\n" + quoted + Repeat(kWord, 15, " ") + " " + Repeat(kA, 10) + "\r\n\r\n\r\n");
    EXPECT_EQ(box.LineLength(0), 11);  // one position a character

    TaglineState tags;
    TakesWhatItOpensWith dialog;
    test::RecordingSound sound;
    auto send = [&] {
        return SendToOutbox(state, tags, box, dialog, ui, sound, [] { return test::TimeAt(1994, 7, 3, 14, 5); });
    };
    // OUTBOX cannot be made: the write fails and the box is as it was.
    const std::string before = box.TextUtf8();
    dir.Write("OUTBOX", "a file in the way");
    ASSERT_EQ(send(), SendOutcome::kFailed);
    EXPECT_EQ(box.TextUtf8(), before);

    RemoveFile(dir.File("OUTBOX"));
    ASSERT_EQ(send(), SendOutcome::kSent);
    // The long line is cut at its last blank within 77 characters.
    const std::vector<std::string> lines = {quoted + kHello,
                                            quoted + Repeat(kWord, 12, " "),
                                            Repeat(kWord, 3, " ") + " " + Repeat(kA, 10),
                                            "",
                                            "",
                                            "",
                                            "---",
                                            " \xE2\x96\xA0 LP 1.15  \xE2\x96\xA0 Larks rise early."};
    std::string shown;
    for (const std::string& line : lines) shown += (shown.empty() ? "" : "\r\n") + line;
    EXPECT_EQ(box.TextUtf8(), shown);

    const std::string outbox = dir.Read("OUTBOX/LARKNEST.MSG");
    ASSERT_GE(outbox.size(), 2u * kBlockSize);
    const QwkHeader header = HeaderFromBytes(std::string_view(outbox).substr(kBlockSize));
    EXPECT_EQ(std::string(header.to, 25), test::Field("???? ??????", 25));
    std::string body = "To: " + kIvan + "\nSubject: " + kHello + "\n\n";
    for (const std::string& line : lines) body += line + "\n";
    EXPECT_EQ(outbox.substr(2 * kBlockSize, body.size()), body);
}

}  // namespace
}  // namespace lp
