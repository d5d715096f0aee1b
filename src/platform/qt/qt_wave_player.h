#pragma once
// The wave player on Qt Multimedia: one QSoundEffect at a time. Playing runs
// on in the event loop after Start returns; with no audio device it plays
// nothing and never ends, and nothing waits for it.

#include "platform/wave_player.h"

#include <QObject>

class QSoundEffect;

namespace lp {

class QtWavePlayer : public QObject, public WavePlayer {
    Q_OBJECT

public:
    explicit QtWavePlayer(QObject* parent = nullptr);
    ~QtWavePlayer() override;

    void Start(const std::string& path) override;
    void Stop() override;

    // The effect of the sound that plays or loads now; null when none.
    const QSoundEffect* Effect() const { return effect_; }

signals:
    // The sound that was started came to its end, or could not be played,
    // and has been released. A sound cut by Start or Stop never says so.
    void Ended();

private:
    void OnPlayingChanged(const QSoundEffect* effect);
    void OnStatusChanged(const QSoundEffect* effect);
    void EndOf(const QSoundEffect* effect);
    void Release();

    QSoundEffect* effect_ = nullptr;
};

// Called last, with the application still standing: effects let go of
// lately are deleted, and the sound server's own thread is given a moment
// to end their streams. A stream still ending while the process exits can
// crash that thread inside the sound library.
void ReleaseSoundsBeforeExit();

}  // namespace lp
