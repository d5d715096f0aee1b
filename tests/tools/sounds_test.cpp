#include "tools/sounds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/wave_file.h"
#include "tables/sound_events.h"
#include "support/fake_ports.h"
#include "support/temp_dir.h"
#include "tools/default_waves.h"

namespace lp {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A short playable wave file.
std::string Wave() { return EncodeWave(std::vector<int16_t>(2205, 1000), 22050); }

std::string Lines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

// An lp.snd of 62 lines: every event "N" but those given, which play name.
std::string Table(const std::vector<std::pair<int, std::string>>& enabled) {
    std::vector<std::string> lines(kSoundEntries, "");
    for (int n = 0; n < sound::kEventCount; ++n) lines[2 * n + 1] = "N";
    for (const auto& [event, name] : enabled) {
        lines[2 * event] = name;
        lines[2 * event + 1] = "Y";
    }
    return Lines(lines);
}

class SoundsTest : public ::testing::Test {
protected:
    void Load(std::string_view lpSnd) {
        dir.Write("lp.snd", lpSnd);
        sounds.LoadSounds(dir.path());
        player.calls.clear();
    }

    test::TempDir dir;
    test::RecordingWavePlayer player;
    Sounds sounds{player};
};

TEST_F(SoundsTest, FirstStartWritesTheDefaultTableAndTheWaveFilesAndEveryEventPlays) {
    sounds.LoadSounds(dir.path());

    std::vector<std::string> expected;
    for (const sound::Event& event : sound::kEvents) {
        expected.push_back(dir.path() + "/" + event.defaultFile);
        expected.push_back("Y");
    }
    EXPECT_EQ(dir.Read("lp.snd"), Lines(expected));
    for (const std::string& name : DefaultWaveNames()) EXPECT_TRUE(IsPlayableWaveFile(dir.File(name))) << name;

    sounds.Play(sound::kSendButton);
    EXPECT_THAT(player.calls, ElementsAre("stop", "start " + dir.File("whizz.wav")));
}

TEST_F(SoundsTest, TheDefaultsNeverReplaceTheUsersOwnWaveFile) {
    dir.Write("burbs.wav", "the user's own bytes");
    sounds.LoadSounds(dir.path());
    EXPECT_EQ(dir.Read("burbs.wav"), "the user's own bytes");
}

TEST_F(SoundsTest, EveryLineIsTakenAsItStandsAndLinesPastTheEventsAreWrittenBack) {
    std::vector<std::string> lines(kSoundEntries, "Y");
    lines[0] = "";
    lines.push_back("a line of someone else's");
    lines.push_back(std::string(300, 'x'));
    Load(Lines(lines));

    EXPECT_EQ(sounds.table().size(), 64u);
    EXPECT_EQ(sounds.table()[0], "");
    EXPECT_EQ(sounds.table()[63], std::string(255, 'x'));
    ASSERT_TRUE(sounds.SaveSounds());
    lines[63].resize(255);
    EXPECT_EQ(dir.Read("lp.snd"), Lines(lines));
}

// A table short of lines leaves the missing events empty: they never play,
// and storing one of them shifts no other entry.
TEST_F(SoundsTest, AShortTableLeavesTheMissingEventsSilentAndStoringOneShiftsNothing) {
    dir.Write("whizz.wav", Wave());
    Load(Lines({"whizz.wav", "Y", "whizz.wav", "Y"}));
    ASSERT_EQ(sounds.table().size(), static_cast<size_t>(kSoundEntries));

    sounds.Play(sound::kAppError);
    sounds.Play(sound::kWinHelp);
    EXPECT_THAT(player.calls, ElementsAre("stop", "start " + dir.File("whizz.wav"), "stop"));

    sounds.StoreEvent(sound::kNewConference, "hum.wav", true);
    ASSERT_TRUE(sounds.SaveSounds());
    std::vector<std::string> expected(kSoundEntries, "");
    expected[0] = expected[2] = "whizz.wav";
    expected[1] = expected[3] = "Y";
    expected[6] = "hum.wav";
    expected[7] = "Y";
    EXPECT_EQ(dir.Read("lp.snd"), Lines(expected));
}

TEST_F(SoundsTest, ADisabledEventStillStopsTheSoundBeforeIt) {
    dir.Write("whizz.wav", Wave());
    Load(Table({{sound::kSendButton, "whizz.wav"}}));
    sounds.Play(sound::kSendButton);
    sounds.Play(sound::kTaglines);
    sounds.Play(-1);
    sounds.Play(sound::kEventCount);
    EXPECT_THAT(player.calls, ElementsAre("stop", "start " + dir.File("whizz.wav"), "stop", "stop", "stop"));
}

TEST_F(SoundsTest, AFlagEnablesWhenItBeginsWithCapitalY) {
    dir.Write("whizz.wav", Wave());
    std::vector<std::string> lines(kSoundEntries, "whizz.wav");
    lines[1] = "Yes";
    lines[3] = "y";
    lines[5] = "";
    Load(Lines(lines));
    EXPECT_TRUE(sounds.Enabled(0));
    EXPECT_FALSE(sounds.Enabled(1));
    EXPECT_FALSE(sounds.Enabled(2));
}

// Where a stored path points: a bare name and a DOS path's last part are
// found in the program directory in any case, a path with a directory part
// stands as it is.
TEST_F(SoundsTest, StoredPathsAreFoundAsTheirKindSays) {
    dir.Write("WHIZZ.WAV", Wave());
    dir.Write("sounds/ding.wav", Wave());
    struct Case {
        std::string stored;
        std::string plays;  // empty: nothing
    };
    const std::vector<Case> cases = {
        {"whizz.wav", dir.File("WHIZZ.WAV")},
        {"C:\\LP\\SOUNDS\\Whizz.Wav", dir.File("WHIZZ.WAV")},
        {"c:whizz.wav", dir.File("WHIZZ.WAV")},
        {"sounds/ding.wav", dir.File("sounds/ding.wav")},
        {dir.File("sounds/ding.wav"), dir.File("sounds/ding.wav")},
        {"sounds/DING.WAV", ""},
        {"ding.wav", ""},
        {"C:\\LP\\", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        Load(Table({{sound::kTrashButton, c.stored}}));
        sounds.Play(sound::kTrashButton);
        std::vector<std::string> expected = {"stop"};
        if (!c.plays.empty()) expected.push_back("start " + c.plays);
        EXPECT_EQ(player.calls, expected) << c.stored;
    }
}

// The media library would hang on a truncated file for good; it never
// gets one.
TEST_F(SoundsTest, AFileThatIsNoPlayableWaveNeverReachesThePlayer) {
    const std::string good = Wave();
    dir.Write("cut.wav", good.substr(0, 30));
    dir.Write("text.wav", "this is not a sound\r\n");
    dir.MakeDir("folder.wav");
    for (const char* name : {"cut.wav", "text.wav", "folder.wav", "missing.wav"}) {
        Load(Table({{sound::kUserError, name}}));
        sounds.Play(sound::kUserError);
        EXPECT_THAT(player.calls, ElementsAre("stop")) << name;
    }
}

TEST_F(SoundsTest, AStoredPathIsCutAtWholeCharactersAndALineBreakNeverSplitsAnEntry) {
    Load(Table({}));
    std::string path(248, 'a');
    path += "\xC3\xA9";  // two bytes that would end at 250
    sounds.StoreEvent(sound::kPack, path, false);
    EXPECT_EQ(sounds.Path(sound::kPack), std::string(248, 'a'));
    EXPECT_FALSE(sounds.Enabled(sound::kPack));

    sounds.StoreEvent(sound::kRoute, "odd\nname.wav", true);
    ASSERT_TRUE(sounds.SaveSounds());
    Load(dir.Read("lp.snd"));
    EXPECT_EQ(sounds.table().size(), static_cast<size_t>(kSoundEntries));
    EXPECT_EQ(sounds.Path(sound::kRoute), "odd name.wav");
    EXPECT_TRUE(sounds.Enabled(sound::kRoute));
}

// An lp.snd that cannot be read is the user's table all the same: nothing
// plays, and no later write replaces it with an empty one.
TEST_F(SoundsTest, AnUnreadableTableIsNeverWrittenOver) {
    dir.MakeDir("lp.snd");
    sounds.LoadSounds(dir.path());
    EXPECT_THAT(player.calls, IsEmpty());
    sounds.Play(sound::kAppError);
    EXPECT_THAT(player.calls, ElementsAre("stop"));
    EXPECT_FALSE(sounds.SaveSounds());
    sounds.DefaultSounds();
    EXPECT_TRUE(test::NamesIn(dir.File("lp.snd")).empty());
}

TEST_F(SoundsTest, ATableCarriedOverFromDosInCapitalsIsTheOneReadAndWritten) {
    dir.Write("LP.SND", Table({{sound::kColors, "nbcolor.wav"}}));
    sounds.LoadSounds(dir.path());
    EXPECT_EQ(sounds.Path(sound::kColors), "nbcolor.wav");
    sounds.StoreEvent(sound::kColors, "hum.wav", true);
    ASSERT_TRUE(sounds.SaveSounds());
    EXPECT_THAT(test::NamesIn(dir.path()), ElementsAre("LP.SND"));
}

}  // namespace
}  // namespace lp
