#include "tools/paths_setup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "formats/settings.h"
#include "platform/ui.h"
#include "support/scripted_ui.h"

namespace lp {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr const char* kProgram = "/home/ada/lark";

// Paths no default would give, so a reset shows.
PathSet OwnPaths() {
    PathSet paths;
    for (int i = 0; i < kPathCount; ++i) paths[i] = "/srv/mail/own" + std::to_string(i);
    return paths;
}

class PathsSetupTest : public ::testing::Test {
protected:
    PathsSetupTest() { setup.SetUp(); }

    test::ScriptedUi ui;
    PathSet paths = OwnPaths();
    PathsSetup setup{paths, kProgram, ui};
};

TEST_F(PathsSetupTest, ShowsTheTenEntriesInOrder) {
    for (int i = 0; i < kPathCount; ++i) EXPECT_EQ(setup.field(i), "/srv/mail/own" + std::to_string(i));
    EXPECT_STREQ(PathLabels()[0], "Path to QWK packets");
    EXPECT_STREQ(PathLabels()[9], "Path/Name to LOG file");
}

// Linux paths and command lines as typed: a backslash, a "~", blanks and
// quotes are ordinary characters here.
TEST_F(PathsSetupTest, OkStoresEveryFieldAsTyped) {
    setup.SetField(0, "qwk\\in");
    setup.SetField(2, "~/work");
    setup.SetField(8, "vim \"my notes.txt\"");
    setup.SetField(9, "");
    EXPECT_TRUE(setup.Ok());
    EXPECT_EQ(paths.qwkDir, "qwk\\in");
    EXPECT_EQ(paths.repDir, "/srv/mail/own1");
    EXPECT_EQ(paths.workDir, "~/work");
    EXPECT_EQ(paths.editor, "vim \"my notes.txt\"");
    EXPECT_EQ(paths.logFile, "");
    EXPECT_TRUE(ui.boxes.empty());
}

// A cut path would name another directory: the field is refused whole,
// the user is told which one, and no other field is taken either.
TEST_F(PathsSetupTest, APathOver67CharactersIsRefusedAndNothingStored) {
    const std::string fits(67, 'a'), over(68, 'b');
    setup.SetField(0, "/new/qwk");
    setup.SetField(1, fits);
    setup.SetField(2, over);
    EXPECT_FALSE(setup.Ok());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_THAT(ui.boxes[0].text, HasSubstr("Path to WORK dir"));
    EXPECT_THAT(ui.boxes[0].text, HasSubstr("67"));
    EXPECT_EQ(ui.boxes[0].caption, kCaption);
    EXPECT_EQ(paths.qwkDir, "/srv/mail/own0");
    EXPECT_EQ(paths.workDir, "/srv/mail/own2");
    // The field still holds what was typed, for the user to shorten.
    EXPECT_EQ(setup.field(2), over);

    setup.SetField(2, "/new/work");
    EXPECT_TRUE(setup.Ok());
    EXPECT_EQ(paths.repDir, fits);
    EXPECT_EQ(paths.workDir, "/new/work");
}

// lp.pth with a control byte in a path is taken for a damaged file at the
// next start, and every path would be lost.
TEST_F(PathsSetupTest, AControlCharacterIsRefused) {
    setup.SetField(5, "zip\t-r");
    EXPECT_FALSE(setup.Ok());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_THAT(ui.boxes[0].text, HasSubstr("Path/Name-commands to Archive util"));
    EXPECT_EQ(paths.archiver, "/srv/mail/own5");
}

TEST_F(PathsSetupTest, DefaultsYesResetsAtOnceAndRefillsTheFields) {
    setup.SetField(0, "typed");
    ui.Answer(kAnswerYes);
    setup.Defaults();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "\r\nReset all paths to defaults?");
    EXPECT_EQ(ui.boxes[0].caption, kCaption);
    EXPECT_EQ(ui.boxes[0].style, kBoxYesNoQuestion);
    PathSet defaults;
    SetPathDefaults(defaults, kProgram);
    // In the PathSet before OK or Cancel: a Cancel now keeps the defaults.
    for (int i = 0; i < kPathCount; ++i) {
        EXPECT_EQ(paths[i], defaults[i]);
        EXPECT_EQ(setup.field(i), defaults[i]);
    }
    EXPECT_EQ(paths.workDir, "/home/ada/lark/WORK");
    EXPECT_EQ(paths.archiver, "PKZIP");
}

TEST_F(PathsSetupTest, DefaultsNoKeepsPathsAndTyping) {
    setup.SetField(0, "typed");
    ui.Answer(kAnswerNo);
    setup.Defaults();
    EXPECT_EQ(paths.qwkDir, "/srv/mail/own0");
    EXPECT_EQ(setup.field(0), "typed");
}

TEST_F(PathsSetupTest, HelpShowsItsFiveLines) {
    setup.Help();
    ASSERT_EQ(ui.helpShown.size(), 1u);
    EXPECT_THAT(ui.helpShown[0], ElementsAre("This dialog lets you setup all the paths the program uses.",
                                             "Set the QWK and REP paths to those used by your telecom program,",
                                             "or set your telecom download/upload paths to these paths.",
                                             "Larkpost will create these directories at startup if not found.",
                                             "Caution: The path specified by WORK is erased each session!"));
}

}  // namespace
}  // namespace lp
