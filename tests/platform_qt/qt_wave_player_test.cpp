// The Qt wave player, run twice by ctest: once against a sound server of its
// own that plays into a null sink (tests/support/with_null_sink.sh), so that
// sounds really come to their end, and once with no sound server at all.
#include "platform/qt/qt_wave_player.h"
#include "platform/wave_file.h"
#include "support/temp_dir.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QPointer>
#include <QSignalSpy>
#include <QSoundEffect>
#include <QTest>
#include <QUrl>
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
// The end of play is reported up to about 1.7 s after the sound's own
// length; loading takes a few milliseconds.
constexpr int kEndTimeoutMs = 6000;
constexpr int kLoadTimeoutMs = 3000;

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

// A chunk of odd size with its pad byte, as RIFF has it: our check walks
// over the pad, the media library does not and cannot read on.
std::string OddSizedChunk() {
    std::string chunk = "note";
    PutLe(chunk, 3, 4);
    chunk += "abc";
    chunk += '\0';
    return chunk;
}

bool HaveAudioDevice() { return !QMediaDevices::audioOutputs().isEmpty(); }

bool WaitUntilPlaying(const QSoundEffect* effect) {
    return QTest::qWaitFor(
        [effect] { return effect->status() == QSoundEffect::Ready && effect->isPlaying(); }, kLoadTimeoutMs);
}

// ctest runs these with PULSE_SERVER on a dead socket: no audio device.
// Then nothing plays, no end ever comes, and nothing may wait for one.
class QtWavePlayerNoDevice : public ::testing::Test {
protected:
    void SetUp() override {
        if (HaveAudioDevice()) GTEST_SKIP() << "an audio device is present; these tests are for a machine without one";
    }
    TempDir dir_;
};

TEST_F(QtWavePlayerNoDevice, TheSoundIsHeldUntilReplacedOrStopped) {
    const std::string first = dir_.Write("first.wav", Wave(2000));
    const std::string second = dir_.Write("second.wav", Wave(2000));
    QtWavePlayer player;
    QSignalSpy ended(&player, &QtWavePlayer::Ended);

    player.Start(first);
    QPointer<const QSoundEffect> firstEffect = player.Effect();
    ASSERT_NE(firstEffect, nullptr);
    EXPECT_EQ(firstEffect->source(), QUrl::fromLocalFile(QString::fromStdString(first)));
    ASSERT_TRUE(WaitUntilPlaying(firstEffect));

    player.Start(second);
    ASSERT_NE(player.Effect(), nullptr);
    EXPECT_EQ(player.Effect()->source(), QUrl::fromLocalFile(QString::fromStdString(second)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return firstEffect.isNull(); }, kLoadTimeoutMs));

    QPointer<const QSoundEffect> secondEffect = player.Effect();
    player.Stop();
    EXPECT_EQ(player.Effect(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return secondEffect.isNull(); }, kLoadTimeoutMs));
    EXPECT_EQ(ended.count(), 0);
}

TEST_F(QtWavePlayerNoDevice, DestroyingThePlayerWhileASoundIsHeldReturns) {
    const std::string path = dir_.Write("long.wav", Wave(2000));
    auto player = std::make_unique<QtWavePlayer>();
    player->Start(path);
    ASSERT_TRUE(WaitUntilPlaying(player->Effect()));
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
    const std::string path = dir_.Write("short.wav", Wave(100));
    QtWavePlayer player;
    QSignalSpy ended(&player, &QtWavePlayer::Ended);

    // Started before the file has loaded: the effect plays once it has.
    player.Start(path);
    QPointer<const QSoundEffect> effect = player.Effect();
    ASSERT_NE(effect, nullptr);

    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 1; }, kEndTimeoutMs));
    EXPECT_EQ(player.Effect(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return effect.isNull(); }, kLoadTimeoutMs));
}

TEST_F(QtWavePlayerNullSink, ASecondSoundCutsTheFirstAndOutlivesTheFirstsEnd) {
    const std::string first = dir_.Write("first.wav", Wave(500));
    const std::string second = dir_.Write("second.wav", Wave(3000));
    QtWavePlayer player;
    QSignalSpy ended(&player, &QtWavePlayer::Ended);

    player.Start(first);
    QPointer<const QSoundEffect> firstEffect = player.Effect();
    ASSERT_TRUE(WaitUntilPlaying(firstEffect));
    player.Start(second);
    const QSoundEffect* secondEffect = player.Effect();
    ASSERT_NE(secondEffect, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return firstEffect.isNull(); }, kLoadTimeoutMs));

    // Long enough for the first sound's own end to have been reported, had
    // it run on (about 2.2 s), and short of the second's (about 4.7 s).
    QTest::qWait(2500);
    EXPECT_EQ(player.Effect(), secondEffect);
    EXPECT_TRUE(secondEffect->isPlaying());
    EXPECT_EQ(ended.count(), 0);
    // The player goes with the second sound still playing: that returns.
}

TEST_F(QtWavePlayerNullSink, StopCutsAPlayingSoundWithoutAnEnd) {
    const std::string path = dir_.Write("long.wav", Wave(3000));
    QtWavePlayer player;
    QSignalSpy ended(&player, &QtWavePlayer::Ended);
    player.Start(path);
    QPointer<const QSoundEffect> effect = player.Effect();
    ASSERT_TRUE(WaitUntilPlaying(effect));

    player.Stop();
    EXPECT_EQ(player.Effect(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return effect.isNull(); }, kLoadTimeoutMs));
    EXPECT_EQ(ended.count(), 0);
}

// With and without a sound server alike: a file that passed our check (or
// went away after it) but that the media library cannot read ends in Error,
// which is the end of that sound, and the next sound plays as usual.
struct UnreadableCase {
    const char* name;
    bool passesOurCheck;
    std::string bytes;  // empty: no file at all
};

void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.name; }

class QtWavePlayerUnreadable : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(QtWavePlayerUnreadable, EndsInErrorAndIsReleased) {
    const UnreadableCase& c = GetParam();
    TempDir dir;
    const std::string path = c.bytes.empty() ? dir.File("gone.wav") : dir.Write("odd.wav", c.bytes);
    EXPECT_EQ(IsPlayableWaveFile(path), c.passesOurCheck);
    QtWavePlayer player;
    QSignalSpy ended(&player, &QtWavePlayer::Ended);

    player.Start(path);
    QPointer<const QSoundEffect> effect = player.Effect();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.count() == 1; }, kEndTimeoutMs));
    EXPECT_EQ(player.Effect(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return effect.isNull(); }, kLoadTimeoutMs));

    player.Start(dir.Write("next.wav", Wave(2000)));
    ASSERT_TRUE(WaitUntilPlaying(player.Effect()));
    EXPECT_EQ(ended.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, QtWavePlayerUnreadable,
                         ::testing::Values(UnreadableCase{"OddSizedChunk", true, Wave(100, OddSizedChunk())},
                                           UnreadableCase{"RemovedAfterTheCheck", false, ""}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace lp
