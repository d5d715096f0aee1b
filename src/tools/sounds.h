#pragma once
// The sound table and the playing of its events. Event N's wave file path
// stands at entry 2N, its flag ("Y" when enabled) at 2N + 1; lp.snd in the
// program directory keeps the entries in that order, one per line. One
// sound plays at a time: every event first stops the one before, and every
// failure (a missing or unplayable file) is silent.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sound.h"

namespace lp {

class WavePlayer;

inline constexpr const char* kSoundFileName = "lp.snd";
// Two entries for each of the 31 events.
inline constexpr int kSoundEntries = 62;
// A path the dialog stores has at most this many bytes; lp.snd's lines are
// read up to 255.
inline constexpr size_t kMaxSoundPath = 249;

// Where stored (an entry of the table) points: a path with a directory part
// as it stands (a relative one from programDirectory); a bare name, and the
// last part of a DOS path ("C:\SOUNDS\WHIZZ.WAV"), in programDirectory
// without regard to case. Nothing for an empty entry or a name not found.
std::optional<std::string> WaveFileOf(std::string_view stored, const std::string& programDirectory);

class Sounds final : public Sound {
public:
    explicit Sounds(WavePlayer& player) : player_(player) {}

    // At start-up: the table from lp.snd, or the defaults when there is
    // none. A short file leaves the missing events empty (they never play);
    // lines after the 62nd are kept and written back.
    void LoadSounds(const std::string& programDirectory);
    // Every event enabled with its default file in the program directory,
    // written to lp.snd; the missing default wave files are made.
    void DefaultSounds();
    // Rewrites lp.snd from the table; false when it could not (the file as
    // it was stays), or when an lp.snd that could not be read would be lost.
    bool SaveSounds();

    // PlaySoundEvent: stops what plays, then plays event's file when its
    // flag begins with "Y". An event outside 0..30 plays nothing.
    void Play(int event) override;
    void StopSound();

    std::string Path(int event) const;
    bool Enabled(int event) const;
    // Puts path (cut to kMaxSoundPath) and the flag "Y" or "N" in place of
    // event's two entries.
    void StoreEvent(int event, std::string_view path, bool enabled);

    const std::vector<std::string>& table() const { return table_; }
    const std::string& programDirectory() const { return programDirectory_; }

private:
    std::string FilePath() const;
    std::string Entry(int index) const;

    WavePlayer& player_;
    std::string programDirectory_;
    std::vector<std::string> table_ = std::vector<std::string>(kSoundEntries);
    // lp.snd is there but was not read: writing the table over it would
    // lose what the user set.
    bool unread_ = false;
};

}  // namespace lp
