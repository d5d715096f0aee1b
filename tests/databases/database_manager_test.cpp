#include "databases/database_manager.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "databases/message_files.h"
#include "formats/string_list.h"
#include "formats/text.h"
#include "platform/load_progress.h"
#include "intake/loader.h"
#include "intake/open_packet.h"
#include "platform/text_buffer.h"
#include "support/fake_ports.h"
#include "support/program_directory.h"
#include "support/quiet_views.h"
#include "support/qwk_writer.h"
#include "support/scripted_ui.h"
#include "view/navigation.h"

namespace lp {
namespace {

using test::MessageBytes;
using test::TestMessage;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr const char* kNotUnique = "\r\nSorry, the first 8 letters of folder names must be unique!";

TestMessage Msg(std::string from, std::string subj) {
    TestMessage m;
    m.from = std::move(from);
    m.subj = std::move(subj);
    return m;
}

// The reading side as the window runs it: the loader's scan and the
// selector's mapping of the current source.
class LoaderReading : public DatabaseReading {
public:
    LoaderReading(AppState& state, Ui& ui) : state_(state), ui_(ui) {}
    void ScanSource() override {
        ResetIndexes(state_);
        ScanMessageFile(state_, ui_, sound_, progress_);
    }
    void SelectCurrentSource() override { lp::SelectCurrentSource(state_); }

private:
    AppState& state_;
    Ui& ui_;
    SilentSound sound_;
    NoProgress progress_;
};

class DatabaseManagerTest : public test::ProgramDirectoryTest {
protected:
    // Writes a database file and lists it the way start-up does.
    void Database(const std::string& file, const std::string& name, const std::vector<TestMessage>& messages = {}) {
        std::string bytes = NameBlock(name);
        for (const TestMessage& m : messages) bytes += MessageBytes(m);
        dir.Write(file, bytes);
    }
    // lp.dbn from the files, the selector as start-up fills it, the dialog set up.
    void Start() {
        std::filesystem::remove(dir.File("lp.dbn"));
        FillDatabaseSelector(state, ui);
        manager.SetUp();
        ui.boxes.clear();
    }
    std::vector<std::string> Entries(const StringList& list) const {
        std::vector<std::string> entries;
        for (int i = 0; i < list.Count(); ++i) entries.emplace_back(TrimTrailingBlanks(list.At(i)));
        return entries;
    }
    std::string Selected(const StringList& list) const {
        int i = list.GetSelIndex();
        return i < 0 ? "(none)" : TrimTrailingBlanks(list.At(i));
    }
    void Pick(const std::string& name) {
        for (int i = 0; i < manager.names().Count(); ++i)
            if (TrimTrailingBlanks(manager.names().At(i)) == name) manager.names().SetSelIndex(i);
    }
    std::string NamesFile() const { return dir.Read("lp.dbn"); }

    TextBuffer edit;
    test::ScriptedUi ui;
    test::RecordingSound sound;
    LoaderReading reading{state, ui};
    DatabaseManager manager{state, edit, ui, sound, reading};
};

// --- Set-up and OK ---

TEST_F(DatabaseManagerTest, SetUpSelectsTheLastIndexWhenItIsInTheList) {
    Database("MAIL.DB", "Mail");
    Database("WORKNOTE.DB", "Worknotes");
    struct Case {
        int last;
        const char* selected;
    } cases[] = {{1, "Worknotes"}, {0, "Mail"}, {2, "Mail"}, {-1, "Mail"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        state.lastDatabaseIndex = c.last;
        Start();
        EXPECT_EQ(Selected(manager.names()), c.selected);
        EXPECT_FALSE(manager.databaseOpened());
    }
    EXPECT_EQ(NamesFile(), NameBlock("Mail") + "\r\n" + NameBlock("Worknotes") + "\r\n");
}

TEST_F(DatabaseManagerTest, OkKeepsTheSelectedIndexForTheNextOpening) {
    Database("MAIL.DB", "Mail");
    Database("WORKNOTE.DB", "Worknotes");
    Start();
    Pick("Worknotes");
    manager.Ok();
    EXPECT_EQ(state.lastDatabaseIndex, 1);
}

TEST_F(DatabaseManagerTest, HelpShowsTheFiveLines) {
    manager.Help();
    ASSERT_EQ(ui.helpShown.size(), 1u);
    EXPECT_EQ(ui.helpShown[0].size(), 5u);
    EXPECT_EQ(ui.helpShown[0][0], "Use Add to apend the current message to the selected database.");
}

// --- New ---

TEST_F(DatabaseManagerTest, NewMakesTheFileAndListsItEverywhere) {
    Start();
    ui.AnswerInput("my mail");
    manager.New();
    EXPECT_EQ(dir.Read("MY_MAIL.DB"), "my mail" + std::string(121, ' '));
    EXPECT_THAT(ui.prompts, ElementsAre("Larkpost|Enter new folder name:||255"));
    EXPECT_EQ(Selected(manager.names()), "my mail");
    EXPECT_THAT(Entries(state.DatabaseSelector), ElementsAre("INBOX", "my mail", "OUTBOX"));
    EXPECT_EQ(Selected(state.DatabaseSelector), "INBOX");  // the source shown before
    EXPECT_EQ(NamesFile(), NameBlock("my mail") + "\r\n");
    EXPECT_THAT(ui.boxes, IsEmpty());
}

TEST_F(DatabaseManagerTest, NewRefusesANameThatIsTakenAndAcceptsAMerePrefix) {
    Database("PERSONAL.DB", "Personal mail");
    struct Case {
        const char* name;
        bool refused;
    } cases[] = {
        {"Personal notes", true},                   // PERSONAL.DB again
        {"PERSONAL MAIL", true},                    // the same name
        {"inbox", true},                            // the selector's fixed entries
        {"OUTBOX  ", true},       {"Pers", false},  // PERS.DB is another file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        const std::string before = NamesFile();
        ui.AnswerInput(c.name);
        manager.New();
        if (c.refused) {
            ASSERT_EQ(ui.boxes.size(), 1u);
            EXPECT_EQ(ui.boxes[0].text, kNotUnique);
            EXPECT_EQ(ui.boxes[0].style, kBoxStop);
            EXPECT_EQ(NamesFile(), before);
            EXPECT_EQ(manager.names().Count(), 1);
        } else {
            EXPECT_THAT(ui.boxes, IsEmpty());
            EXPECT_EQ(dir.Read("PERS.DB"), NameBlock("Pers"));
        }
    }
    EXPECT_THAT(test::NamesIn(dir.path()),
                ElementsAre("BACKUPS", "OUTBOX", "PERS.DB", "PERSONAL.DB", "QWK", "REP", "WORK", "lp.dbn"));
}

TEST_F(DatabaseManagerTest, NewEndsOnCancelOrABlankName) {
    Start();
    ui.AnswerInput(std::nullopt);
    manager.New();
    ui.AnswerInput("   ");
    manager.New();
    EXPECT_EQ(manager.names().Count(), 0);
    EXPECT_THAT(ui.boxes, IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(dir.File(".DB")));
}

// --- Open ---

TEST_F(DatabaseManagerTest, OpenLoadsTheFolderAndSelectsItsTwin) {
    Database("MAIL.DB", "Mail", {Msg("JOE", "one"), Msg("ANN", "two")});
    Database("MAILBAG.DB", "Mailbag", {Msg("SUE", "three")});
    state.settings.currentPosition = 7;
    Start();
    Pick("Mail");
    manager.Open();
    EXPECT_EQ(state.settings.messageSource, MessageSource::kDatabase);
    EXPECT_EQ(state.settings.sourceFileName, "MAIL.DB");
    EXPECT_EQ(state.totalCount, 2);
    EXPECT_EQ(state.personalCount, 0);
    EXPECT_EQ(state.viewMode, ViewMode::kOther);
    EXPECT_EQ(state.settings.currentPosition, 1);
    EXPECT_EQ(Selected(state.DatabaseSelector), "Mail");  // the padded list name, not the Mailbag prefix
    EXPECT_EQ(state.lastDatabaseIndex, 0);
    EXPECT_TRUE(manager.databaseOpened());
    EXPECT_THAT(ui.boxes, IsEmpty());
}

TEST_F(DatabaseManagerTest, OpenOfAnEmptyFolderSaysSo) {
    Database("EMPTY.DB", "Empty");
    Start();
    manager.Open();
    EXPECT_THAT(ui.Texts(), ElementsAre("\r\nThat database has no messages yet!"));
    EXPECT_EQ(state.totalCount, 0);
    EXPECT_TRUE(manager.databaseOpened());
}

TEST_F(DatabaseManagerTest, OpenWithoutASelectionLoadsNothing) {
    Database("MAIL.DB", "Mail", {Msg("JOE", "one")});
    Start();
    manager.names().SetSelIndex(-1);
    manager.Open();
    EXPECT_EQ(state.settings.sourceFileName, "MESSAGES.DAT");
    EXPECT_FALSE(manager.databaseOpened());
}

// --- Rename ---

TEST_F(DatabaseManagerTest, RenameKeepsEveryMessageAndFollowsTheCurrentSource) {
    const std::vector<TestMessage> messages = {Msg("JOE", "one"), Msg("ANN", "two")};
    Database("PERSONAL.DB", "Personal", messages);
    Database("MAIL.DB", "Mail");
    Start();
    Pick("Personal");
    manager.Open();
    ui.AnswerInput("Private");
    manager.Rename();
    EXPECT_THAT(ui.prompts.back(), "Larkpost|Enter new folder name:|Personal|255");
    std::string expected = NameBlock("Private");
    for (const TestMessage& m : messages) expected += MessageBytes(m);
    EXPECT_EQ(dir.Read("PRIVATE.DB"), expected);
    EXPECT_FALSE(std::filesystem::exists(dir.File("PERSONAL.DB")));
    EXPECT_EQ(NamesFile(), NameBlock("Mail") + "\r\n" + NameBlock("Private") + "\r\n");
    EXPECT_THAT(Entries(manager.names()), ElementsAre("Mail", "Private"));
    EXPECT_EQ(Selected(manager.names()), "Private");
    EXPECT_THAT(Entries(state.DatabaseSelector), ElementsAre("INBOX", "Mail", "OUTBOX", "Private"));
    EXPECT_EQ(state.settings.sourceFileName, "PRIVATE.DB");
    EXPECT_EQ(Selected(state.DatabaseSelector), "Private");
    EXPECT_THAT(ui.Texts(), ElementsAre("\r\nDatabase renamed!"));

    // The view goes on reading the messages in the new file.
    test::QuietReadingView view;
    Reading r{state, edit, ui, sound, view};
    ShowMessage(r);
    EXPECT_EQ(TrimTrailingBlanks(state.header().from), "JOE");
}

TEST_F(DatabaseManagerTest, RenameWithinOneFileChangesOnlyTheNameBlock) {
    const std::string messages = MessageBytes(Msg("JOE", "one"));
    dir.Write("PERSONAL.DB", NameBlock("Personal mail") + messages);
    Start();
    ui.AnswerInput("Personal notes");
    manager.Rename();
    EXPECT_EQ(dir.Read("PERSONAL.DB"), NameBlock("Personal notes") + messages);
    EXPECT_THAT(Entries(manager.names()), ElementsAre("Personal notes"));
    EXPECT_THAT(Entries(state.DatabaseSelector), ElementsAre("INBOX", "OUTBOX", "Personal notes"));
    EXPECT_THAT(ui.Texts(), ElementsAre("\r\nDatabase renamed!"));
}

TEST_F(DatabaseManagerTest, RenameNeverTakesAnotherDatabasesFileOrAFixedName) {
    Database("PERSONAL.DB", "Personal", {Msg("JOE", "one")});
    Database("WORKNOTE.DB", "Worknotes", {Msg("ANN", "two")});
    const std::string personal = dir.Read("PERSONAL.DB"), other = dir.Read("WORKNOTE.DB");
    // Worknote pad is another name with the same file; WORKNOTES the same name.
    for (const char* name : {"Worknote pad", "WORKNOTES", "INBOX", "outbox"}) {
        SCOPED_TRACE(name);
        Start();
        const std::string names = NamesFile();
        Pick("Personal");
        ui.AnswerInput(name);
        manager.Rename();
        EXPECT_THAT(ui.Texts(), ElementsAre(kNotUnique));
        EXPECT_EQ(dir.Read("PERSONAL.DB"), personal);
        EXPECT_EQ(dir.Read("WORKNOTE.DB"), other);
        EXPECT_EQ(NamesFile(), names);
        EXPECT_THAT(Entries(manager.names()), ElementsAre("Personal", "Worknotes"));
        EXPECT_THAT(Entries(state.DatabaseSelector), ElementsAre("INBOX", "OUTBOX", "Personal", "Worknotes"));
    }
}

TEST_F(DatabaseManagerTest, RenameWithNothingSelectedSaysThereIsNothingToRename) {
    Start();
    manager.Rename();
    EXPECT_THAT(ui.Texts(), ElementsAre("\r\nThere are no folders to rename!"));
    EXPECT_THAT(ui.prompts, IsEmpty());
}

TEST_F(DatabaseManagerTest, RenameOfAMailFolderAfterReopeningKeepsInboxAndOutbox) {
    Start();
    ui.AnswerInput("Mail");
    manager.New();
    manager.SetUp();  // the dialog opened again: the names come padded from lp.dbn
    ui.AnswerInput("Letters");
    manager.Rename();
    EXPECT_THAT(Entries(state.DatabaseSelector), ElementsAre("INBOX", "Letters", "OUTBOX"));
    EXPECT_EQ(dir.Read("LETTERS.DB"), NameBlock("Letters"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("MAIL.DB")));
}

// --- Delete ---

TEST_F(DatabaseManagerTest, DeleteAsksErasesAndSelectsTheEntryBefore) {
    Database("MAIL.DB", "Mail");
    Database("NOTES.DB", "Notes");
    Database("WORK.DB", "Work");
    Start();
    Pick("Notes");
    ui.Answer(kAnswerCancel);
    manager.Delete();
    EXPECT_TRUE(std::filesystem::exists(dir.File("NOTES.DB")));
    EXPECT_EQ(manager.names().Count(), 3);

    manager.Delete();
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].text, "OK to delete database:\r\nNotes");
    EXPECT_EQ(ui.boxes[1].style, kBoxOkCancelQuestion | kBoxSecondDefault);
    EXPECT_FALSE(std::filesystem::exists(dir.File("NOTES.DB")));
    EXPECT_THAT(Entries(manager.names()), ElementsAre("Mail", "Work"));
    EXPECT_EQ(Selected(manager.names()), "Mail");
    EXPECT_THAT(Entries(state.DatabaseSelector), ElementsAre("INBOX", "Mail", "OUTBOX", "Work"));
    EXPECT_EQ(Selected(state.DatabaseSelector), "INBOX");
    EXPECT_EQ(NamesFile(), NameBlock("Mail") + "\r\n" + NameBlock("Work") + "\r\n");
}

TEST_F(DatabaseManagerTest, DeleteOfTheCurrentSourceLeavesTheSelectorOnNoEntry) {
    Database("MAIL.DB", "Mail", {Msg("JOE", "one")});
    Start();
    manager.Open();
    manager.Delete();
    EXPECT_THAT(Entries(state.DatabaseSelector), ElementsAre("INBOX", "OUTBOX"));
    EXPECT_EQ(Selected(state.DatabaseSelector), "(none)");
    EXPECT_EQ(manager.names().Count(), 0);
    // The last name is gone from lp.dbn too, so it does not come back.
    manager.SetUp();
    EXPECT_EQ(manager.names().Count(), 0);
    ui.boxes.clear();
    manager.Delete();
    EXPECT_THAT(ui.Texts(), ElementsAre("\r\nThere are no folders to delete!"));
}

TEST_F(DatabaseManagerTest, DeleteOfAFolderWhoseFileIsGoneStillRemovesTheEntry) {
    Database("MAIL.DB", "Mail");
    Database("GONE.DB", "Gone");
    Start();
    std::filesystem::remove(dir.File("GONE.DB"));
    Pick("Gone");
    manager.Delete();
    EXPECT_THAT(Entries(manager.names()), ElementsAre("Mail"));
    EXPECT_THAT(Entries(state.DatabaseSelector), ElementsAre("INBOX", "Mail", "OUTBOX"));
}

TEST_F(DatabaseManagerTest, DeleteWithoutASelectionErasesNothing) {
    Database("MAIL.DB", "Mail");
    Start();
    manager.names().SetSelIndex(-1);
    manager.Delete();
    EXPECT_THAT(ui.boxes, IsEmpty());
    EXPECT_TRUE(std::filesystem::exists(dir.File("MAIL.DB")));
}

// --- Add ---

TEST_F(DatabaseManagerTest, AddAppendsTheShownMessageWithItsOwnNumberDateAndTime) {
    TestMessage shown = Msg("JOE", "Meeting");
    shown.num = "4711";
    shown.date = "12-24-93";
    shown.time = "18:30";
    Database("SOURCE.DB", "Source", {shown});
    Database("KEEP.DB", "Keep");
    Start();
    Pick("Source");
    manager.Open();
    test::QuietReadingView view;
    Reading r{state, edit, ui, sound, view};
    ShowMessage(r);
    Pick("Keep");
    manager.Add();
    EXPECT_THAT(ui.Texts(), ElementsAre("Message appended to folder:\r\nKeep"));
    const std::string kept = dir.Read("KEEP.DB");
    ASSERT_EQ(kept.size(), 128u + MessageBytes(shown).size());
    EXPECT_EQ(kept.substr(129, 7), "4711   ");
    EXPECT_EQ(kept.substr(136, 13), "12-24-9318:30");
    EXPECT_EQ(kept.substr(128 + 46, 25), test::Field("JOE", 25));
}

TEST_F(DatabaseManagerTest, AddWithoutASelectionWritesNothing) {
    Start();
    manager.Add();
    EXPECT_THAT(ui.boxes, IsEmpty());
    EXPECT_THAT(test::NamesIn(dir.path()), ElementsAre("BACKUPS", "OUTBOX", "QWK", "REP", "WORK"));
}

// --- Failing file operations, on a small file system of their own ---

// A tmpfs mounted over a folder, so a test can fill it or make it
// read-only; only root may mount.
class SmallDisk {
public:
    explicit SmallDisk(std::string path) : path_(std::move(path)) {
        mounted_ = geteuid() == 0 && ::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=64k,mode=0755") == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }
    // Writes a filler until the file system takes no more.
    void Fill() const {
        int fd = ::open((path_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const std::string chunk(512, 'x');
        while (::write(fd, chunk.data(), chunk.size()) > 0) {
        }
        ::close(fd);
    }
    bool MakeReadOnly() const {
        return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
    }

private:
    std::string path_;
    bool mounted_ = false;
};

class DatabaseDiskTest : public DatabaseManagerTest {
protected:
    void SetUp() override {
        if (!disk.mounted()) GTEST_SKIP() << "needs root and a tmpfs mount for a full or read-only disk";
        state.programDirectory = diskPath;
        Database("PERSONAL.DB", "Personal", {Msg("JOE", "one"), Msg("ANN", "two")});
        std::filesystem::remove(Path("lp.dbn"));
        FillDatabaseSelector(state, ui);
        manager.SetUp();
        ui.boxes.clear();
        original = Read("PERSONAL.DB");
        names = Read("lp.dbn");
    }
    void Database(const std::string& file, const std::string& name, const std::vector<TestMessage>& messages) {
        std::string bytes = NameBlock(name);
        for (const TestMessage& m : messages) bytes += MessageBytes(m);
        std::ofstream(Path(file), std::ios::binary) << bytes;
    }
    std::string Path(const std::string& name) const { return diskPath + "/" + name; }
    std::string Read(const std::string& name) const {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Nothing of the folder changed, on disk or in the lists.
    void ExpectUnchanged() const {
        EXPECT_EQ(Read("PERSONAL.DB"), original);
        EXPECT_EQ(Read("lp.dbn"), names);
        EXPECT_THAT(Entries(manager.names()), ElementsAre("Personal"));
        EXPECT_THAT(Entries(state.DatabaseSelector), ElementsAre("INBOX", "OUTBOX", "Personal"));
    }

    std::string diskPath = dir.MakeDir("disk");
    SmallDisk disk{diskPath};
    std::string original, names;
};

TEST_F(DatabaseDiskTest, RenameOnAFullDiskKeepsTheOldFolder) {
    disk.Fill();
    ui.AnswerInput("Private");
    manager.Rename();
    ExpectUnchanged();
    EXPECT_FALSE(std::filesystem::exists(Path("PRIVATE.DB")));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_THAT(ui.boxes[0].text, HasSubstr("The folder was not copied."));
}

TEST_F(DatabaseDiskTest, InAReadOnlyDirectoryNothingIsListedOrReportedDone) {
    ASSERT_TRUE(disk.MakeReadOnly());
    ui.AnswerInput("Private");
    manager.Rename();
    ui.AnswerInput("New one");
    manager.New();
    manager.Delete();
    ExpectUnchanged();
    const std::vector<std::string> texts = ui.Texts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_THAT(texts[0], HasSubstr("The folder was not copied."));
    EXPECT_THAT(texts[1], HasSubstr("NEW_ONE.DB"));  // New names the file it could not make
    EXPECT_EQ(texts[2], "OK to delete database:\r\nPersonal");
    EXPECT_THAT(texts[3], HasSubstr("Cannot erase " + Path("PERSONAL.DB")));
    EXPECT_THAT(texts[3], HasSubstr("The folder was not deleted."));
}

TEST_F(DatabaseDiskTest, AddOnAFullDiskReportsNoSuccess) {
    // Longer than the room left in the file's last page.
    for (int line = 0; line < 100; ++line) edit.Append(std::string(70, 'x') + "\r\n");
    disk.Fill();
    manager.Add();
    EXPECT_EQ(Read("PERSONAL.DB"), original);
    ASSERT_FALSE(ui.boxes.empty());
    for (const test::ShownBox& box : ui.boxes) EXPECT_THAT(box.text, ::testing::Not(HasSubstr("appended")));
}

}  // namespace
}  // namespace lp
