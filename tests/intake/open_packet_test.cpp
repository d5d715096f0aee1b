#include "intake/open_packet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "formats/settings.h"
#include "platform/load_progress.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/sound.h"
#include "state/app_state.h"
#include "support/program_directory.h"
#include "support/quiet_views.h"
#include "support/fake_ports.h"
#include "support/qwk_writer.h"
#include "support/raw_zip.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using test::FakeDialogs;
using test::FakeProcesses;
using test::RecordingSound;

class RecordingView : public test::QuietPacketView {
public:
    explicit RecordingView(const AppState& s) : state(s) {}
    void ShowWelcome() override { calls.push_back("welcome:" + std::to_string(state.totalCount)); }
    void ShowMessage() override { calls.push_back("message:" + std::to_string(state.totalCount)); }
    void ShowNoMessage() override { calls.push_back("no message"); }
    const AppState& state;
    std::vector<std::string> calls;
};

class OpenPacketTest : public test::ProgramDirectoryTest {
protected:
    OpenPacketTest() {
    }

    // A packet as a BBS sends it: control.dat and MESSAGES.DAT zipped by Info-ZIP.
    std::string ZipPacket(const std::string& name, const std::vector<test::TestMessage>& messages,
                          const char* controlName = "CONTROL.DAT", const char* messagesName = "MESSAGES.DAT") {
        std::string build = dir.MakeDir("build-" + name);
        dir.Write("build-" + name + "/" + controlName, test::ControlDat({}));
        dir.Write("build-" + name + "/" + messagesName, test::MessageFile(messages));
        std::string packet = dir.File("QWK/" + name);
        std::string command = "cd '" + build + "' && zip -q -j '" + packet + "' " + controlName + " " + messagesName;
        EXPECT_EQ(std::system(command.c_str()), 0);
        return packet;
    }

    bool Open() { return OpenQwk(state, dialogs, view, ui, sound, processes, progress); }

    test::ScriptedUi ui;
    RecordingSound sound;
    FakeProcesses processes;
    FakeDialogs dialogs;
    RecordingView view{state};
    NoProgress progress;
};

TEST_F(OpenPacketTest, OpensAZipMadeByInfoZip) {
    test::TestMessage toMe;
    toMe.to = "JOHN SMITH";
    dialogs.choice = ZipPacket("LARK.QWK", {toMe, test::TestMessage{}});
    dir.Write("WORK/stale.txt", "from the last packet");
    state.settings.sourceFileName = "MY_MAIL.DB";
    state.settings.messageSource = MessageSource::kDatabase;
    FillDatabaseSelector(state, ui);

    EXPECT_TRUE(Open());
    EXPECT_THAT(sound.events, ElementsAre(20));
    EXPECT_FALSE(FileExists(dir.File("WORK/stale.txt")));
    EXPECT_EQ(state.totalCount, 2);
    EXPECT_EQ(state.personalCount, 1);
    EXPECT_EQ(state.packetInfo().bbsName, "LARK BBS");
    EXPECT_EQ(state.packetInfo().repFileName, "LARKBBS.REP");
    EXPECT_EQ(state.settings.messageSource, MessageSource::kInbox);
    EXPECT_EQ(state.DatabaseSelector.At(state.DatabaseSelector.GetSelIndex()), "INBOX");
    EXPECT_THAT(view.calls, ElementsAre("welcome:0", "message:2"));
    EXPECT_THAT(test::NamesIn(dir.File("WORK")), ElementsAre("CONTROL.DAT", "MESSAGES.DAT"));
    EXPECT_TRUE(processes.runs.empty());  // the built-in unpacker did it
    EXPECT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
}

// What the progress window is told, in order.
class RecordingProgress final : public LoadProgress {
public:
    void Open() override { calls.push_back("open load"); }
    void Show(int32_t, int64_t, int64_t) override {}
    void OpenUnpack() override { calls.push_back("open unpack"); }
    void ShowUnpacked(int64_t done, int64_t size) override {
        EXPECT_GE(done, lastDone);
        EXPECT_LE(done, size);
        lastDone = done;
        packetSize = size;
    }
    void Close() override { calls.push_back("close"); }
    std::vector<std::string> calls;
    int64_t lastDone = 0, packetSize = 0;
};

TEST_F(OpenPacketTest, TheBuiltInUnpackShowsHowMuchOfThePacketItRead) {
    std::vector<test::TestMessage> many(400);
    for (auto& m : many) m.lines.assign(20, std::string(70, 'x'));
    dialogs.choice = ZipPacket("BIG.QWK", many);
    RecordingProgress recording;

    EXPECT_TRUE(OpenQwk(state, dialogs, view, ui, sound, processes, recording));

    EXPECT_THAT(recording.calls, ElementsAre("open unpack", "close", "open load", "close"));
    EXPECT_EQ(recording.packetSize, static_cast<int64_t>(std::filesystem::file_size(dialogs.choice)));
    EXPECT_GT(recording.lastDone, recording.packetSize / 2);

    // An outside program tells nothing: no window that would stand still.
    recording.calls.clear();
    state.paths().unarchiver = "unzip -o -d";
    EXPECT_TRUE(Unpack(state, dialogs.choice, ui, processes, recording));
    EXPECT_TRUE(recording.calls.empty());
}

TEST_F(OpenPacketTest, LowerCaseMemberNamesAreFoundToo) {
    dialogs.choice = ZipPacket("lower.qwk", {test::TestMessage{}}, "control.dat", "messages.dat");
    EXPECT_TRUE(Open());
    EXPECT_EQ(state.totalCount, 1);
}

TEST_F(OpenPacketTest, CancelLeavesEverythingAsItWas) {
    dir.Write("WORK/CONTROL.DAT", "old");
    state.MessageOffsets.Insert("128", -1);
    state.totalCount = 1;
    EXPECT_FALSE(Open());
    EXPECT_EQ(dialogs.managerRuns, 1);
    EXPECT_EQ(dir.Read("WORK/CONTROL.DAT"), "old");
    EXPECT_EQ(state.totalCount, 1);
    EXPECT_EQ(state.MessageOffsets.Count(), 1);
    EXPECT_TRUE(view.calls.empty());
}

TEST_F(OpenPacketTest, TruncatedZipIsReportedAndLoadsNothing) {
    std::string packet = ZipPacket("CUT.QWK", {test::TestMessage{}});
    std::string bytes = dir.Read("QWK/CUT.QWK");
    dir.Write("QWK/CUT.QWK", bytes.substr(0, bytes.size() / 2));
    dialogs.choice = packet;
    state.packetInfo().bbsName.clear();
    EXPECT_TRUE(Open());
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_THAT(ui.boxes[0].text, HasSubstr("The unarchiver failed"));
    EXPECT_EQ(state.totalCount, 0);
    // WORK was emptied: what was on show goes too.
    EXPECT_THAT(view.calls, ElementsAre("welcome:0", "no message"));
}

// Packets that carry a whole CONTROL.DAT and MESSAGES.DAT and are refused
// all the same: nothing of them stays in WORK, nothing is loaded.
struct RefusedCase {
    const char* name;
    std::function<std::string(const std::string& control, const std::string& messages)> zip;
    const char* says;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class RefusedPacket : public OpenPacketTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedPacket, LeavesNothingInWorkAndLoadsNothing) {
    const RefusedCase& c = GetParam();
    const std::string packet = dir.Write("QWK/LARKBBS.QWK", c.zip(test::ControlDat({}), test::MessageFile({{}, {}})));
    dialogs.choice = packet;
    state.packetInfo().bbsName = "LARK BBS";  // the packet read before, as lp.cfg keeps it

    EXPECT_TRUE(Open());

    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_THAT(ui.boxes[0].text, HasSubstr("The unarchiver failed"));
    EXPECT_THAT(ui.boxes[0].text, HasSubstr("Cannot unpack " + packet + ": " + c.says));
    EXPECT_THAT(test::NamesIn(dir.File("WORK")), ::testing::IsEmpty());
    EXPECT_EQ(state.totalCount, 0);
    EXPECT_EQ(state.MessageOffsets.Count(), 0);
    EXPECT_THAT(view.calls, ElementsAre("welcome:0", "no message"));
}

INSTANTIATE_TEST_SUITE_P(
    Packets, RefusedPacket,
    ::testing::Values(
        RefusedCase{"OverlapBomb",
                    [](const std::string& control, const std::string& messages) {
                        return test::OverlapBomb({{"CONTROL.DAT", control}, {"MESSAGES.DAT", messages}}, 100,
                                                 std::string(64 * 1024, '\0'));
                    },
                    "it is damaged: the data of 0.DAT and 1.DAT overlap"},
        RefusedCase{"DamagedLastMember",
                    [](const std::string& control, const std::string& messages) {
                        test::RawZip zip;
                        zip.AddMember("CONTROL.DAT", control);
                        zip.AddMember("MESSAGES.DAT", messages);
                        uint32_t at = zip.AddLocal("BLT-0.1", "a bulletin");
                        zip.AddEntry("BLT-0.1", "A bulletin", at);  // a CRC-32 of other bytes
                        return zip.Bytes();
                    },
                    "BLT-0.1: "}),
    ::testing::PrintToStringParamName());

TEST_F(OpenPacketTest, OutsideUnarchiverGetsEachPathAsOneArgument) {
    state.paths().unarchiver = "unzip -o -d";
    std::string packet = dir.File("QWK/my packet;$(rm -rf x) 'q\".qwk");
    dir.Write("WORK/CONTROL.DAT", "the program wrote this");
    EXPECT_TRUE(Unpack(state, packet, ui, processes, progress));
    ASSERT_EQ(processes.runs.size(), 1u);
    EXPECT_THAT(processes.runs[0], ElementsAre("unzip", "-o", "-d", packet, dir.File("WORK")));
    EXPECT_THAT(ui.busyCalls, ElementsAre(true, false));
    EXPECT_TRUE(ui.boxes.empty());
}

struct FailureCase {
    const char* name;
    ProcessResult result;
    const char* says;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class OutsideUnarchiverFailure : public OpenPacketTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(OutsideUnarchiverFailure, IsToldApart) {
    const FailureCase& c = GetParam();
    state.paths().unarchiver = "unarj e";
    processes.result = c.result;
    EXPECT_FALSE(Unpack(state, "/x/P.QWK", ui, processes, progress));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_THAT(ui.boxes[0].text, HasSubstr(c.says));
    EXPECT_THAT(ui.boxes[0].text, HasSubstr("unarj e /x/P.QWK"));
    EXPECT_THAT(ui.boxes[0].text, HasSubstr(c.result.output.substr(0, 5)));
    EXPECT_THAT(test::NamesIn(dir.File("WORK")), ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutsideUnarchiverFailure,
    ::testing::Values(
        FailureCase{"CouldNotStart", {false, -1, false, "No such file or directory"}, "could not be started"},
        FailureCase{"ExitStatus", {true, 3, false, "bad archive\n"}, "failed (exit status 3)"},
        FailureCase{"Crashed", {true, 0, true, ""}, "stopped before it finished"},
        FailureCase{"LeftWorkEmpty", {true, 0, false, ""}, "WORK is empty"}),
    ::testing::PrintToStringParamName());

TEST_F(OpenPacketTest, EraseWorkDeletesFilesOnly) {
    dir.Write("WORK/MESSAGES.DAT", "x");
    dir.Write("WORK/keep/inner.txt", "x");
    dir.Write("outside.txt", "precious");
    ASSERT_EQ(symlink(dir.File("outside.txt").c_str(), dir.File("WORK/link").c_str()), 0);
    EXPECT_TRUE(EraseWork(state, ui));
    EXPECT_THAT(test::NamesIn(dir.File("WORK")), ElementsAre("keep"));
    EXPECT_EQ(dir.Read("outside.txt"), "precious");
}

TEST_F(OpenPacketTest, EraseWorkRefusesDirectoriesThatHoldMore) {
    dir.Write("lp.cfg", "settings");
    const char* home = std::getenv("HOME");
    std::vector<std::string> unsafe = {dir.path(), dir.path() + "/", ".", std::string(dir.path()) + "/WORK/..",
                                       "/", "/tmp/.."};
    if (home && *home) unsafe.push_back(home);
    std::string parent = dir.path().substr(0, dir.path().find_last_of('/'));
    unsafe.push_back(parent);
    // The user's own folders: the same, inside one, or holding one.
    for (const char* kept : {"QWK", "REP", "BACKUPS", "OUTBOX", "QWK/", "REP/new", "OUTBOX/x/y"})
        unsafe.push_back(dir.File(kept));
    dir.Write("QWK/LARKBBS.QWK", "unread");
    dir.Write("OUTBOX/LARKBBS.MSG", "unsent");

    for (const std::string& work : unsafe) {
        ui.boxes.clear();
        state.paths().workDir = work;
        EXPECT_FALSE(EraseWork(state, ui)) << work;
        ASSERT_EQ(ui.boxes.size(), 1u) << work;
        EXPECT_THAT(ui.boxes[0].text, HasSubstr("is not emptied"));
    }
    EXPECT_EQ(dir.Read("lp.cfg"), "settings");
    EXPECT_EQ(dir.Read("QWK/LARKBBS.QWK"), "unread");
    EXPECT_EQ(dir.Read("OUTBOX/LARKBBS.MSG"), "unsent");

    // A packet folder set elsewhere is followed there.
    state.paths().qwkDir = dir.MakeDir("mail/QWK");
    state.paths().workDir = dir.File("mail");
    EXPECT_FALSE(EraseWork(state, ui));

    // Beside them all is where WORK belongs.
    state.paths().workDir = "WORK";
    EXPECT_TRUE(EraseWork(state, ui));
}

TEST_F(OpenPacketTest, CheckPacketsSetsTheFourFlags) {
    CheckPackets(state);
    EXPECT_FALSE(state.workHasControl || state.qwkHasPacket || state.repHasReply || state.outboxHasMessages);
    dir.Write("WORK/Control.Dat", "");
    dir.Write("QWK/lark.qw1", "");
    dir.Write("REP/LARK.REP", "");
    dir.Write("OUTBOX/LARKBBS.MSG", "");
    CheckPackets(state);
    EXPECT_TRUE(state.workHasControl && state.qwkHasPacket && state.repHasReply && state.outboxHasMessages);
}

struct SourceCase {
    const char* name;
    const char* source;
    const char* selected;
};

void PrintTo(const SourceCase& c, std::ostream* out) { *out << c.name; }

class SelectCurrentSourceOf : public OpenPacketTest, public ::testing::WithParamInterface<SourceCase> {
protected:
    SelectCurrentSourceOf() {
        dir.Write("lp.dbn", "Default DB\r\nDefaults old\r\nDEF\r\n");
        FillDatabaseSelector(state, ui);
    }
};

TEST_P(SelectCurrentSourceOf, MapsExactly) {
    const SourceCase& c = GetParam();
    state.settings.sourceFileName = c.source;
    SelectCurrentSource(state);
    EXPECT_EQ(state.DatabaseSelector.At(state.DatabaseSelector.GetSelIndex()), c.selected) << c.source;
}

INSTANTIATE_TEST_SUITE_P(Sources, SelectCurrentSourceOf,
                         ::testing::Values(SourceCase{"DefaultDatabase", "DEFAULT_.DB", "Default DB"},
                                           SourceCase{"Inbox", "MESSAGES.DAT", "INBOX"},
                                           SourceCase{"Outbox", "MYBBS.MSG", "OUTBOX"},
                                           SourceCase{"DatabaseNamedLikeTheDefault", "DEFAULTS.DB", "Defaults old"},
                                           SourceCase{"ShortDatabaseName", "DEF.DB", "DEF"},
                                           SourceCase{"InboxInLowerCase", "messages.dat", "INBOX"}),
                         ::testing::PrintToStringParamName());

TEST_F(OpenPacketTest, SelectCurrentSourceSelectsNothingForASourceWithoutEntry) {
    dir.Write("lp.dbn", "Default DB\r\nDefaults old\r\nDEF\r\n");
    FillDatabaseSelector(state, ui);
    state.settings.sourceFileName = "messages.dat";
    SelectCurrentSource(state);
    // No entry (a default database not made yet): nothing is selected,
    // never the first entry, nor what was selected before.
    state.settings.sourceFileName = "UNKNOWN.DB";
    SelectCurrentSource(state);
    EXPECT_EQ(state.DatabaseSelector.GetSelIndex(), -1);
}

TEST_F(OpenPacketTest, SaveRepAndPacketInfo) {
    SaveRep(ui);
    EXPECT_THAT(ui.Texts(), ElementsAre("Not working yet. Just exit program, it will ask."));
    EXPECT_EQ(ui.boxes[0].style, kBoxOk);
    state.packetInfo().bbsName = "LARK BBS";
    PacketInfoDialog(state, dialogs, sound);
    EXPECT_EQ(dialogs.shownBbs, "LARK BBS");
    EXPECT_THAT(sound.events, ElementsAre(20));
}

}  // namespace
}  // namespace lp
