#include "formats/database_names.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "formats/string_list.h"
#include "support/qwk_writer.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using ::testing::ElementsAre;

struct FileNameCase {
    const char* name;
    const char* database;
    const char* file;
    const char* typed;
};

void PrintTo(const FileNameCase& c, std::ostream* out) { *out << c.name; }

class DatabaseFileNameOf : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(DatabaseFileNameOf, FirstEightCharactersUpperCase) {
    const FileNameCase& c = GetParam();
    EXPECT_EQ(DatabaseFileName(c.database), c.file);
    EXPECT_EQ(DatabaseFileNameAsTyped(c.database), c.typed);
}

INSTANTIATE_TEST_SUITE_P(
    Names, DatabaseFileNameOf,
    ::testing::Values(FileNameCase{"BlankBecomesUnderscore", "My mail", "MY_MAIL.DB", "My_mail.db"},
                      FileNameCase{"CutToEight", "Default DB", "DEFAULT_.DB", "Default_.db"},
                      FileNameCase{"FirstEightOfALongerName", "Personal notes", "PERSONAL.DB", "Personal.db"},
                      FileNameCase{"SameFirstEightSameFile", "Personal mail", "PERSONAL.DB", "Personal.db"},
                      FileNameCase{"TrailingBlanksDropped", "Mail   ", "MAIL.DB", "Mail.db"},
                      FileNameCase{"ShortWithABlank", "a b", "A_B.DB", "a_b.db"},
                      // Never another directory.
                      FileNameCase{"Slashes", "../../x", ".._.._X.DB", ".._.._x.db"}),
    ::testing::PrintToStringParamName());

std::vector<std::string> Entries(const StringList& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.Count(); ++i) entries.emplace_back(list.At(i));
    return entries;
}

TEST(DatabaseNames, RebuiltFromTheNameBlocksWhenMissing) {
    test::TempDir dir;
    test::ScriptedUi ui;
    dir.Write("PERSONAL.DB", test::Field("Personal notes", 128) + test::MessageBytes({}));
    dir.Write("my_mail.db", test::Field("My_mail.db", 128));
    dir.Write("ODD.DB", std::string("Odd\0junk", 8) + std::string(120, ' '));
    dir.Write("notes.txt", "not a database");

    StringList list;
    list.Add("stale");
    LoadDatabaseNames(dir.path(), list, ui);
    EXPECT_THAT(Entries(list), ElementsAre(test::Field("My_mail.db", 128), "Odd", test::Field("Personal notes", 128)));
    // One line per file, in directory-search order, with CR LF.
    EXPECT_EQ(dir.Read("lp.dbn"), test::Field("My_mail.db", 128) + "\r\nOdd\r\n" +
                                      test::Field("Personal notes", 128) + "\r\n");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST(DatabaseNames, ExistingListIsReadAsItStands) {
    test::TempDir dir;
    test::ScriptedUi ui;
    StringList list;
    LoadDatabaseNames(dir.path(), list, ui);  // no lp.dbn, no database: empty
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(dir.Read("lp.dbn"), "");

    dir.Write("LP.DBN", "zeta\r\nAlpha\nbeta\r\n" + std::string(300, 'x'));
    LoadDatabaseNames(dir.path(), list, ui);
    EXPECT_THAT(Entries(list), ElementsAre("Alpha", "beta", std::string(255, 'x'), "zeta"));

    dir.Write("LP.DBN", "");
    LoadDatabaseNames(dir.path(), list, ui);
    EXPECT_THAT(Entries(list), ElementsAre(""));
}

}  // namespace
}  // namespace lp
