#include "tools/default_waves.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "platform/wave_file.h"
#include "tables/sound_events.h"
#include "support/temp_dir.h"

namespace lp {
namespace {

using ::testing::ElementsAreArray;

constexpr int kBytesPerSecond = 22050 * 2;

uint32_t DataSize(const std::string& wave) {
    uint32_t size = 0;
    for (int i = 3; i >= 0; --i) size = size << 8 | static_cast<unsigned char>(wave[40 + static_cast<size_t>(i)]);
    return size;
}

TEST(DefaultWaves, EveryEventsDefaultFileIsNamedOnceInFirstUseOrder) {
    const auto& names = DefaultWaveNames();
    ASSERT_EQ(names.size(), 21u);
    EXPECT_EQ(names.front(), "bigcukoo.wav");
    EXPECT_EQ(names[1], "himan.wav");
    EXPECT_EQ(names.back(), "command.wav");
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    for (const sound::Event& event : sound::kEvents)
        EXPECT_THAT(names, ::testing::Contains(event.defaultFile)) << event.name;
}

TEST(DefaultWaves, EachIsAShortPlayableToneOfItsOwnAndTheSameEveryTime) {
    std::set<std::string> distinct;
    size_t total = 0;
    for (const std::string& name : DefaultWaveNames()) {
        SCOPED_TRACE(name);
        const std::string wave = DefaultWave(name);
        ASSERT_GE(wave.size(), 44u);
        EXPECT_TRUE(IsPlayableWave(wave, wave.size()));
        EXPECT_EQ(wave.substr(0, 44), EncodeWave(std::vector<int16_t>(DataSize(wave) / 2), 22050).substr(0, 44));
        const double ms = 1000.0 * DataSize(wave) / kBytesPerSecond;
        EXPECT_GE(ms, 100.0);
        EXPECT_LE(ms, 400.0);
        // Silence would pass every other check.
        EXPECT_NE(wave.substr(44), std::string(wave.size() - 44, '\0'));
        EXPECT_EQ(DefaultWave(name), wave);
        distinct.insert(wave);
        total += wave.size();
    }
    EXPECT_EQ(distinct.size(), DefaultWaveNames().size());
    EXPECT_GT(total, 150'000u);
    EXPECT_LT(total, 250'000u);
    EXPECT_EQ(DefaultWave("tada.wav"), "");
    EXPECT_EQ(DefaultWave("HIMAN.WAV"), "");
}

TEST(DefaultWaves, WritesOnlyTheMissingOnesAndNeverTheUsersOwn) {
    test::TempDir dir;
    WriteMissingDefaultWaves(dir.path());
    EXPECT_THAT(test::NamesIn(dir.path()),
                ElementsAreArray(std::set<std::string>(DefaultWaveNames().begin(), DefaultWaveNames().end())));
    for (const std::string& name : DefaultWaveNames()) EXPECT_EQ(dir.Read(name), DefaultWave(name)) << name;

    test::TempDir own;
    own.Write("HIMAN.WAV", "the user's own hello");
    own.Write("burbs.wav", "the user's own goodbye");
    own.MakeDir("whizz.wav");
    WriteMissingDefaultWaves(own.path());
    EXPECT_EQ(own.Read("HIMAN.WAV"), "the user's own hello");
    EXPECT_EQ(own.Read("burbs.wav"), "the user's own goodbye");
    const auto names = test::NamesIn(own.path());
    EXPECT_EQ(names.size(), 21u);  // no himan.wav beside HIMAN.WAV, the folder kept
    EXPECT_EQ(std::count(names.begin(), names.end(), "himan.wav"), 0);
    EXPECT_EQ(own.Read("bigcukoo.wav"), DefaultWave("bigcukoo.wav"));
}

}  // namespace
}  // namespace lp
