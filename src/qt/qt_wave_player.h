#pragma once
// The wave player on Qt Multimedia: one sound at a time, its samples read by
// our own code and fed to a QAudioSink. A sound ends when its last sample has
// been heard, not when the last one has been handed to the sound server: the
// sink is fed silence after the samples and kept until the server reports
// them played. Playing runs on in the event loop after Start returns (modal
// dialogs' loops included); with no audio device nothing plays and nothing
// waits.

#include "platform/wave_player.h"

#include <QObject>

#include <string>

namespace lp {

class WavePlayback;

class QtWavePlayer : public QObject, public WavePlayer {
    Q_OBJECT

public:
    explicit QtWavePlayer(QObject* parent = nullptr);
    // A sound still playing is not cut: it plays on to its end, and
    // ReleaseSoundsBeforeExit waits for it.
    ~QtWavePlayer() override;

    // Cuts what plays, then plays path; a file that cannot be read, or no
    // audio device, ends the sound at once (Ended).
    void Start(const std::string& path) override;
    // Cuts what plays; nothing when nothing does.
    void Stop() override;

    // The file of the sound that plays now; empty when none does.
    std::string PlayingPath() const;

signals:
    // The sound that was started has been heard to its end, or could not
    // be played, and has been released. A sound cut by Start or Stop never
    // says so.
    void Ended();

private:
    void OnHeard(WavePlayback* playback);

    WavePlayback* playing_ = nullptr;
};

// Called last, with the application still standing: sounds whose player has
// gone are waited for until they have been heard (waitMs at most), then
// released, and the sound server's own thread is given a moment to end
// their streams. A stream still ending while the process exits can crash
// that thread inside the sound library.
void ReleaseSoundsBeforeExit(int waitMs = 3000);

}  // namespace lp
