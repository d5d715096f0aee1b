#include "qt/qt_wave_player.h"

#include "qt/qt_paths.h"
#include "platform/wave_file.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace lp {

namespace {

// Measured on Qt Multimedia 6.4 over PulseAudio: the sink keeps about 0.2 s
// in the server's buffer, and stopping it throws that away. So a sound is
// kept until the sink reports its samples processed (read by the server, less
// the device's latency), and a little more: what follows is only silence.
constexpr qint64 kHeardMarginUs = 30'000;
// Should the server stop reporting progress, the sound is given up this long
// after it should have been heard.
constexpr qint64 kGiveUpAfterMs = 3000;
constexpr int kPollMs = 10;
// What the player reads of a file at most: six minutes of CD sound.
constexpr qint64 kMaxFileBytes = qint64{64} * 1024 * 1024;
// Long enough for the server's thread to end a stream or two; short enough
// not to be noticed at exit.
constexpr int kSettleMs = 150;

struct WaveSamples {
    QAudioFormat format;
    QByteArray samples;
};

uint32_t Le(std::string_view bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The format and samples of a wave file IsPlayableWave takes; nothing for
// any other file (one changed since it was checked, too).
std::optional<WaveSamples> ReadWave(const std::string& path) {
    const QString name = NativePath(path);
    // Only a plain file: a named pipe would hold the program.
    if (!QFileInfo(name).isFile()) return std::nullopt;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes) return std::nullopt;
    const QByteArray bytes = file.readAll();
    const std::string_view view(bytes.constData(), static_cast<size_t>(bytes.size()));
    if (!IsPlayableWave(view, view.size())) return std::nullopt;
    // The check has walked these chunks already: each lies within the file.
    WaveSamples wave;
    size_t at = 12;
    while (at + 8 <= view.size()) {
        const std::string_view id = view.substr(at, 4);
        const size_t size = Le(view, at + 4, 4);
        const size_t body = at + 8;
        if (id == "fmt ") {
            wave.format.setChannelCount(static_cast<int>(Le(view, body + 2, 2)));
            wave.format.setSampleRate(static_cast<int>(Le(view, body + 4, 4)));
            wave.format.setSampleFormat(Le(view, body + 14, 2) == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
        } else if (id == "data") {
            wave.samples = bytes.mid(static_cast<qsizetype>(body), static_cast<qsizetype>(size));
            return wave;
        }
        at = body + size + (size & 1);
    }
    return std::nullopt;
}

// The sounds whose player has gone while they played; they end by themselves.
std::vector<WavePlayback*>& Lingering() {
    static std::vector<WavePlayback*> playbacks;
    return playbacks;
}

}  // namespace

// One sound on its way to the listener: the stream the sink pulls, the
// file's samples and then silence for as long as the sink asks, so that the
// sink never runs dry and stops before the samples have been heard.
class WavePlayback final : public QIODevice {
public:
    using Heard = std::function<void(WavePlayback*)>;

    WavePlayback(WaveSamples wave, std::string path) : samples_(std::move(wave.samples)), path_(std::move(path)) {
        silence_ = wave.format.sampleFormat() == QAudioFormat::UInt8 ? char(0x80) : char(0);
        durationUs_ = wave.format.durationForBytes(static_cast<qint32>(samples_.size()));
        format_ = wave.format;
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    ~WavePlayback() override { Cut(); }

    // Starts the sink on device; false when it cannot play.
    bool Begin(const QAudioDevice& device, Heard heard) {
        heard_ = std::move(heard);
        sink_ = new QAudioSink(device, format_, this);
        sink_->start(this);
        if (sink_->state() == QAudio::StoppedState || sink_->error() != QAudio::NoError) return false;
        // Stopped by anyone but us (the server went away): nothing more
        // will be heard.
        QObject::connect(sink_, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            if (state == QAudio::StoppedState) Finish();
        });
        QObject::connect(&poll_, &QTimer::timeout, this, [this] { Check(); });
        poll_.start(kPollMs);
        since_.start();
        return true;
    }

    // Stops the sink: what has not been heard yet is not.
    void Cut() {
        finished_ = true;
        poll_.stop();
        if (sink_ != nullptr) {
            sink_->disconnect(this);
            sink_->stop();
        }
    }

    void Orphan(Heard heard) { heard_ = std::move(heard); }

    const std::string& path() const { return path_; }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return std::numeric_limits<int>::max(); }

protected:
    qint64 readData(char* data, qint64 max) override {
        const qint64 fromFile = std::clamp<qint64>(samples_.size() - offset_, 0, max);
        std::memcpy(data, samples_.constData() + offset_, static_cast<size_t>(fromFile));
        std::memset(data + fromFile, silence_, static_cast<size_t>(max - fromFile));
        offset_ += fromFile;
        return max;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    void Check() {
        const bool heard = offset_ >= samples_.size() && sink_->processedUSecs() >= durationUs_ + kHeardMarginUs;
        if (heard || since_.elapsed() > durationUs_ / 1000 + kGiveUpAfterMs) Finish();
    }

    void Finish() {
        if (finished_) return;
        Cut();
        // The owner may release this at once: nothing of it is used after.
        if (heard_) heard_(this);
    }

    QByteArray samples_;
    std::string path_;
    QAudioFormat format_;
    char silence_ = 0;
    qint64 durationUs_ = 0;
    qint64 offset_ = 0;
    QAudioSink* sink_ = nullptr;
    QTimer poll_;
    QElapsedTimer since_;
    Heard heard_;
    bool finished_ = false;
};

QtWavePlayer::QtWavePlayer(QObject* parent) : QObject(parent) {}

QtWavePlayer::~QtWavePlayer() {
    if (playing_ == nullptr) return;
    // The window goes at exit, often right after a sound (the exit button's):
    // the sound plays on without its player.
    WavePlayback* playback = std::exchange(playing_, nullptr);
    playback->setParent(nullptr);
    Lingering().push_back(playback);
    playback->Orphan([](WavePlayback* done) {
        std::erase(Lingering(), done);
        done->deleteLater();
    });
}

void QtWavePlayer::Start(const std::string& path) {
    Stop();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    std::optional<WaveSamples> wave = device.isNull() ? std::nullopt : ReadWave(path);
    if (wave) {
        auto* playback = new WavePlayback(std::move(*wave), path);
        playback->setParent(this);
        playing_ = playback;
        if (playback->Begin(device, [this](WavePlayback* done) { OnHeard(done); })) return;
        playing_ = nullptr;
        playback->deleteLater();
    }
    emit Ended();
}

void QtWavePlayer::Stop() {
    if (playing_ == nullptr) return;
    WavePlayback* playback = std::exchange(playing_, nullptr);
    playback->Cut();
    // The sink's own end may still be on its way: it goes once control is
    // back in the event loop.
    playback->deleteLater();
}

std::string QtWavePlayer::PlayingPath() const { return playing_ != nullptr ? playing_->path() : std::string(); }

void QtWavePlayer::OnHeard(WavePlayback* playback) {
    // A sound already replaced has been cut and says nothing.
    if (playback != playing_) return;
    playing_ = nullptr;
    playback->deleteLater();
    emit Ended();
}

void ReleaseSoundsBeforeExit(int waitMs) {
    QElapsedTimer wait;
    wait.start();
    while (!Lingering().empty() && wait.elapsed() < waitMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, kPollMs);
        QThread::msleep(2);
    }
    for (WavePlayback* playback : std::exchange(Lingering(), {})) delete playback;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < kSettleMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

}  // namespace lp
