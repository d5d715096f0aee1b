#include "shell/startup.h"

#include <gmock/gmock.h>

#include "formats/settings_files.h"
#include "formats/text.h"
#include "platform/archive.h"
#include "platform/files.h"
#include "shell/shell_fixture.h"
#include "support/qwk_writer.h"

namespace lp {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class StartupTest : public test::ShellTest {
protected:
    // A packet as it lies in WORK after an unpack.
    void UnpackedPacketInWork(std::vector<test::TestMessage> messages = {test::TestMessage{}}) {
        dir.Write("WORK/CONTROL.DAT", test::ControlDat({}));
        dir.Write("WORK/MESSAGES.DAT", test::MessageFile(messages));
    }
};

TEST_F(StartupTest, FirstStartInAnEmptyDirectory) {
    SetUpProgram();
    StartupPacket(state, ports);
    EXPECT_THAT(test::NamesIn(dir.path()), ElementsAre("BACKUPS", "OUTBOX", "QWK", "REP", "WORK"));
    EXPECT_THAT(view.calls, Contains("notice:No INBOX or QWK packets found.\r\n"));
    EXPECT_EQ(state.viewMode, ViewMode::kOther);
    EXPECT_EQ(state.settings.messageSource, MessageSource::kDatabase);
    EXPECT_EQ(state.settings.sourceFileName, "DEFAULT_.DB");
    EXPECT_EQ(state.totalCount, 0);
    EXPECT_EQ(dialogs.managerRuns, 0);
    EXPECT_EQ(state.DatabaseSelector.Count(), 2);  // INBOX and OUTBOX
    EXPECT_THAT(ui.boxes, IsEmpty());
    EXPECT_FALSE(state.editBusy);
}

TEST_F(StartupTest, TemporaryFilesOfAKilledWriteAreRemoved) {
    SetUpProgram();
    dir.Write("lp.cfg.tmp-999999999-0", "half a settings file");
    dir.Write("REP/LARKBBS.REP.tmp-999999999-1", "half a reply packet");
    dir.Write("OUTBOX/LARKBBS.bak.tmp-999999999", "a backup link");
    dir.Write("REP/LARKBBS.REP", "the reply packet");
    dir.Write("temp.xdb", "half a database, as earlier versions named it");
    dir.Write("NOTES.DB", "a database");
    StartupPacket(state, ports);
    EXPECT_THAT(test::NamesIn(dir.File("REP")), ElementsAre("LARKBBS.REP"));
    EXPECT_THAT(test::NamesIn(dir.File("OUTBOX")), IsEmpty());
    EXPECT_FALSE(FileExists(dir.File("lp.cfg.tmp-999999999-0")));
    EXPECT_FALSE(FileExists(dir.File("temp.xdb")));
    EXPECT_TRUE(FileExists(dir.File("NOTES.DB")));
}

TEST_F(StartupTest, KeepingWorkReadsThePacketAgainWithoutUnpacking) {
    SetUpProgram();
    test::TestMessage toMe;
    toMe.to = "JOHN SMITH";
    UnpackedPacketInWork({toMe, test::TestMessage{}});
    dir.Write("QWK/NEWER.QWK", "not opened");
    ui.Answer(kAnswerNo);
    StartupPacket(state, ports);
    EXPECT_THAT(ui.Texts(), ElementsAre("\r\nErase WORK directory?"));
    EXPECT_EQ(ui.boxes[0].style, kBoxYesNoQuestion);
    EXPECT_EQ(dialogs.managerRuns, 0);
    EXPECT_EQ(state.totalCount, 2);
    EXPECT_EQ(state.viewMode, ViewMode::kPersonal);
    EXPECT_EQ(state.packetInfo().bbsName, "LARK BBS");
    EXPECT_THAT(view.calls, ElementsAre("refresh", "welcome", "message", "taglines"));
    EXPECT_EQ(state.DatabaseSelector.At(state.DatabaseSelector.GetSelIndex()), "INBOX");
}

TEST_F(StartupTest, ErasingWorkThenOpensTheNewPacket) {
    SetUpProgram();
    UnpackedPacketInWork();
    std::string control = dir.Write("src/CONTROL.DAT", test::ControlDat({}));
    std::string messages = dir.Write("src/MESSAGES.DAT", test::MessageFile({{}, {}, {}}));
    dir.MakeDir("QWK");
    ASSERT_TRUE(PackZip(dir.File("QWK/LARKBBS.QWK"), {control, messages}).ok);
    dialogs.choice = dir.File("QWK/LARKBBS.QWK");
    StartupPacket(state, ports);  // Erase WORK? answered Yes
    EXPECT_EQ(dialogs.managerRuns, 1);
    EXPECT_THAT(sound.events, ElementsAre(20));
    EXPECT_EQ(state.totalCount, 3);
    EXPECT_EQ(state.settings.messageSource, MessageSource::kInbox);
    EXPECT_EQ(state.settings.sourceFileName, "MESSAGES.DAT");
}

TEST_F(StartupTest, CancelledPacketManagerFallsBackToTheDefaultDatabase) {
    SetUpProgram();
    dir.Write("QWK/LARKBBS.QWK", "a packet");
    dir.Write("DEFAULT_.DB", test::Field("Default DB", 128) + test::MessageBytes({}));
    StartupPacket(state, ports);
    EXPECT_EQ(dialogs.managerRuns, 1);
    EXPECT_EQ(state.settings.messageSource, MessageSource::kDatabase);
    EXPECT_EQ(state.totalCount, 1);
    EXPECT_EQ(TrailingBlanksTrimmed(state.DatabaseSelector.At(state.DatabaseSelector.GetSelIndex())), "Default DB");
    EXPECT_THAT(view.calls, ElementsAre("message", "refresh", "welcome", "taglines"));
}

TEST_F(StartupTest, OffersToDeleteTheOldReplyPacketAndOutbox) {
    // A run before this one read a packet: the reply names come from lp.cfg.
    Settings stored;
    SetPathDefaults(stored.paths, dir.path());
    stored.packetInfo.bbsName = "LARK BBS";
    stored.packetInfo.packetId = "7,LARKBBS";
    test::ScriptedUi quiet;
    ASSERT_TRUE(WriteSettings(dir.path(), stored, quiet));
    SetUpProgram();
    dir.Write("REP/LARKBBS.REP", "uploaded");
    dir.Write("OUTBOX/LARKBBS.MSG", "uploaded");
    ui.Answer(kAnswerYes);
    ui.Answer(kAnswerNo);
    StartupPacket(state, ports);
    EXPECT_THAT(ui.Texts(), ElementsAre("The REP dir contains a reply packet.\r\n\r\nDelete reply packet?",
                                        "The OUTBOX contains messages.\r\n\r\nDelete outbox messages?"));
    EXPECT_FALSE(FileExists(dir.File("REP/LARKBBS.REP")));
    EXPECT_TRUE(FileExists(dir.File("OUTBOX/LARKBBS.MSG")));
}

}  // namespace
}  // namespace lp
