#include "shell/exit_sequence.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "platform/archive.h"
#include "platform/files.h"
#include "shell/shell_fixture.h"

namespace lp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

class ExitTest : public test::ShellTest {
protected:
    ExitTest() {
        SetUpProgram();
        for (const char* d : {"QWK", "REP", "WORK", "BACKUPS", "OUTBOX"}) dir.MakeDir(d);
        state.packetInfo().bbsName = "LARK BBS";
        state.packetInfo().packetId = "1,LARKBBS";
        DeriveReplyNames(state.packetInfo());
    }
    void Exit() { ExitSequence(state, ports, {40, 124, 712, 474}); }
};

TEST_F(ExitTest, WritesSettingsWithTheWindowAndAsksNothingWithAnEmptyOutbox) {
    Exit();
    EXPECT_THAT(ui.boxes, IsEmpty());
    EXPECT_THAT(view.calls, ElementsAre("goodbye"));
    EXPECT_EQ(dir.Read("lp.cfg").size(), 4608u);
    EXPECT_EQ(dir.Read("lp.pth").size(), 1280u);
    EXPECT_EQ(state.settings.windowWidth, 720);
    EXPECT_EQ(state.settings.windowHeight, 520);
    EXPECT_EQ(state.settings.windowY, 124);
}

TEST_F(ExitTest, PacksTheOutboxIntoTheReplyPacket) {
    dir.Write("OUTBOX/LARKBBS.MSG", std::string(256, 'm'));
    Exit();  // Save them to a reply packet? Yes
    EXPECT_THAT(ui.Texts(), ElementsAre("The OUTBOX contains messages.\r\n\r\nSave them to a reply packet?"));
    EXPECT_EQ(ui.boxes[0].style, kBoxYesNoExclamation);
    test::TempDir out;
    UnpackResult unpacked = UnpackFlat(dir.File("REP/LARKBBS.REP"), out.path());
    ASSERT_TRUE(unpacked.ok) << unpacked.error;
    EXPECT_THAT(unpacked.written, ElementsAre("LARKBBS.MSG"));
    EXPECT_EQ(out.Read("LARKBBS.MSG"), std::string(256, 'm'));
    EXPECT_TRUE(FileExists(dir.File("OUTBOX/LARKBBS.MSG")));  // kept until the next start
}

TEST_F(ExitTest, OutsideArchiverGetsThePathsAndItsFailureIsShown) {
    state.paths().archiver = "zip -j";
    dir.Write("OUTBOX/LARKBBS.MSG", "m");
    dir.Write("WORK/control.dat", "x");
    processes.result = {false, -1, false, "No such file or directory"};
    Exit();
    ASSERT_EQ(processes.runs.size(), 1u);
    EXPECT_THAT(processes.runs[0],
                ElementsAre("zip", "-j", dir.File("REP/LARKBBS.REP"), dir.File("OUTBOX/LARKBBS.MSG")));
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_THAT(ui.boxes[1].text, StartsWith("\r\nPKZip failed!"));
    EXPECT_EQ(ui.boxes[1].style, kBoxStop);
    EXPECT_FALSE(FileExists(dir.File("WORK/control.dat")));  // the sequence went on
}

// Replies for another system are no failure of the packer: they wait, and
// the box says for whom and why.
TEST_F(ExitTest, RepliesForAnotherSystemWaitAndTheBoxSaysWhy) {
    const std::string why =
        "\r\n\r\nA reply packet is made only for the system whose packet is read, and the packet read now is from "
        "LARKBBS.\r\nThey are packed at the exit after a packet from their system is read.";
    struct Case {
        const char* what;
        std::vector<std::string> outbox;  // .MSG files
        bool packetRead;
        std::vector<std::string> texts;
        std::vector<std::string> packed;  // into REP/LARKBBS.REP
    } cases[] = {
        {"only another system's", {"OTHERBBS.MSG"}, true, {"\r\nReplies for OTHERBBS wait in the OUTBOX." + why}, {}},
        {"two others'",
         {"FIDO.MSG", "OTHERBBS.MSG"},
         true,
         {"\r\nReplies for FIDO, OTHERBBS wait in the OUTBOX." + why},
         {}},
        {"no packet read",
         {"OTHERBBS.MSG"},
         false,
         {"\r\nReplies for OTHERBBS wait in the OUTBOX.\r\n\r\nA reply packet is made only for the system whose "
          "packet is read, and no packet is read now.\r\nThey are packed at the exit after a packet from their system "
          "is read."},
         {}},
        {"this system's and another's",
         {"LARKBBS.MSG", "OTHERBBS.MSG"},
         true,
         {"The OUTBOX contains messages.\r\n\r\nSave them to a reply packet?",
          "\r\nReplies for OTHERBBS wait in the OUTBOX." + why},
         {"LARKBBS.MSG"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* d : {"REP", "OUTBOX"}) {
            std::filesystem::remove_all(dir.File(d));
            dir.MakeDir(d);
        }
        for (const std::string& name : c.outbox) dir.Write("OUTBOX/" + name, std::string(128, 'm'));
        PacketInfo& info = state.packetInfo();
        info = PacketInfo{};
        if (c.packetRead) {
            info.bbsName = "LARK BBS";
            info.packetId = "1,LARKBBS";
            DeriveReplyNames(info);
        }
        ui.boxes.clear();
        Exit();
        EXPECT_EQ(ui.Texts(), c.texts);
        for (const test::ShownBox& box : ui.boxes) {
            const bool question = box.text.find("Save them") != std::string::npos;
            EXPECT_EQ(box.style, question ? kBoxYesNoExclamation : kBoxInformation);
        }
        if (c.packed.empty()) {
            EXPECT_THAT(test::NamesIn(dir.File("REP")), IsEmpty());
        } else {
            test::TempDir out;
            UnpackResult unpacked = UnpackFlat(dir.File("REP/LARKBBS.REP"), out.path());
            ASSERT_TRUE(unpacked.ok) << unpacked.error;
            EXPECT_EQ(unpacked.written, c.packed);
        }
        EXPECT_EQ(test::NamesIn(dir.File("OUTBOX")), c.outbox);  // every reply kept
    }
}

TEST_F(ExitTest, WorkIsEmptiedOnlyWhenItHoldsAPacket) {
    dir.Write("WORK/notes.txt", "x");
    Exit();
    EXPECT_TRUE(FileExists(dir.File("WORK/notes.txt")));

    dir.Write("WORK/CONTROL.DAT", "x");
    Exit();  // the default: no question
    EXPECT_THAT(test::NamesIn(dir.File("WORK")), IsEmpty());
    EXPECT_THAT(ui.boxes, IsEmpty());

    dir.Write("WORK/CONTROL.DAT", "x");
    state.settings.askEraseWorkAtExit = 1;
    ui.Answer(kAnswerNo);
    Exit();
    EXPECT_THAT(ui.Texts(), ElementsAre("\r\n\r\nErase work directory?"));
    EXPECT_TRUE(FileExists(dir.File("WORK/CONTROL.DAT")));
}

TEST_F(ExitTest, LeaveProgramAsksFirst) {
    ui.Answer(kAnswerNo);
    EXPECT_FALSE(LeaveProgram(ui, sound));
    EXPECT_TRUE(LeaveProgram(ui, sound));
    EXPECT_THAT(sound.events, ElementsAre(6, 6));
    EXPECT_EQ(ui.boxes[0].text, "\r\n\r\nSend the Larkpost on his way?");
    EXPECT_EQ(ui.boxes[0].style, kBoxYesNoExclamation);
}

}  // namespace
}  // namespace lp
