// The Qt wave player, run twice by ctest: once against a sound server of its
// own that plays into a null sink (tests/support/with_null_sink.sh), so that
// sounds really come to their end, and once with no sound server at all.
#include "qt/qt_wave_player.h"
#include "platform/wave_file.h"
#include "support/temp_dir.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace lp {
namespace {

using test::TempDir;

constexpr int kRate = 8000;
// A sound is reported heard about 0.2 s after its own length (the sound
// server's buffer); the rest is room for a loaded machine.
constexpr int kEndTimeoutMs = 3000;

void PutLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A wave file of ms milliseconds of 16-bit mono silence; extraChunk, when
// given, lies between the "fmt " and the "data" chunk.
std::string Wave(int ms, std::string_view extraChunk = {}) {
    const uint32_t dataSize = static_cast<uint32_t>(kRate / 1000 * ms * 2);
    std::string out = "RIFF";
    PutLe(out, static_cast<uint32_t>(4 + 24 + extraChunk.size() + 8 + dataSize), 4);
    out += "WAVEfmt ";
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);          // PCM
    PutLe(out, 1, 2);          // channels
    PutLe(out, kRate, 4);
    PutLe(out, kRate * 2, 4);  // bytes per second
    PutLe(out, 2, 2);          // block align
    PutLe(out, 16, 2);         // bits per sample
    out += extraChunk;
    out += "data";
    PutLe(out, dataSize, 4);
    out.append(dataSize, '\0');
    return out;
}

// A chunk of odd size with its pad byte, as RIFF has it.
std::string OddSizedChunk() {
    std::string chunk = "note";
    PutLe(chunk, 3, 4);
    chunk += "abc";
    chunk += '\0';
    return chunk;
}

bool HaveAudioDevice() { return !QMediaDevices::audioOutputs().isEmpty(); }

// ctest runs these with PULSE_SERVER on a dead socket: no audio device.
// Then nothing plays and nothing is held or waited for.
class QtWavePlayerNoDevice : public ::testing::Test {
protected:
    void SetUp() override {
        if (HaveAudioDevice()) GTEST_SKIP() << "an audio device is present; these tests are for a machine without one";
    }
    TempDir dir_;
};

TEST_F(QtWavePlayerNoDevice, ASoundEndsAtOnceAndNothingWaitsForIt) {
    const std::string path = dir_.Write("long.wav", Wave(2000));
    auto player = std::make_unique<QtWavePlayer>();
    QSignalSpy ended(player.get(), &QtWavePlayer::Ended);

    player->Start(path);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(player->PlayingPath(), "");
    player.reset();  // a hang here is ended by ctest's time-out
}

// ctest runs these through with_null_sink.sh: sounds play and end.
class QtWavePlayerNullSink : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* why = std::getenv("LARKPOST_NO_SINK")) GTEST_SKIP() << "no sound server to play into: " << why;
        ASSERT_TRUE(HaveAudioDevice()) << "no audio device: run this through tests/support/with_null_sink.sh";
    }
    TempDir dir_;
};

TEST_F(QtWavePlayerNullSink, TheEndOfPlayReleasesTheSound) {
    // A chunk of odd size before the samples is walked over by its pad.
    const std::string path = dir_.Write("short.wav", Wave(100, OddSizedChunk()));
    QtWavePlayer player;
    QSignalSpy ended(&player, &QtWavePlayer::Ended);

    player.Start(path);
    EXPECT_EQ(player.PlayingPath(), path);
    EXPECT_EQ(ended.count(), 0);

    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 1; }, kEndTimeoutMs));
    EXPECT_EQ(player.PlayingPath(), "");
}

TEST_F(QtWavePlayerNullSink, ASecondSoundCutsTheFirstAndOutlivesTheFirstsEnd) {
    const std::string first = dir_.Write("first.wav", Wave(300));
    const std::string second = dir_.Write("second.wav", Wave(3000));
    QtWavePlayer player;
    QSignalSpy ended(&player, &QtWavePlayer::Ended);

    player.Start(first);
    QTest::qWait(100);
    player.Start(second);
    EXPECT_EQ(player.PlayingPath(), second);

    // Long enough for the first sound's own end to have been reported, had
    // it run on (about 0.5 s), and short of the second's.
    QTest::qWait(1000);
    EXPECT_EQ(player.PlayingPath(), second);
    EXPECT_EQ(ended.count(), 0);
    // The player goes with the second sound still playing: that returns.
}

TEST_F(QtWavePlayerNullSink, StopCutsAPlayingSoundWithoutAnEnd) {
    const std::string path = dir_.Write("short.wav", Wave(300));
    QtWavePlayer player;
    QSignalSpy ended(&player, &QtWavePlayer::Ended);
    player.Start(path);
    QTest::qWait(100);

    player.Stop();
    EXPECT_EQ(player.PlayingPath(), "");
    QTest::qWait(600);
    EXPECT_EQ(ended.count(), 0);
}

// With and without a sound server alike: a file that went away or changed
// after our check is not played, and that is the end of that sound.
struct UnreadableCase {
    const char* name;
    std::string bytes;  // empty: no file at all
};

void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.name; }

class QtWavePlayerUnreadable : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(QtWavePlayerUnreadable, EndsAtOnceAndHoldsNothing) {
    const UnreadableCase& c = GetParam();
    TempDir dir;
    const std::string path = c.bytes.empty() ? dir.File("gone.wav") : dir.Write("odd.wav", c.bytes);
    QtWavePlayer player;
    QSignalSpy ended(&player, &QtWavePlayer::Ended);

    player.Start(path);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(player.PlayingPath(), "");
}

INSTANTIATE_TEST_SUITE_P(Files, QtWavePlayerUnreadable,
                         ::testing::Values(UnreadableCase{"RemovedAfterTheCheck", ""},
                                           UnreadableCase{"CutShortAfterTheCheck", Wave(100).substr(0, 30)},
                                           UnreadableCase{"TextAfterTheCheck", "not a wave at all"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace lp
