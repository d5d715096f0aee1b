#include "view/text_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "formats/string_list.h"
#include "platform/text_buffer.h"
#include "platform/ui.h"
#include "tables/sound_events.h"
#include "state/app_state.h"
#include "support/fake_ports.h"
#include "support/program_directory.h"
#include "support/quiet_views.h"
#include "support/scripted_ui.h"
#include "view/bulletins.h"
#include "view/navigation.h"
#include "view/view_dialogs.h"

namespace lp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CountingView : public test::QuietReadingView {
public:
    void ResetScroll() override { ++resets; }
    void RenderBody() override { ++rendered; }
    int resets = 0, rendered = 0;
};

// BULLETINS answering with a fixed choice.
class ChoosingDialogs : public ViewDialogs {
public:
    std::string RunBulletins(const AppState&) override {
        ++runs;
        return choice;
    }
    std::string choice;
    int runs = 0;
};

class TextFilesTest : public test::ProgramDirectoryTest {
protected:
    TextFilesTest() { edit.Append("The message on show\r\n"); }

    TextBuffer edit;
    test::ScriptedUi ui;
    test::RecordingSound sound;
    CountingView view;
    Reading r{state, edit, ui, sound, view};
};

TEST_F(TextFilesTest, NewsIsShownLineByLineFromItsStartAndDrawn) {
    dir.Write("WORK/NEWS.TXT", "Line one\r\nline two\nline three\rlast");
    state.hasAnsiCodes = true;
    ShowNews(r);
    EXPECT_EQ(edit.Text(), "Line one\r\nline two\r\nline three\r\nlast\r\n");
    EXPECT_FALSE(state.hasAnsiCodes);
    EXPECT_FALSE(state.hasAtXCodes);
    EXPECT_FALSE(state.editBusy);
    EXPECT_FALSE(edit.IsVisible());
    EXPECT_EQ(view.resets, 1);
    EXPECT_EQ(view.rendered, 1);
    EXPECT_THAT(ui.boxes, IsEmpty());
}

// A DOS screen ends at its Ctrl-Z (a SAUCE record may follow), a zero byte
// shows as a blank, a long line keeps its first 255 characters, an empty
// file is one empty line, and "@X" anywhere chooses the @X drawing.
TEST_F(TextFilesTest, TheFileIsReadAsADosTextScreen) {
    dir.Write("WORK/welcome.ans", std::string("Hi\0there\r\n", 10) + std::string(300, 'w') + "\r\n\x1A" + "SAUCE00 x");
    ShowWelcome(r);
    EXPECT_EQ(edit.Text(), "Hi there\r\n" + std::string(255, 'w') + "\r\n");

    dir.Write("WORK/goodbye", "");
    ShowGoodbye(r);
    EXPECT_EQ(edit.Text(), "\r\n");

    dir.Write("WORK/newfiles.dat", "plain\r\n@X1FBright\r\n");
    ShowNewFiles(r);
    EXPECT_TRUE(state.hasAtXCodes);
}

TEST_F(TextFilesTest, MissingFilesSaySoOnlyForNewsAndNewFilesAndLeaveTheViewAlone) {
    dir.MakeDir("WORK/news.txt");  // a folder is no text file
    ShowWelcome(r);
    ShowGoodbye(r);
    ShowNews(r);
    ShowNewFiles(r);
    EXPECT_EQ(ui.Texts(), (std::vector<std::string>{"\r\nNo news file found!", "\r\nNo newfiles file found!"}));
    EXPECT_EQ(ui.boxes[0].style, kBoxInformation);
    EXPECT_EQ(edit.Text(), "The message on show\r\n");
    EXPECT_EQ(view.rendered, 0);
}

TEST_F(TextFilesTest, OfTwoMatchingNamesTheSameIsShownEveryTime) {
    dir.Write("WORK/news.txt", "lower\r\n");
    dir.Write("WORK/NEWS", "upper\r\n");
    ShowNews(r);
    const std::string first = edit.Text();
    ShowNews(r);
    EXPECT_EQ(edit.Text(), first);
    EXPECT_EQ(first, "upper\r\n");
}

TEST_F(TextFilesTest, AFileThatCannotBeReadIsNamedAndTheViewStays) {
    const std::string path = dir.Write("WORK/news.txt", "secret\r\n");
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    ShowNews(r);
    EXPECT_THAT(ui.Texts(), ElementsAre("\r\nCannot read " + path));
    EXPECT_EQ(edit.Text(), "The message on show\r\n");
    EXPECT_FALSE(state.editBusy);
}

TEST_F(TextFilesTest, ABulletinIsShownAfterItsDialogAndDrawnOnce) {
    dir.Write("WORK/BLT-2.3", "Bulletin three\r\n");
    ChoosingDialogs dialogs;
    ShowBulletin(r, dialogs);  // cancelled
    EXPECT_EQ(edit.Text(), "The message on show\r\n");
    dialogs.choice = "BLT-2.3";
    ShowBulletin(r, dialogs);
    EXPECT_THAT(sound.events, ElementsAre(sound::kBulletins, sound::kBulletins));
    EXPECT_EQ(edit.Text(), "Bulletin three\r\n");
    EXPECT_EQ(view.rendered, 1);
}

class BulletinListTest : public test::ProgramDirectoryTest {
protected:
    BulletinListTest() {
        state.ConferenceNumbers.Insert("0", -1);
        state.ConferenceNames.Insert("MAIN BOARD - 0", -1);
        state.ConferenceNumbers.Insert("2", -1);
        state.ConferenceNames.Insert("ALPHA - 2", -1);
    }
    std::vector<std::string> Entries(const BulletinList& list) {
        std::vector<std::string> entries;
        for (int i = 0; i < list.entries().Count(); ++i) entries.emplace_back(list.entries().At(i));
        return entries;
    }
    test::ScriptedUi ui;
};

TEST_F(BulletinListTest, ListsByConferenceSortedAndGivesTheChosenFile) {
    dir.Write("WORK/BLT-0.1", "x");
    dir.Write("WORK/BLT-2.3", "x");
    dir.Write("WORK/blt-7", "x");     // no "." at all
    dir.Write("WORK/blt-9.10", "x");  // a conference the packet does not list
    BulletinList list(state, ui);
    list.SetUp();
    list.Shown();
    EXPECT_THAT(Entries(list), ElementsAre("7 - Bulletin ", "9 - Bulletin 10", "ALPHA - 2 - Bulletin 3",
                                           "MAIN BOARD - 0 - Bulletin 1"));
    EXPECT_EQ(list.Chosen(), "blt-7");
    list.Select(2);
    EXPECT_EQ(list.Chosen(), "BLT-2.3");
    EXPECT_THAT(ui.boxes, IsEmpty());
}

TEST_F(BulletinListTest, NoBulletinsSaySoOnceShownAndChooseNothing) {
    BulletinList list(state, ui);
    list.SetUp();
    EXPECT_THAT(ui.boxes, IsEmpty());
    list.Shown();
    EXPECT_THAT(ui.Texts(), ElementsAre("No bulletin files found!"));
    EXPECT_EQ(ui.boxes[0].style, kBoxOk);
    EXPECT_EQ(list.Chosen(), "");
    list.Help();
    ASSERT_EQ(ui.helpShown.size(), 1u);
    EXPECT_EQ(ui.helpShown[0], BulletinHelpLines());
}

}  // namespace
}  // namespace lp
