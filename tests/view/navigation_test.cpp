#include "view/navigation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "formats/packet_info.h"
#include "formats/text.h"
#include "platform/load_progress.h"
#include "formats/settings.h"
#include "intake/loader.h"
#include "platform/text_buffer.h"
#include "state/app_state.h"
#include "support/program_directory.h"
#include "support/quiet_views.h"
#include "support/fake_ports.h"
#include "support/qwk_writer.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RecordingReadingView : public test::QuietReadingView {
public:
    void RenderBody() override { ++rendered; }
    void CheckViewModeMenu() override { ++modeMenuChecks; }
    void CheckSlideShowMenu() override { ++slideMenuChecks; }
    void FocusMessageSelector() override { focus.push_back("selector"); }
    void FocusMessageEdit() override { focus.push_back("edit"); }
    void OpenList(int id) override { opened.push_back(id); }
    int rendered = 0, modeMenuChecks = 0, slideMenuChecks = 0;
    std::vector<std::string> focus;
    std::vector<int> opened;
};

test::TestMessage Msg(const std::string& from, const std::string& to, uint16_t conference = 0) {
    test::TestMessage m;
    m.from = from;
    m.to = to;
    m.conference = conference;
    m.lines = {"Body of the message from " + from + "."};
    return m;
}

class NavigationTest : public test::ProgramDirectoryTest {
protected:
    NavigationTest() {
    }

    // Loads the messages as a packet for JOHN SMITH.
    void Load(const std::vector<test::TestMessage>& messages) {
        dir.Write("WORK/MESSAGES.DAT", test::MessageFile(messages));
        state.packetInfo().userName = "JOHN SMITH";
        NoProgress progress;
        test::ScriptedUi quiet;
        LoadMessages(state, quiet, sound, progress);
        sound.events.clear();
    }

    std::string ShownFrom() const { return TrimTrailingBlanks(state.settings.header.from); }

    TextBuffer edit;
    test::ScriptedUi ui;
    test::RecordingSound sound;
    RecordingReadingView view;
    Reading r{state, edit, ui, sound, view};
};

// Messages 1 to 6: three to JOHN SMITH (2, 4, 6), two to ALL (1, 5).
std::vector<test::TestMessage> Mixed() {
    return {Msg("A1", "ALL"), Msg("P2", "JOHN SMITH"), Msg("O3", "BOB"),
            Msg("P4", "JOHN SMITH"), Msg("A5", "ALL", 7), Msg("P6", "JOHN SMITH")};
}

TEST_F(NavigationTest, ShowsTheMessageOfTheModeList) {
    Load(Mixed());
    ASSERT_EQ(state.viewMode, ViewMode::kPersonal);
    ShowMessage(r);
    EXPECT_EQ(ShownFrom(), "P2");
    EXPECT_EQ(edit.Text(), "Body of the message from P2.\r\n");
    EXPECT_EQ(view.rendered, 1);
    EXPECT_EQ(state.MessageSelector.GetSelIndex(), 1);  // the selectors follow
    state.viewMode = ViewMode::kAll;
    state.settings.currentPosition = 2;
    ShowMessage(r);
    EXPECT_EQ(ShownFrom(), "A5");
    EXPECT_EQ(state.currentConference, 7);
}

TEST_F(NavigationTest, NextFallsThroughAtTheEndOfPersonalMail) {
    Load(Mixed());
    state.settings.currentPosition = 3;
    NextMessage(r);
    EXPECT_THAT(sound.events, ElementsAre(4));
    EXPECT_THAT(ui.Texts(), ElementsAre("\r\n\r\nEnd of personal messages."));
    EXPECT_EQ(ui.boxes[0].style, kBoxInformation);
    EXPECT_EQ(state.viewMode, ViewMode::kOther);
    EXPECT_EQ(state.settings.currentPosition, 1);
    EXPECT_EQ(ShownFrom(), "A1");
    EXPECT_EQ(view.modeMenuChecks, 0);  // the menu keeps its tick on Personal
    EXPECT_THAT(view.focus, ElementsAre("selector"));

    state.viewMode = ViewMode::kAll;
    state.settings.currentPosition = 2;
    NextMessage(r);
    EXPECT_EQ(ui.boxes.back().text, "\r\n\r\nEnd of mail to all.");
}

TEST_F(NavigationTest, EndsOfTheListOnlyPlayTheRefusal) {
    Load(Mixed());
    state.viewMode = ViewMode::kOther;
    state.settings.currentPosition = 6;
    NextMessage(r);
    EXPECT_EQ(state.settings.currentPosition, 6);
    for (ViewMode mode : {ViewMode::kOther, ViewMode::kPersonal, ViewMode::kAll}) {
        state.viewMode = mode;
        state.settings.currentPosition = 1;
        PreviousMessage(r);
        EXPECT_EQ(state.settings.currentPosition, 1);
    }
    EXPECT_THAT(sound.events, ElementsAre(4, 4, 4, 4));
    EXPECT_THAT(ui.boxes, IsEmpty());
    state.settings.colorTextView = 0;
    PreviousMessage(r);
    EXPECT_EQ(view.focus.back(), "edit");
}

TEST_F(NavigationTest, FirstAndLastKeepTheMode) {
    Load(Mixed());
    state.settings.currentPosition = 3;
    FirstMessage(r);
    EXPECT_EQ(ShownFrom(), "P2");
    state.viewMode = ViewMode::kAll;
    LastMessage(r);
    EXPECT_EQ(state.settings.currentPosition, 2);
    EXPECT_EQ(ShownFrom(), "A5");
}

TEST_F(NavigationTest, ModeCommandsAndTheirRefusals) {
    Load({Msg("O1", "BOB")});
    struct Case { ViewMode mode; const char* text; } refusals[] = {
        {ViewMode::kPersonal, "\r\n\r\nNo personal mail!"}, {ViewMode::kAll, "\r\n\r\nNo mail to all!"}};
    for (const auto& c : refusals) {
        ui.boxes.clear();
        SetViewMode(r, c.mode);
        EXPECT_THAT(ui.Texts(), ElementsAre(c.text));
        EXPECT_EQ(state.viewMode, ViewMode::kOther);
    }
    SetViewMode(r, ViewMode::kOther);
    EXPECT_EQ(view.modeMenuChecks, 1);
    EXPECT_EQ(ShownFrom(), "O1");

    AppState empty;
    Reading none{empty, edit, ui, sound, view};
    ui.boxes.clear();
    SetViewMode(none, ViewMode::kOther);
    FirstMessage(none);
    LastMessage(none);
    EXPECT_THAT(ui.Texts(), ElementsAre("\r\n\r\nNo messages to show!", "\r\nNo messages to show!",
                                        "\r\nNo messages to show!"));
}

TEST_F(NavigationTest, SelectorsShowThatVeryMessage) {
    Load({Msg("C0", "BOB", 0), Msg("C5a", "BOB", 5), Msg("C5b", "BOB", 5), Msg("C9", "BOB", 9)});
    state.ConferenceSelector.SetSelIndex(1);  // "5 : 2" comes after "0 : 1"
    GoToConference(r);
    EXPECT_EQ(state.viewMode, ViewMode::kOther);
    EXPECT_EQ(ShownFrom(), "C5a");
    state.MessageSelector.SetSelIndex(3);
    GoToMessage(r);
    EXPECT_EQ(state.settings.currentPosition, 4);
    EXPECT_EQ(ShownFrom(), "C9");
    OpenMessageList(r);
    OpenConferenceList(r);
    OpenDatabaseList(r);
    EXPECT_THAT(view.opened, ElementsAre(534, 532, 539));
}

TEST_F(NavigationTest, SlideShowPromptAndWalk) {
    Load({Msg("S1", "JOHN SMITH"), Msg("S2", "X"), Msg("S3", "X"), Msg("S4", "X"), Msg("S5", "X")});
    for (std::optional<std::string> answer : {std::optional<std::string>("0"), std::optional<std::string>(""),
                                              std::optional<std::string>("soon"), std::optional<std::string>()}) {
        ui.AnswerInput(answer);
        ToggleSlideShow(r);
        EXPECT_FALSE(state.slideShowOn);
    }
    EXPECT_EQ(ui.prompts[0], "Larkpost|Enter seconds between slides:|15|255");
    EXPECT_EQ(ui.prompts[3], "Larkpost|Enter seconds between slides:|0|255");

    ui.AnswerInput("2");
    ToggleSlideShow(r);
    ASSERT_TRUE(state.slideShowOn);
    ASSERT_EQ(state.viewMode, ViewMode::kPersonal);
    std::vector<std::string> shown;
    for (int tick = 1; tick <= 12; ++tick) {
        SlideShowTick(r, tick);
        if (tick % 2 == 0) shown.push_back(ShownFrom());
    }
    EXPECT_THAT(shown, ElementsAre("S2", "S3", "S4", "S5", "S1", "S2"));
    EXPECT_EQ(state.viewMode, ViewMode::kOther);
    ToggleSlideShow(r);
    EXPECT_FALSE(state.slideShowOn);
    EXPECT_EQ(view.slideMenuChecks, 2);
}

TEST_F(NavigationTest, ArrivalSounds) {
    Load({Msg("X", "BOB", 1), Msg("Y", "BOB", 1), Msg("Z", "BOB", 2), Msg("W", "JOHN", 2), Msg("V", "BOB", 2)});
    state.viewMode = ViewMode::kOther;
    state.lastSoundConference = 1;
    for (int position : {1, 2, 3, 4, 5}) {
        state.settings.currentPosition = position;
        ShowMessage(r);
    }
    // Position 1 never sounds; conference 2 is announced once; "JOHN" is
    // within the user name JOHN SMITH, so message 4 is to the user.
    EXPECT_THAT(sound.events, ElementsAre(3, 2));
}

TEST_F(NavigationTest, DamagedIndexOrChangedFileIsReportedNotOverrun) {
    Load(Mixed());
    state.viewMode = ViewMode::kOther;
    state.MessageOffsets.Delete(0);
    state.MessageOffsets.Insert("12x", 0);
    ShowMessage(r);
    EXPECT_THAT(ui.Texts(), ElementsAre("\r\nError showing message using seek."));
    EXPECT_EQ(ui.boxes[0].style, kBoxStop);

    std::string file = dir.Read("WORK/MESSAGES.DAT");
    dir.Write("WORK/MESSAGES.DAT", file.substr(0, 128 + 256 + 200));  // cut inside message 2
    state.settings.currentPosition = 2;
    ShowMessage(r);
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(edit.Text(), "");

    std::filesystem::remove(dir.File("WORK/MESSAGES.DAT"));
    ShowMessage(r);  // no file: nothing is said
    EXPECT_EQ(ui.boxes.size(), 2u);
}

TEST_F(NavigationTest, AMessageThatCannotBeReadLeavesNoStaleMessageOnShow) {
    Load(Mixed());
    ShowMessage(r);
    ASSERT_EQ(ShownFrom(), "P2");
    ASSERT_TRUE(state.messageOnShow);
    std::filesystem::remove(dir.File("WORK/MESSAGES.DAT"));
    const int renders = view.rendered;

    NextMessage(r);

    EXPECT_FALSE(state.messageOnShow);
    EXPECT_EQ(edit.Text(), "");
    EXPECT_EQ(ShownFrom(), "");
    EXPECT_EQ(TrimTrailingBlanks(state.header().subj), "");
    EXPECT_EQ(state.bodyBuffer, "");
    EXPECT_EQ(view.rendered, renders + 1);  // the old drawing goes too
}

}  // namespace
}  // namespace lp
