#include "intake/packet_inspector.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "platform/archive.h"
#include "support/qwk_writer.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct InspectRun {
    int status = -1;
    std::string out, err;
};

InspectRun Inspect(const std::vector<std::string>& arguments) {
    InspectRun run;
    std::ostringstream out, err;
    auto options = ParseInspectArguments(arguments, err);
    run.status = options ? RunInspector(*options, out, err) : 2;
    run.out = out.str();
    run.err = err.str();
    return run;
}

test::TestMessage Msg(const std::string& to, const std::string& blocks = "") {
    test::TestMessage m;
    m.to = to;
    m.from = "JOHN SMITH";
    m.subj = "Caf\x82 talk";  // CP437 e-acute
    if (!blocks.empty()) m.blocksField = blocks;
    return m;
}

TEST(PacketInspector, ReportsAnUnpackedPacket) {
    test::TempDir dir;
    test::TestControl control;
    control.conferences = {{"0", "Main Board"}, {"7", "GENERAL"}};
    dir.Write("control.dat", test::ControlDat(control));
    dir.Write("MESSAGES.DAT", test::MessageFile({Msg("ALL"), Msg("JOHN SMITH"), Msg("X", "0"), Msg("BOB")}));
    InspectRun run = Inspect({"--lines", "2", dir.path()});
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* line : {"source: Inbox\n", "bbsName: LARK BBS\n", "userName: JOHN SMITH\n",
                             "bbsId: LARKBBS\n", "repFileName: LARKBBS.REP\n", "conference: 7 = GENERAL - 7\n",
                             "box: Message size error in header.\\r\\nSkipping this errant message!\n",
                             "box: NumBlocks was 0\n", "totalCount: 3\n", "personalCount: 1\n",
                             "allCount: 1\n", "viewMode: Personal\n", "messages: 3\n",
                             "conferenceSelector: Main Board - 0 : 3 @ 128\n"})
        EXPECT_THAT(run.out, HasSubstr(line));
    // Message lines in UTF-8, only the first two.
    EXPECT_THAT(run.out, HasSubstr("message: 128 : JOHN SMITH > ALL"));
    EXPECT_THAT(run.out, HasSubstr(" : Caf\xC3\xA9 talk"));
    EXPECT_THAT(run.out, HasSubstr("message: 384 : "));
    EXPECT_THAT(run.out, Not(HasSubstr("message: 768 : ")));
}

TEST(PacketInspector, ControlBytesOfControlDatArePrintedEscaped) {
    test::TempDir dir;
    test::TestControl control;
    control.bbsName = std::string("LARK\0BBS\x1b[2J", 12);
    control.sysopName = "Sam\x7fSysop";
    control.conferences = {{"0", "Main\x07" "Board"}};
    dir.Write("control.dat", test::ControlDat(control));
    dir.Write("MESSAGES.DAT", test::MessageFile({Msg("ALL")}));
    InspectRun run = Inspect({dir.path()});
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* line : {"bbsName: LARK\\x00BBS\\x1B[2J\n", "sysopName: Sam\\x7FSysop\n",
                             "conference: 0 = Main\\x07Board - 0\n", "conferenceSelector: Main\\x07Board - 0 : 1 @ 128\n"})
        EXPECT_THAT(run.out, HasSubstr(line));
    // Nothing raw reaches the terminal: no byte below blank but the line ends.
    EXPECT_EQ(run.out.find_first_of(std::string("\0\x01\x07\x1b\x7f", 5)), std::string::npos) << run.out;
}

TEST(PacketInspector, UserOverrideAndDatabaseSource) {
    test::TempDir dir;
    std::string file = dir.Write("folder.db", test::MessageFile({Msg("BOB"), Msg("ALL")}));
    InspectRun run = Inspect({"--user", "bob", file});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("source: Database\n"));
    EXPECT_THAT(run.out, HasSubstr("personalCount: 1\n"));
    EXPECT_THAT(run.out, HasSubstr("viewMode: Other\n"));

    run = Inspect({"--source", "inbox", "--user", "bob", file});
    EXPECT_THAT(run.out, HasSubstr("viewMode: Personal\n"));
}

TEST(PacketInspector, UnpacksAQwkPacketFirst) {
    test::TempDir dir;
    std::string control = dir.Write("src/CONTROL.DAT", test::ControlDat({}));
    std::string messages = dir.Write("src/MESSAGES.DAT", test::MessageFile({Msg("ALL"), Msg("BOB")}));
    ASSERT_TRUE(PackZip(dir.File("LARKBBS.QWK"), {control, messages}).ok);
    InspectRun run = Inspect({dir.File("LARKBBS.QWK")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("packet: " + dir.File("LARKBBS.QWK") + "\n"));
    EXPECT_THAT(run.out, HasSubstr("bbsName: LARK BBS\n"));
    EXPECT_THAT(run.out, HasSubstr("totalCount: 2\n"));

    dir.Write("BROKEN.QWK", "PK\x03\x04 not really a zip");
    run = Inspect({dir.File("BROKEN.QWK")});
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, HasSubstr("larkpost-inspect: Cannot unpack"));
    EXPECT_EQ(run.out, "");
}

TEST(PacketInspector, APacketWithoutABbsInItsControlFileLoadsNothing) {
    for (const char* control : {static_cast<const char*>(""), static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(control ? "empty control.dat" : "no control.dat");
        test::TempDir dir;
        std::vector<std::string> files = {dir.Write("src/MESSAGES.DAT", test::MessageFile({Msg("ALL")}))};
        if (control) files.push_back(dir.Write("src/CONTROL.DAT", control));
        ASSERT_TRUE(PackZip(dir.File("LARKBBS.QWK"), files).ok);

        InspectRun run = Inspect({dir.File("LARKBBS.QWK")});

        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_THAT(run.out, HasSubstr("note: control.dat is missing or names no BBS, so nothing is loaded\n"));
        EXPECT_THAT(run.out, HasSubstr("totalCount: 0\n"));
        EXPECT_THAT(run.out, Not(HasSubstr("message: ")));
    }
}

TEST(PacketInspector, UnreadableInputIsOneLineAndNonZero) {
    test::TempDir dir;
    struct Case { std::vector<std::string> args; const char* says; } cases[] = {
        {{dir.File("missing.dat")}, "no such file"},
        {{dir.path()}, "no MESSAGES.DAT"},
        {{"--source", "inbox", "--source", "nowhere", "x"}, "unknown source"},
        {{"--lines", "many", "x"}, "--lines"},
        {{}, "usage"},
        {{"--source", "outbox", dir.Write("X.MSG", "")}, "OUTBOX"},
    };
    for (const auto& c : cases) {
        InspectRun run = Inspect(c.args);
        EXPECT_NE(run.status, 0);
        EXPECT_THAT(run.err, HasSubstr(c.says));
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
}  // namespace lp

namespace lp {
namespace {

// --find prints each message that holds the text, with its first line
// that does, as the window shows it.
TEST(PacketInspector, FindPrintsEachMessageThatHoldsTheText) {
    test::TempDir dir;
    dir.Write("control.dat", test::ControlDat({}));
    test::TestMessage first = Msg("ALL"), second = Msg("BOB"), third = Msg("SUE");
    first.lines = {"Hello.", "The new Modem works."};
    second.lines = {"nothing"};
    third.lines = {"A MODEM, again."};
    dir.Write("MESSAGES.DAT", test::MessageFile({first, second, third}));

    InspectRun run = Inspect({"--lines", "0", "--find", "modem", dir.path()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("found: 128 | The new Modem works.\nfound: 640 | A MODEM, again.\n"));
    run = Inspect({"--lines", "0", "--find", "MODEM", "--match-case", dir.path()});
    EXPECT_THAT(run.out, HasSubstr("found: 640 | A MODEM, again.\n"));
    EXPECT_THAT(run.out, Not(HasSubstr("found: 128")));
    run = Inspect({"--lines", "0", "--find", "Caf\xC3\xA9", "--whole-words", dir.path()});
    EXPECT_THAT(run.out, HasSubstr("found: 128 | Caf\xC3\xA9 talk\nfound: 384 | Caf\xC3\xA9 talk\n"));
    EXPECT_EQ(Inspect({"--find"}).status, 2);
}

}  // namespace
}  // namespace lp
