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

TEST(DatabaseFileName, FirstEightCharactersUpperCase) {
    struct Case { const char* name; const char* file; const char* typed; } cases[] = {
        {"My mail", "MY_MAIL.DB", "My_mail.db"},
        {"Default DB", "DEFAULT_.DB", "Default_.db"},
        {"Personal notes", "PERSONAL.DB", "Personal.db"},
        {"Personal mail", "PERSONAL.DB", "Personal.db"},
        {"Mail   ", "MAIL.DB", "Mail.db"},
        {"a b", "A_B.DB", "a_b.db"},
        {"../../x", ".._.._X.DB", ".._.._x.db"},  // never another directory
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DatabaseFileName(c.name), c.file) << c.name;
        EXPECT_EQ(DatabaseFileNameAsTyped(c.name), c.typed) << c.name;
    }
}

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
