#include "platform/program_home.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using ::testing::HasSubstr;

TEST(ProgramHome, TheCommandLineThenLarkpostHomeThenLarkpostInTheUsersHome) {
    test::TempDir dir;
    const std::string option = dir.File("option"), variable = dir.File("variable"), user = dir.File("user");
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* larkpostHome;
        std::string wanted;
        std::vector<std::string> rest;
    } cases[] = {
        {"--home DIR", {"--home", option, "PACKET.QWK"}, variable.c_str(), option, {"PACKET.QWK"}},
        {"--home=DIR", {"PACKET.QWK", "--home=" + option}, variable.c_str(), option, {"PACKET.QWK"}},
        {"LARKPOST_HOME", {"PACKET.QWK"}, variable.c_str(), variable, {"PACKET.QWK"}},
        {"an empty LARKPOST_HOME", {}, "", user + "/Larkpost", {}},
        {"the user's home", {}, nullptr, user + "/Larkpost", {}},
        {"made with its missing parents", {"--home", dir.File("a/b/c")}, nullptr, dir.File("a/b/c"), {}},
        {"dots and doubled slashes", {"--home", dir.path() + "//a/./b/../x"}, nullptr, dir.File("a/x"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramHome home = ChooseProgramHome(c.arguments, c.larkpostHome, user.c_str());
        ASSERT_TRUE(home.usable.ok) << home.usable.error;
        EXPECT_EQ(home.directory, c.wanted);
        EXPECT_TRUE(DirectoryExists(c.wanted));
        EXPECT_EQ(home.rest, c.rest);
    }
}

TEST(ProgramHome, ARelativeHomeIsTakenFromTheCurrentDirectory) {
    test::TempDir dir;
    const std::string before = std::filesystem::current_path().string();
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    const ProgramHome home = ChooseProgramHome({"--home", "mail"}, nullptr, "/nonexistent");
    ASSERT_EQ(chdir(before.c_str()), 0);
    ASSERT_TRUE(home.usable.ok) << home.usable.error;
    EXPECT_EQ(home.directory, std::filesystem::canonical(dir.path()).string() + "/mail");
}

TEST(ProgramHome, AnUnusableHomeSaysWhyAndNamesTheWayOut) {
    test::TempDir dir;
    dir.Write("taken", "a file where the home would be");
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* userHome;
        const char* says;
    } cases[] = {
        {"a file in its place", {"--home", dir.File("taken")}, nullptr, "not a directory is in its place"},
        {"a file above it", {"--home", dir.File("taken/mail")}, nullptr, "Cannot create the directory"},
        {"--home without its directory", {"--home"}, nullptr, "--home needs the directory"},
        {"--home= without its directory", {"--home="}, nullptr, "--home needs the directory"},
        {"no HOME and nothing named", {}, nullptr, "HOME is not set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramHome home = ChooseProgramHome(c.arguments, nullptr, c.userHome);
        EXPECT_FALSE(home.usable.ok);
        EXPECT_THAT(home.usable.error, HasSubstr(c.says));
        EXPECT_TRUE(home.directory.empty());
    }
    EXPECT_EQ(test::NamesIn(dir.path()), std::vector<std::string>{"taken"});  // nothing made beside it
}

}  // namespace
}  // namespace lp
