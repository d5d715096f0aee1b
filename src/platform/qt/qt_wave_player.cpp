#include "platform/qt/qt_wave_player.h"

#include "platform/qt/qt_paths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>

namespace lp {

QtWavePlayer::QtWavePlayer(QObject* parent) : QObject(parent) {}

QtWavePlayer::~QtWavePlayer() { Stop(); }

void QtWavePlayer::Start(const std::string& path) {
    Stop();
    auto* effect = new QSoundEffect(this);
    effect_ = effect;
    // Each notice carries the effect it came from: one from an effect that
    // has been replaced in the meantime must not end the one now playing.
    connect(effect, &QSoundEffect::playingChanged, this, [this, effect] { OnPlayingChanged(effect); });
    connect(effect, &QSoundEffect::statusChanged, this, [this, effect] { OnStatusChanged(effect); });
    effect->setSource(QUrl::fromLocalFile(NativePath(path)));
    // While the file still loads, play() only notes the wish; the effect
    // starts by itself once the samples are in.
    effect->play();
}

void QtWavePlayer::Stop() {
    if (effect_ != nullptr) Release();
}

void QtWavePlayer::OnPlayingChanged(const QSoundEffect* effect) {
    // play() reports playing at once, even while loading, so a notice that
    // playing stopped is the end of play.
    if (!effect->isPlaying()) EndOf(effect);
}

void QtWavePlayer::OnStatusChanged(const QSoundEffect* effect) {
    if (effect->status() == QSoundEffect::Error) EndOf(effect);
}

void QtWavePlayer::EndOf(const QSoundEffect* effect) {
    if (effect != effect_) return;
    Release();
    emit Ended();
}

void QtWavePlayer::Release() {
    QSoundEffect* effect = effect_;
    effect_ = nullptr;
    effect->disconnect(this);
    effect->stop();
    // This may run inside one of the effect's own signals: it goes once
    // control is back in the event loop (or with the player, its parent).
    effect->deleteLater();
}

namespace {
// Long enough for the server's thread to end a stream or two; short enough
// not to be noticed at exit.
constexpr int kSettleMs = 150;
}  // namespace

void ReleaseSoundsBeforeExit() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < kSettleMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

}  // namespace lp
