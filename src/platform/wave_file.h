#pragma once
// Wave files as the sound player takes them. Every file is checked here
// before the media library sees it: a truncated or odd file can leave that
// library loading for good, and the program with it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lp {

// A wave file the player can take: "RIFF" ... "WAVE", a "fmt " chunk of PCM
// (format 1) with 8 or 16 bits per sample and one or two channels, and a
// "data" chunk that lies wholly within fileSize. head is the start of the
// file (at least up to the end of the data chunk's header); chunks are
// walked by their sizes, odd sizes padded to even.
bool IsPlayableWave(std::string_view head, uint64_t fileSize);
// The same check on a file: reads its start and its size only.
bool IsPlayableWaveFile(const std::string& path);

// A wave file of 16-bit mono PCM samples at sampleRate per second.
std::string EncodeWave(const std::vector<int16_t>& samples, int sampleRate);

}  // namespace lp
