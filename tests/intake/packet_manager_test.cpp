#include "intake/packet_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <utime.h>

#include <ctime>

#include "formats/settings.h"
#include "platform/files.h"
#include "state/app_state.h"
#include "support/program_directory.h"
#include "support/clock.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using ::testing::ElementsAre;

int64_t LocalTime(int year, int month, int day, int hour, int minute) {
    std::tm t = test::TimeAt(year, month, day, hour, minute);
    return static_cast<int64_t>(std::mktime(&t));
}

class PacketManagerTest : public test::ProgramDirectoryTest {
protected:
    PacketManagerTest() {
    }

    std::string Put(const std::string& name, int64_t modified, size_t size = 10) {
        std::string path = dir.Write(name, std::string(size, 'x'));
        struct utimbuf times = {static_cast<time_t>(modified), static_cast<time_t>(modified)};
        utime(path.c_str(), &times);
        return path;
    }

    std::string SelectedEntry() const {
        int i = manager.list().GetSelIndex();
        return i < 0 ? "" : std::string(manager.list().At(i));
    }

    test::ScriptedUi ui;
    PacketManager manager{state, ui};
};

TEST_F(PacketManagerTest, EntriesShowNameDateTimeAndSize) {
    EXPECT_EQ(PacketEntry("MYBBS.QWK", LocalTime(1995, 3, 7, 14, 5), 48211), "MYBBS.QWK : 3-07-1995 - 14:05 > 48211");
    EXPECT_EQ(PacketEntry("a.qwk", LocalTime(2026, 12, 20, 9, 5), 0), "a.qwk : 12-20-2026 - 9:05 > 0");

    Put("QWK/LARK.QWK", LocalTime(1995, 3, 7, 14, 5), 100);
    Put("QWK/notes.txt", LocalTime(1995, 3, 8, 8, 0), 23);  // every file is listed
    Put("QWK/ab", LocalTime(1995, 3, 8, 8, 0));             // names of two characters are not
    dir.MakeDir("QWK/SUBDIR.QWK");
    manager.SetUp();
    ASSERT_EQ(manager.list().Count(), 2);
    EXPECT_EQ(manager.list().At(0), "LARK.QWK : 3-07-1995 - 14:05 > 100");
    EXPECT_EQ(manager.summary(), "QWK packets found: 2     using: 123 bytes.");
}

TEST_F(PacketManagerTest, PreselectionByFullModificationTime) {
    // Listed in this order: days 5, 20, 12 of one month.
    Put("QWK/A.QWK", LocalTime(2026, 5, 5, 10, 0));
    Put("QWK/B.QWK", LocalTime(2026, 5, 20, 10, 0));
    Put("QWK/C.QWK", LocalTime(2026, 5, 12, 10, 0));
    manager.SetUp();
    EXPECT_EQ(SelectedEntry().substr(0, 5), "B.QWK");
    manager.SetRule(PacketRule::kRecent);
    EXPECT_EQ(SelectedEntry().substr(0, 5), "C.QWK");
    manager.SetRule(PacketRule::kOldest);
    EXPECT_EQ(SelectedEntry().substr(0, 5), "A.QWK");

    // Not only the day of the month: 2 April is newer than 30 March.
    Put("QWK/A.QWK", LocalTime(2026, 3, 30, 10, 0));
    Put("QWK/B.QWK", LocalTime(2026, 4, 2, 10, 0));
    Put("QWK/C.QWK", LocalTime(2026, 4, 2, 9, 0));
    manager.SetRule(PacketRule::kNewest);
    manager.SetView(PacketDirectory::kQwk);
    EXPECT_EQ(SelectedEntry().substr(0, 5), "B.QWK");
    manager.SetRule(PacketRule::kRecent);
    EXPECT_EQ(SelectedEntry().substr(0, 5), "C.QWK");
}

TEST_F(PacketManagerTest, EmptyDirectoryChoosesNothing) {
    manager.SetUp();
    EXPECT_EQ(manager.list().Count(), 0);
    EXPECT_EQ(manager.list().GetSelIndex(), -1);
    EXPECT_EQ(manager.TakeChoice(), "");
    EXPECT_EQ(manager.summary(), "QWK packets found: 0     using: 0 bytes.");
}

TEST_F(PacketManagerTest, ChoiceIsTheAbsolutePathEvenWithBlanksInTheName) {
    std::string path = Put("QWK/my bbs.qwk", LocalTime(2026, 1, 1, 1, 1));
    manager.SetUp();
    EXPECT_EQ(manager.TakeChoice(), path);
}

TEST_F(PacketManagerTest, BrowseAddsTheFullPath) {
    Put("QWK/LARK.QWK", LocalTime(2026, 1, 2, 1, 1));
    std::string elsewhere = Put("elsewhere/OTHER.QWK", LocalTime(2026, 1, 1, 1, 1));
    manager.SetUp();
    ui.AnswerFile(elsewhere);
    manager.Browse();
    EXPECT_THAT(ui.fileDialogs, ElementsAre("open|*.*|" + dir.File("QWK")));
    ASSERT_EQ(manager.list().Count(), 2);
    EXPECT_EQ(SelectedEntry().substr(0, 8), "LARK.QWK");  // still the preselected one
    int added = manager.list().At(0) == elsewhere ? 0 : 1;
    EXPECT_EQ(manager.list().At(added), elsewhere);
    manager.list().SetSelIndex(added);
    EXPECT_EQ(manager.TakeChoice(), elsewhere);

    manager.Browse();  // cancelled: nothing added
    EXPECT_EQ(manager.list().Count(), 2);
}

TEST_F(PacketManagerTest, BackupMovesFromTheViewAndRefusesAnExistingName) {
    Put("REP/LARK.REP", LocalTime(2026, 1, 1, 1, 1), 7);
    manager.SetUp();
    EXPECT_TRUE(manager.backupOffered());
    manager.SetView(PacketDirectory::kRep);
    EXPECT_TRUE(manager.backupOffered());
    manager.Backup();
    EXPECT_FALSE(FileExists(dir.File("REP/LARK.REP")));
    EXPECT_EQ(dir.Read("BACKUPS/LARK.REP"), std::string(7, 'x'));
    EXPECT_EQ(manager.list().Count(), 0);

    Put("REP/LARK.REP", LocalTime(2026, 1, 2, 1, 1), 3);
    Put("BACKUPS/lark.rep", LocalTime(2026, 1, 2, 1, 1), 9);
    manager.SetView(PacketDirectory::kRep);
    manager.Backup();
    EXPECT_THAT(ui.Texts(), ElementsAre("Name already in BACKUPS"));
    EXPECT_EQ(ui.boxes[0].style, kBoxInformation);
    EXPECT_EQ(dir.Read("REP/LARK.REP"), std::string(3, 'x'));

    manager.SetView(PacketDirectory::kBackups);
    EXPECT_FALSE(manager.backupOffered());
    EXPECT_EQ(manager.summary().substr(0, 23), "BACKUP packets found: 2");
}

TEST_F(PacketManagerTest, DeleteAsksFirst) {
    Put("QWK/LARK.QWK", LocalTime(2026, 1, 1, 1, 1));
    manager.SetUp();
    ui.Answer(kAnswerNo);
    manager.Delete();
    EXPECT_TRUE(FileExists(dir.File("QWK/LARK.QWK")));
    ui.Answer(kAnswerYes);
    manager.Delete();
    EXPECT_FALSE(FileExists(dir.File("QWK/LARK.QWK")));
    EXPECT_EQ(manager.list().Count(), 0);
    EXPECT_EQ(ui.boxes.at(1).text, "Delete the selected packet?");
    EXPECT_EQ(ui.boxes.at(1).style, kBoxYesNoQuestion | kBoxSecondDefault);
}

TEST_F(PacketManagerTest, HelpShowsItsFiveLines) {
    manager.Help();
    ASSERT_EQ(ui.helpShown.size(), 1u);
    EXPECT_EQ(ui.helpShown[0].size(), 5u);
    EXPECT_EQ(ui.helpShown[0][4], "To avoid loading a new packet, click on Cancel.");
}

}  // namespace
}  // namespace lp
