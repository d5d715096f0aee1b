#pragma once
// The port that plays one wave file at a time. Playing runs on after Start
// returns, through any dialog that follows, until the sound has been heard to
// its end; that end releases the file, and the player holds nothing after it.
// Only a later Start or a Stop cuts a sound short. Every failure is silent:
// nothing plays.

#include <string>

namespace lp {

class WavePlayer {
public:
    virtual ~WavePlayer() = default;
    // Stops and releases what plays, then plays path (a file already found
    // playable by IsPlayableWaveFile).
    virtual void Start(const std::string& path) = 0;
    // Stops and releases what plays; nothing when nothing does.
    virtual void Stop() = 0;
};

// Plays nothing; for tools without sound.
class SilentWavePlayer final : public WavePlayer {
public:
    void Start(const std::string&) override {}
    void Stop() override {}
};

}  // namespace lp
