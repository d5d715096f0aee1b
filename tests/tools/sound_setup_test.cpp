#include "tools/sound_setup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui.h"
#include "platform/wave_file.h"
#include "tables/sound_events.h"
#include "support/fake_ports.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "tools/sounds.h"

namespace lp {
namespace {

using ::testing::ElementsAre;

std::string Lines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

// Event N plays "eN.wav" and is enabled when N is even.
std::vector<std::string> NumberedTable() {
    std::vector<std::string> lines;
    for (int n = 0; n < sound::kEventCount; ++n) {
        lines.push_back("e" + std::to_string(n) + ".wav");
        lines.push_back(n % 2 == 0 ? "Y" : "N");
    }
    return lines;
}

class SoundSetupTest : public ::testing::Test {
protected:
    SoundSetupTest() {
        dir.Write("lp.snd", Lines(table));
        sounds.LoadSounds(dir.path());
        setup.SetUp();
    }
    std::string OnDisk() const { return dir.Read("lp.snd"); }

    test::TempDir dir;
    test::ScriptedUi ui;
    test::RecordingWavePlayer player;
    Sounds sounds{player};
    SoundSetup setup{sounds, ui};
    std::vector<std::string> table = NumberedTable();
};

TEST_F(SoundSetupTest, OpensOnTheFirstEvent) {
    EXPECT_EQ(setup.current(), 0);
    EXPECT_EQ(setup.path(), "e0.wav");
    EXPECT_TRUE(setup.enabled());
}

TEST_F(SoundSetupTest, PickingStoresTheShownEventInPlaceAndShowsTheNext) {
    setup.SetPath("mine.wav");
    setup.SetEnabled(false);
    setup.Pick(sound::kNewConference);
    EXPECT_EQ(setup.current(), sound::kNewConference);
    EXPECT_EQ(setup.path(), "e3.wav");
    EXPECT_FALSE(setup.enabled());
    EXPECT_EQ(sounds.Path(0), "mine.wav");
    EXPECT_FALSE(sounds.Enabled(0));
    EXPECT_EQ(sounds.Path(1), "e1.wav");
    // In memory only, until OK.
    EXPECT_EQ(OnDisk(), Lines(table));
}

// Cancel keeps what picking stored; the next OK writes it with the rest.
TEST_F(SoundSetupTest, AnEditStoredByPickingReachesTheFileAtTheNextOk) {
    setup.SetPath("mine.wav");
    setup.Pick(5);  // then the dialog is cancelled
    EXPECT_EQ(OnDisk(), Lines(table));

    SoundSetup again{sounds, ui};
    again.SetUp();
    again.Pick(7);
    again.SetEnabled(true);
    again.Ok();
    table[0] = "mine.wav";
    table[15] = "Y";
    EXPECT_EQ(OnDisk(), Lines(table));
}

TEST_F(SoundSetupTest, TryoutPlaysTheStoredFileNotTheUnsavedText) {
    dir.Write("e0.wav", EncodeWave(std::vector<int16_t>(500, 0), 22050));
    dir.Write("other.wav", EncodeWave(std::vector<int16_t>(500, 0), 22050));
    setup.SetPath("other.wav");
    setup.Tryout();
    EXPECT_THAT(player.calls, ElementsAre("stop", "start " + dir.File("e0.wav")));
}

TEST_F(SoundSetupTest, BrowseOffersWaveFilesInTheProgramDirectoryAndRefusesAPathTooLongToKeep) {
    ui.AnswerFile(dir.File("chosen.wav"));
    setup.Browse();
    EXPECT_THAT(ui.fileDialogs, ElementsAre("open|*.wav|" + dir.path()));
    EXPECT_EQ(setup.path(), dir.File("chosen.wav"));

    const std::string tooLong = "/" + std::string(249, 'x') + ".wav";
    ui.AnswerFile(tooLong);
    setup.Browse();
    EXPECT_EQ(setup.path(), dir.File("chosen.wav"));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "Larkpost");

    setup.Browse();  // cancelled
    EXPECT_EQ(setup.path(), dir.File("chosen.wav"));
}

// Yes resets the table and writes it; the fields keep what they show, so
// OK then stores them over the reset for the event on show.
TEST_F(SoundSetupTest, DefaultsResetTheTableButNotTheShownFields) {
    setup.SetPath("kept.wav");
    ui.Answer(kAnswerNo);
    setup.Defaults();
    EXPECT_EQ(OnDisk(), Lines(table));

    ui.Answer(kAnswerYes);
    setup.Defaults();
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].text, "Reset all sound paths/names to defaults?");
    EXPECT_EQ(ui.boxes[1].style, kBoxYesNo);
    EXPECT_EQ(sounds.Path(sound::kWinHelp), dir.File("himan.wav"));
    EXPECT_EQ(OnDisk().substr(0, dir.File("bigcukoo.wav").size()), dir.File("bigcukoo.wav"));
    EXPECT_EQ(setup.path(), "kept.wav");

    setup.Ok();
    EXPECT_EQ(sounds.Path(0), "kept.wav");
    EXPECT_EQ(OnDisk().substr(0, 10), "kept.wav\r\n");
}

TEST_F(SoundSetupTest, HelpShowsItsFiveLines) {
    setup.Help();
    ASSERT_EQ(ui.helpShown.size(), 1u);
    EXPECT_EQ(ui.helpShown[0].size(), 5u);
    EXPECT_EQ(ui.helpShown[0][3], "Use the little silver button to browse, and Retry to hear it.");
}

}  // namespace
}  // namespace lp
