// PACK and ROUTER as described: they list the databases and change nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "databases/mail_router.h"
#include "databases/message_files.h"
#include "databases/pack_setup.h"
#include "formats/text.h"
#include "support/program_directory.h"
#include "support/qwk_writer.h"
#include "support/scripted_ui.h"

namespace lp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::string> Entries(const StringList& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.Count(); ++i) entries.emplace_back(TrimTrailingBlanks(list.At(i)));
    return entries;
}

class PackAndRouterTest : public test::ProgramDirectoryTest {
protected:
    test::ScriptedUi ui;
};

TEST_F(PackAndRouterTest, PackListsTheDatabasesAndTheSortFieldsInSortedOrder) {
    const std::string worknotes = NameBlock("Worknotes") + test::MessageBytes(test::TestMessage{});
    dir.Write("WORKNOTE.DB", worknotes);
    dir.Write("MAIL.DB", NameBlock("Mail"));
    PackSetup pack(dir.path(), ui);
    pack.SetUp();
    EXPECT_THAT(Entries(pack.databases()), ElementsAre("Mail", "Worknotes"));
    EXPECT_EQ(pack.databases().GetSelIndex(), 0);
    EXPECT_THAT(Entries(pack.sortFields()), ElementsAre("Date", "From", "Number", "Subject", "To"));
    EXPECT_EQ(pack.sortFields().GetSelIndex(), 0);
    EXPECT_TRUE(pack.repair());
    pack.Help();
    ASSERT_EQ(ui.helpShown.size(), 1u);
    EXPECT_EQ(ui.helpShown[0].back(), "Not online yet. :<");
    EXPECT_EQ(dir.Read("WORKNOTE.DB"), worknotes);
}

TEST_F(PackAndRouterTest, WithNoDatabaseAtAllBothOpenOnAnEmptyList) {
    PackSetup pack(dir.path(), ui);
    pack.SetUp();
    EXPECT_THAT(Entries(pack.databases()), IsEmpty());
    MailRouter router(dir.path(), ui);
    router.SetUp();
    EXPECT_THAT(Entries(router.databases()), IsEmpty());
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
    EXPECT_THAT(ui.helpShown[0], ElementsAre("This feature will let you route new incoming packets",
                                             "To the databases of your choice, according to conference.", "", "",
                                             "Not online yet."));
}

}  // namespace
}  // namespace lp
