#include "platform/program_aliases.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace lp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Two directories standing for PATH, filled with programs that do nothing.
class ProgramAliasesTest : public ::testing::Test {
protected:
    std::string Install(const std::string& folder, const std::string& name) {
        std::string path = bin.Write(folder + "/" + name, "#!/bin/sh\nexit 0\n");
        chmod(path.c_str(), 0755);
        return path;
    }
    std::string Dir(const std::string& folder) { return bin.MakeDir(folder); }
    ProgramLookup Lookup() { return PathLookup(Dir("first") + ":" + Dir("second")); }

    test::TempDir bin;
    test::TempDir home;
};

TEST_F(ProgramAliasesTest, TheFirstDirectoryOfPathWinsAndOnlyExecutableFilesCount) {
    std::string second = Install("second", "kcalc");
    EXPECT_EQ(Lookup()("kcalc"), second);
    std::string first = Install("first", "kcalc");
    EXPECT_EQ(Lookup()("kcalc"), first);

    bin.Write("first/galculator", "not a program");  // no execute permission
    bin.MakeDir("first/xcalc");
    EXPECT_EQ(Lookup()("galculator"), std::nullopt);
    EXPECT_EQ(Lookup()("xcalc"), std::nullopt);
    EXPECT_EQ(Lookup()("first/kcalc"), std::nullopt);  // a name, never a path
}

// An empty or relative entry of PATH would pick programs from wherever the
// program happened to be started.
TEST_F(ProgramAliasesTest, EmptyAndRelativePathEntriesAreSkipped) {
    Install("first", "gedit");
    EXPECT_EQ(PathLookup("")("gedit"), std::nullopt);
    EXPECT_EQ(PathLookup("::relative/first")("gedit"), std::nullopt);
    EXPECT_TRUE(PathLookup(":relative:" + bin.File("first"))("gedit").has_value());
}

TEST_F(ProgramAliasesTest, EachAccessoryStartsItsFirstInstalledEquivalent) {
    struct Case {
        Accessory accessory;
        std::vector<std::string> installed;  // the chosen one and one the table ranks lower
        std::string chosen;
    };
    const Case cases[] = {
        {Accessory::kCalendar, {"korganizer", "gsimplecal"}, "korganizer"},
        {Accessory::kProgramManager, {"krunner", "gmrun"}, "krunner"},
        {Accessory::kNotepad, {"gedit", "mousepad"}, "gedit"},
        {Accessory::kCalculator, {"galculator", "xcalc"}, "galculator"},
        {Accessory::kTaskManager, {"xfce4-taskmanager", "lxtask"}, "xfce4-taskmanager"},
        {Accessory::kControlPanel, {"gnome-control-center", "lxqt-config"}, "gnome-control-center"},
    };
    for (const Case& c : cases) {
        test::TempDir path;
        SCOPED_TRACE(c.chosen);
        EXPECT_THAT(AccessoryArguments(c.accessory, PathLookup(path.path()), home.path()), IsEmpty());
        for (const std::string& name : c.installed) {
            std::string program = path.Write(name, "#!/bin/sh\n");
            chmod(program.c_str(), 0755);
        }
        EXPECT_THAT(AccessoryArguments(c.accessory, PathLookup(path.path()), home.path()),
                    ElementsAre(path.File(c.chosen)));
    }
}

TEST_F(ProgramAliasesTest, TheFileManagerOpensTheProgramDirectory) {
    std::string thunar = Install("second", "thunar");
    EXPECT_THAT(AccessoryArguments(Accessory::kFileManager, Lookup(), home.path()), ElementsAre(thunar, home.path()));
    // The desktop's own choice comes first.
    std::string opener = Install("second", "xdg-open");
    EXPECT_THAT(AccessoryArguments(Accessory::kFileManager, Lookup(), home.path()), ElementsAre(opener, home.path()));
}

TEST_F(ProgramAliasesTest, TelixIsTheFirstBbsTerminalAndAConsoleOneRunsInATerminalWindow) {
    const std::string program = home.path();
    // minicom alone cannot start without a window to run in.
    std::string minicom = Install("first", "minicom");
    EXPECT_THAT(CommandLineArguments("TELIX", Lookup(), program), IsEmpty());
    std::string xterm = Install("second", "xterm");
    EXPECT_THAT(CommandLineArguments("telix.exe", Lookup(), program), ElementsAre(xterm, "-e", minicom));
    std::string syncterm = Install("second", "syncterm");
    EXPECT_THAT(CommandLineArguments("Telix bbs.example.org", Lookup(), program),
                ElementsAre(syncterm, "bbs.example.org"));
}

TEST_F(ProgramAliasesTest, NotepadWithAFileHandsItToTheDesktopElseToAnEditor) {
    const std::string program = home.path();
    EXPECT_THAT(CommandLineArguments("NOTEPAD useredit.txt", Lookup(), program), IsEmpty());
    std::string kate = Install("first", "kate");
    EXPECT_THAT(CommandLineArguments("NOTEPAD useredit.txt", Lookup(), program), ElementsAre(kate, "useredit.txt"));
    std::string opener = Install("second", "xdg-open");
    EXPECT_THAT(CommandLineArguments("notepad 'my notes.txt'", Lookup(), program), ElementsAre(opener, "my notes.txt"));
    // xdg-open takes one file; the editors take several, and none at all.
    EXPECT_THAT(CommandLineArguments("NOTEPAD a.txt b.txt", Lookup(), program), ElementsAre(kate, "a.txt", "b.txt"));
    EXPECT_THAT(CommandLineArguments("NOTEPAD.EXE", Lookup(), program), ElementsAre(kate));
}

TEST_F(ProgramAliasesTest, AnyOtherCommandLineRunsItsOwnProgramWithItsWords) {
    const std::string program = home.path();
    std::string vim = Install("second", "gvim");
    EXPECT_THAT(CommandLineArguments("gvim -f \"user edit.txt\"", Lookup(), program),
                ElementsAre(vim, "-f", "user edit.txt"));
    // A name with a slash is a path, relative ones from the program directory.
    std::string own = home.Write("tools/edit.sh", "#!/bin/sh\n");
    chmod(own.c_str(), 0755);
    EXPECT_THAT(CommandLineArguments("tools/edit.sh useredit.txt", Lookup(), program),
                ElementsAre(own, "useredit.txt"));
    EXPECT_THAT(CommandLineArguments(own, Lookup(), "/elsewhere"), ElementsAre(own));

    EXPECT_THAT(CommandLineArguments("", Lookup(), program), IsEmpty());
    EXPECT_THAT(CommandLineArguments("   ", Lookup(), program), IsEmpty());
    EXPECT_THAT(CommandLineArguments("no-such-editor useredit.txt", Lookup(), program), IsEmpty());
    EXPECT_THAT(CommandLineArguments("tools/missing.sh", Lookup(), program), IsEmpty());
}

}  // namespace
}  // namespace lp
