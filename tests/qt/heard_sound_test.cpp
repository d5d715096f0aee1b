// What the listener hears of the Qt wave player: the real player plays into
// a null sink of a PulseAudio server of the test's own, the sink's monitor is
// recorded, and the milliseconds of sound in the recording are set beside the
// files' own lengths.
//
// The waves are square waves at a level of their own, so that two sounds in
// one recording are told apart by their level and every millisecond of a
// sound stands out from silence. Measured on the null sink, a sound played
// whole is heard within 2 ms of its length (the edges of 1 ms blocks, the
// resampler's smear); a sound cut short loses 100 ms or more (the sound
// server's buffer is 0.2 s). 10 ms lies between the two.
#include "qt/qt_ui.h"
#include "qt/qt_wave_player.h"
#include "platform/ui.h"
#include "platform/wave_file.h"
#include "support/modal_driver.h"
#include "support/recorded_sink.h"
#include "support/temp_dir.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lp {
namespace {

using test::HeardMs;
using test::RecordedSink;
using test::TempDir;

constexpr int kToleranceMs = 10;
// A sound is heard to its end within its own length and the server's buffer
// of about 0.2 s; this leaves room for a loaded machine.
constexpr int kEndTimeoutMs = 3000;

constexpr int kRate = 22050;
// Two levels far enough apart that a block of the one never passes for the
// other, the resampler's overshoot (under a fifth) included.
struct Level {
    int16_t amplitude;
    int low, high;  // the band a block of it peaks in
};
constexpr Level kQuiet{4000, 2500, 7000};
constexpr Level kLoud{14000, 10000, 20000};

// ms milliseconds of a 441 Hz square wave at level, as 16-bit mono PCM.
std::string SquareWave(int ms, Level level) {
    constexpr int kHalfPeriod = kRate / 441 / 2;
    std::vector<int16_t> samples(static_cast<size_t>(kRate) * ms / 1000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (i / kHalfPeriod) % 2 == 0 ? level.amplitude : static_cast<int16_t>(-level.amplitude);
    return EncodeWave(samples, kRate);
}

class HeardSound : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!RecordedSink::MissingPrograms().empty()) return;
        // One server for the whole program: Qt Multimedia stays with the
        // server it first met.
        sink_ = new RecordedSink();
    }
    static void TearDownTestSuite() {
        delete sink_;
        sink_ = nullptr;
    }

    void SetUp() override {
        const std::string missing = RecordedSink::MissingPrograms();
        if (!missing.empty())
            GTEST_SKIP() << "no sound server to record: " << missing
                         << " not installed (Debian: pulseaudio, pulseaudio-utils)";
        ASSERT_TRUE(sink_->started()) << sink_->why();
        ASSERT_TRUE(sink_->StartRecording()) << sink_->why();
    }

    std::vector<int16_t> StopRecording() { return sink_->StopRecording(); }

    static bool WaitForEnds(const QSignalSpy& ended, int count) {
        return QTest::qWaitFor([&] { return ended.count() >= count; }, kEndTimeoutMs);
    }

    static RecordedSink* sink_;
    TempDir dir_;
};

RecordedSink* HeardSound::sink_ = nullptr;

TEST_F(HeardSound, ShortSoundsAreHeardToTheirEnd) {
    const std::string shortest = dir_.Write("tenth.wav", SquareWave(100, kQuiet));
    const std::string quarter = dir_.Write("quarter.wav", SquareWave(250, kLoud));
    QtWavePlayer player;
    QSignalSpy ended(&player, &QtWavePlayer::Ended);

    player.Start(shortest);
    ASSERT_TRUE(WaitForEnds(ended, 1));
    EXPECT_EQ(player.PlayingPath(), "");
    player.Start(quarter);
    ASSERT_TRUE(WaitForEnds(ended, 2));

    const std::vector<int16_t> heard = StopRecording();
    EXPECT_NEAR(HeardMs(heard, kQuiet.low, kQuiet.high), 100, kToleranceMs);
    EXPECT_NEAR(HeardMs(heard, kLoud.low, kLoud.high), 250, kToleranceMs);
}

TEST_F(HeardSound, ALaterSoundCutsTheOneBeforeAndIsHeardWhole) {
    const std::string first = dir_.Write("long.wav", SquareWave(1000, kQuiet));
    const std::string second = dir_.Write("quarter.wav", SquareWave(250, kLoud));
    QtWavePlayer player;
    QSignalSpy ended(&player, &QtWavePlayer::Ended);

    player.Start(first);
    QTest::qWait(300);
    player.Start(second);
    EXPECT_EQ(player.PlayingPath(), second);
    ASSERT_TRUE(WaitForEnds(ended, 1));
    // The first sound's own end would have come by now: it says nothing.
    QTest::qWait(700);
    EXPECT_EQ(ended.count(), 1);

    const std::vector<int16_t> heard = StopRecording();
    const int firstHeard = HeardMs(heard, kQuiet.low, kQuiet.high);
    EXPECT_GT(firstHeard, 100);
    EXPECT_LT(firstHeard, 700) << "the first sound was not cut";
    EXPECT_NEAR(HeardMs(heard, kLoud.low, kLoud.high), 250, kToleranceMs);
}

TEST_F(HeardSound, ASoundGoesOnWhileTheMessageBoxAfterItIsUp) {
    const std::string quarter = dir_.Write("quarter.wav", SquareWave(250, kLoud));
    QtWavePlayer player;
    QSignalSpy ended(&player, &QtWavePlayer::Ended);
    QtUi ui(nullptr);
    // The box stays up well past the sound, as a reader takes a moment to
    // answer it.
    bool endedWhileUp = false;
    test::OnNextModal([&](QWidget* box) {
        QTimer::singleShot(600, box, [&, box] {
            endedWhileUp = ended.count() == 1;
            test::ClickBoxButton(box, QMessageBox::No);
        });
    });

    player.Start(quarter);
    EXPECT_EQ(ui.MessageBox("\r\n\r\nSend the Larkpost on his way?", kCaption, kBoxYesNoExclamation), kAnswerNo);
    test::ExpectModalsDone();
    EXPECT_TRUE(endedWhileUp);

    EXPECT_NEAR(HeardMs(StopRecording(), kLoud.low, kLoud.high), 250, kToleranceMs);
}

TEST_F(HeardSound, TheExitWaitsForASoundStillPlaying) {
    const std::string quarter = dir_.Write("quarter.wav", SquareWave(250, kLoud));
    // The window and its player go at once after the exit's sound.
    auto player = std::make_unique<QtWavePlayer>();
    player->Start(quarter);
    player.reset();
    ReleaseSoundsBeforeExit();

    EXPECT_NEAR(HeardMs(StopRecording(), kLoud.low, kLoud.high), 250, kToleranceMs);
}

TEST_F(HeardSound, TheExitWaitsForALongSoundOnlySoLong) {
    const std::string longest = dir_.Write("long.wav", SquareWave(2000, kQuiet));
    auto player = std::make_unique<QtWavePlayer>();
    player->Start(longest);
    player.reset();
    ReleaseSoundsBeforeExit(300);

    const int heard = HeardMs(StopRecording(), kQuiet.low, kQuiet.high);
    EXPECT_GT(heard, 100);
    EXPECT_LT(heard, 1000) << "the exit waited for the whole sound";
}

}  // namespace
}  // namespace lp
