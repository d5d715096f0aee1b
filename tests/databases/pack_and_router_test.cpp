// PACK and ROUTER as described: they list the databases and change nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "databases/mail_router.h"
#include "databases/message_files.h"
#include "databases/pack.h"
#include "databases/pack_setup.h"
#include "formats/text.h"
#include "platform/files.h"
#include "platform/load_progress.h"
#include "platform/ui.h"
#include "support/file_size_limit.h"
#include "support/program_directory.h"
#include "support/qwk_writer.h"
#include "support/scripted_ui.h"

namespace lp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using test::FileSizeLimit;

// Copies the list into a vector without the trailing blanks, so that ElementsAre can compare
// padded entries with plain literals.
std::vector<std::string> Entries(const StringList& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.Count(); ++i) entries.emplace_back(TrimTrailingBlanks(list.At(i)));
    return entries;
}

// The ui answers from a script and records each box and help page, so a test reads back what the
// user would have seen.
class PackAndRouterTest : public test::ProgramDirectoryTest {
protected:
    test::ScriptedUi ui;
    NoProgress progress;
};

// The To field stays at the TestMessage default, the same for every message, and the sort by To
// relies on that tie.
test::TestMessage Message(const std::string& num, const std::string& from, const std::string& date,
                          const std::string& subj = "TEST") {
    test::TestMessage m;
    m.num = num;
    m.from = from;
    m.date = date;
    m.subj = subj;
    m.lines = {"Body of " + num + "."};
    return m;
}

// Three messages in file order 30, 4, 100, with a damaged block after the
// first and padding at the end.
class PackTest : public PackAndRouterTest {
protected:
    PackTest() {
        // The name block and the damaged block take 128 bytes each and the padding 256. A good
        // pack therefore shrinks this file by exactly 128 + 256 = 384 bytes.
        original = NameBlock("My mail") + test::MessageBytes(Message("30", "CAROL", "01-02-03")) +
                   std::string(128, 'x') + test::MessageBytes(Message("4", "alice", "12-31-99", "Re: hello")) +
                   test::MessageBytes(Message("100", "BOB", "06-15-24")) + std::string(256, ' ');
        dir.Write("MY_MAIL.DB", original);
        dir.Write("OTHER.DB", NameBlock("Other") + test::MessageBytes(Message("1", "ZED", "01-01-01")));
    }
    // The numbers of the messages in the file, in file order.
    std::vector<std::string> Numbers(const std::string& file) const {
        // Walks the file from behind the name block. Each header holds the message number at
        // offset 1 and, at offset 116, the count of 128-byte blocks including the header itself; a
        // count of 3 moves on by 384 bytes. Use it only on packed files: a block of x's reads as
        // count 0, and the walk would not move on.
        const std::string bytes = dir.Read(file);
        std::vector<std::string> numbers;
        for (size_t at = 128; at + 128 <= bytes.size();) {
            const std::string blocks = bytes.substr(at + 116, 6);
            const int n = std::atoi(blocks.c_str());
            numbers.emplace_back(TrimTrailingBlanks(bytes.substr(at + 1, 7)));
            at += static_cast<size_t>(n) * 128;
        }
        return numbers;
    }
    // SetUp has to run before Ok, because it fills the list that the database index refers to.
    // Write the files a test wants listed before calling this.
    PackSetup Open() {
        PackSetup pack(dir.path(), ui, progress);
        pack.SetUp();
        return pack;
    }

    std::string original;
};

TEST_F(PackTest, RepairKeepsEveryReadableMessageAndTheOldFileAsBak) {
    PackSetup pack = Open();
    // The reply has to be queued first, since Ok asks its question before it returns.
    ui.Answer(kAnswerYes);
    pack.Ok({.database = 0, .repair = true});
    // An ASSERT, because the lines below index boxes[1], which would be out of range if no report
    // came.
    ASSERT_GE(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, "\r\nRepair MY_MAIL.DB now?\r\nThe old file is kept as MY_MAIL.bak.");
    // The second button, No, is the default, so pressing Enter by habit does not start a repair.
    EXPECT_EQ(ui.boxes[0].style, kBoxYesNoQuestion | kBoxSecondDefault);
    EXPECT_EQ(ui.boxes[1].text, "\r\nMY_MAIL.DB: 3 messages kept, 1 damaged blocks dropped.");
    EXPECT_THAT(Numbers("MY_MAIL.DB"), ElementsAre("30", "4", "100"));
    EXPECT_EQ(dir.Read("MY_MAIL.DB").size(), original.size() - 128 - 256);
    EXPECT_EQ(dir.Read("MY_MAIL.bak"), original);
    EXPECT_EQ(dir.Read("MY_MAIL.DB").substr(0, 128), NameBlock("My mail"));
    EXPECT_TRUE(pack.packed());
    EXPECT_FALSE(std::filesystem::exists(dir.File("temp.xdb")));
}

TEST_F(PackTest, SortPutsTheMessagesInTheOrderOfTheChosenField) {
    // The messages are chosen so that a naive comparison fails. Dates compared as text would give
    // 30, 100, 4; names compared by byte would put BOB and CAROL before alice; numbers compared as
    // text would give 100, 30, 4. The ties in Subject and To need a stable sort.
    struct Case {
        int field;  // Date, From, Number, Subject, To
        std::vector<std::string> order;
    } cases[] = {
        {0, {"4", "30", "100"}},  // 1999, 2003, 2024
        {1, {"4", "100", "30"}},  // alice, BOB, CAROL without regard to case
        {2, {"4", "30", "100"}},  // as numbers
        {3, {"4", "30", "100"}},  // "Re: hello" before "TEST", then the file's order
        {4, {"30", "4", "100"}},  // all to ALL: the file's order stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The previous case left the file sorted, so each one starts again from the unsorted
        // bytes. Otherwise the ties would be checked against the wrong file order.
        dir.Write("MY_MAIL.DB", original);
        PackSetup pack = Open();
        ui.Answer(kAnswerYes);
        // Repair is off, yet Numbers can walk the result only if the sort drops the damaged block
        // too.
        pack.Ok({.database = 0, .repair = false, .sort = true, .sortField = c.field});
        EXPECT_EQ(Numbers("MY_MAIL.DB"), c.order);
    }
}

// No, and OK with neither box checked, leave every file as it was.
TEST_F(PackTest, NothingChangesWithoutYes) {
    PackSetup pack = Open();
    // No reply is queued here: with neither box checked, Ok has to return before it asks anything.
    pack.Ok({.database = 0, .repair = false, .sort = false});
    EXPECT_THAT(ui.boxes, IsEmpty());
    ui.Answer(kAnswerNo);
    pack.Ok({.database = 0, .repair = true, .sort = true, .sortField = 4});
    // Only the question was shown; after No there is no report.
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "\r\nRepair and sort MY_MAIL.DB by To now?\r\nThe old file is kept as MY_MAIL.bak.");
    EXPECT_EQ(dir.Read("MY_MAIL.DB"), original);
    EXPECT_FALSE(std::filesystem::exists(dir.File("MY_MAIL.bak")));
    EXPECT_FALSE(pack.packed());
}

TEST_F(PackTest, AllPacksEveryDatabase) {
    PackSetup pack = Open();
    ui.Answer(kAnswerYes);
    // With all set, the index 0 does not limit the run: one question covers both databases, and
    // one report has a line for each.
    pack.Ok({.database = 0, .repair = true, .all = true});
    EXPECT_EQ(ui.boxes[0].text, "\r\nRepair all 2 databases now?\r\nEach old file is kept as its .bak copy.");
    EXPECT_EQ(ui.boxes[1].text,
              "\r\nMY_MAIL.DB: 3 messages kept, 1 damaged blocks dropped.\r\nOTHER.DB: 1 messages kept, 0 damaged "
              "blocks dropped.");
    // OTHER.DB had no damage, but it is rewritten and backed up all the same.
    EXPECT_TRUE(std::filesystem::exists(dir.File("OTHER.bak")));
}

TEST_F(PackTest, AFileThatCannotBeWrittenStaysAsItWas) {
    PackSetup pack = Open();
    const std::vector<std::string> before = test::NamesIn(dir.path());
    ui.Answer(kAnswerYes);
    {
        // The new file needs at least a name block and three headers, 4 * 128 = 512 bytes, so 300
        // stops it partway. The braces lift the limit before the checks run.
        FileSizeLimit full(300);  // the disk fills up under the new file, for root too
        pack.Ok({.database = 0, .repair = true});
    }
    ASSERT_EQ(ui.boxes.size(), 2u);
    // Only the start of the text is compared, as what follows "Cannot write" is left open.
    EXPECT_EQ(ui.boxes[1].text.rfind("\r\nMY_MAIL.DB is as it was: Cannot write ", 0), 0u) << ui.boxes[1].text;
    EXPECT_EQ(dir.Read("MY_MAIL.DB"), original);
    EXPECT_EQ(test::NamesIn(dir.path()), before);  // no .bak, no temporary
    EXPECT_FALSE(pack.packed());
}

// A pack killed while part of the new file is on the disk: the database
// keeps its bytes, and the next start's clean-up takes what was written.
TEST_F(PackTest, AKilledPackLeavesTheDatabaseAndNoTemporaryAfterTheNextStart) {
    std::vector<test::TestMessage> messages;
    for (int i = 0; i < 200; ++i) {
        test::TestMessage m = Message(std::to_string(i + 1), "CAROL", "01-02-03");
        // The text alone is 200 * 130 * 120 = 3,120,000 bytes, a little under the 3,145,728
        // asserted below. Headers and padding carry it just over, so lowering any of these figures
        // can fail the assertion.
        m.lines.assign(130, std::string(120, 'a' + i % 26));  // some 16 KB each
        messages.push_back(m);
    }
    std::string big = NameBlock("Big");
    for (const auto& m : messages) big += test::MessageBytes(m);
    ASSERT_GT(big.size(), 3u << 20);  // three times what the writer holds before it writes
    dir.Write("BIG.DB", big);
    const std::vector<std::string> before = test::NamesIn(dir.path());

    // Killed at the first report that finds a new file with bytes in it.
    class KillWhenWritten final : public LoadProgress {
    public:
        KillWhenWritten(std::string directory, std::vector<std::string> old)
            : directory_(std::move(directory)), old_(std::move(old)) {}
        // The sizes on disk decide, not the reported figures: a new file above 0 bytes shows that
        // the writer has begun to flush. SIGKILL cannot be caught, so no destructor or clean-up of
        // the pack gets to run.
        void Show(int32_t, int64_t, int64_t) override {
            for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
                const std::string name = entry.path().filename().string();
                if (std::find(old_.begin(), old_.end(), name) == old_.end() && entry.file_size() > 0) ::raise(SIGKILL);
            }
        }

    private:
        std::string directory_;
        std::vector<std::string> old_;
    };
    // The pack runs in a child process so that the kill leaves the test itself alive to inspect
    // the directory.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child must end inside this branch. _exit skips destructors and exit handlers, so it
    // neither runs the fixture's teardown nor carries on with the tests.
    if (child == 0) {
        KillWhenWritten killer(dir.path(), before);
        PackDatabase(dir.path(), "BIG.DB", PackOrder::kNumber, killer);
        ::_exit(0);  // never reached the chosen point
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A pack that finished normally would leave nothing to check, so that counts as a failure, not
    // a pass.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the pack ended before it wrote";

    EXPECT_EQ(dir.Read("BIG.DB"), big);
    // One extra name also means that no .bak has been made at this point.
    EXPECT_EQ(test::NamesIn(dir.path()).size(), before.size() + 1);  // the half-written file
    RemoveOrphanTemporaries(dir.path());                             // as start-up does
    EXPECT_EQ(test::NamesIn(dir.path()), before);
    EXPECT_EQ(dir.Read("BIG.DB"), big);
}

TEST_F(PackAndRouterTest, PackListsTheDatabasesAndTheSortFieldsInSortedOrder) {
    const std::string worknotes = NameBlock("Worknotes") + test::MessageBytes(test::TestMessage{});
    // The list shows the name from the name block, "Worknotes", not the file name. This file is
    // written first but expected second, which proves the sorting.
    dir.Write("WORKNOTE.DB", worknotes);
    // A database with a name block and no messages is still listed.
    dir.Write("MAIL.DB", NameBlock("Mail"));
    PackSetup pack(dir.path(), ui, progress);
    pack.SetUp();
    EXPECT_THAT(Entries(pack.databases()), ElementsAre("Mail", "Worknotes"));
    EXPECT_EQ(pack.databases().GetSelIndex(), 0);
    EXPECT_THAT(Entries(pack.sortFields()), ElementsAre("Date", "From", "Number", "Subject", "To"));
    EXPECT_EQ(pack.sortFields().GetSelIndex(), 0);
    EXPECT_TRUE(pack.repair());
    pack.Help();
    ASSERT_EQ(ui.helpShown.size(), 1u);
    EXPECT_THAT(ui.helpShown[0], ElementsAre("This dialog lets you fix errors that may occur in databases.",
                                             "To fix a database, click the Repair check box, and click OK.",
                                             "To sort a database by a certain field, click the Sort check box,",
                                             "And select the field to sort by from the drop-down list box.",
                                             "You are asked first, and the old file is kept as a .bak copy."));
    EXPECT_EQ(dir.Read("WORKNOTE.DB"), worknotes);
}

TEST_F(PackAndRouterTest, WithNoDatabaseAtAllBothOpenOnAnEmptyList) {
    PackSetup pack(dir.path(), ui, progress);
    pack.SetUp();
    EXPECT_THAT(Entries(pack.databases()), IsEmpty());
    MailRouter router(dir.path(), ui);
    router.SetUp();
    EXPECT_THAT(Entries(router.databases()), IsEmpty());
    // An empty list has no selection, hence -1; with at least one database the first entry, 0, is
    // selected.
    EXPECT_EQ(router.databases().GetSelIndex(), -1);
}

TEST_F(PackAndRouterTest, TheRouterListsTheDatabasesAndHelpsWithItsLines) {
    dir.Write("MAIL.DB", NameBlock("Mail"));
    MailRouter router(dir.path(), ui);
    router.SetUp();
    EXPECT_THAT(Entries(router.databases()), ElementsAre("Mail"));
    EXPECT_EQ(router.databases().GetSelIndex(), 0);
    router.Help();
    ASSERT_EQ(ui.helpShown.size(), 1u);
    // The match is exact, including the two empty lines before the last one.
    EXPECT_THAT(ui.helpShown[0],
                ElementsAre("This feature will let you route new incoming packets",
                            "To the databases of your choice, according to conference.", "", "", "Not online yet."));
}

}  // namespace
}  // namespace lp
