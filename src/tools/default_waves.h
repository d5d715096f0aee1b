#pragma once
// The wave files the sound table names by default, made by the program
// itself: a short tone of its own for each name, so that every event sounds
// on a fresh install. A user's own file of such a name is never replaced.

#include <string>
#include <string_view>
#include <vector>

namespace lp {

// The distinct default file names of the sound events, in event order of
// their first use ("bigcukoo.wav", "himan.wav", ...): 21 names.
const std::vector<std::string>& DefaultWaveNames();

// The bytes of the default file name: 16-bit PCM, mono, 22,050 samples a
// second, 100 to 400 ms, a 5 ms rise and a 20 ms fall, a pitch and pattern
// of its own; the same bytes on every run. Empty for any other name.
std::string DefaultWave(std::string_view name);

// Writes each default file that is missing in programDirectory (found
// without regard to case) by safe replace; existing files stay untouched.
// A write that fails is skipped without a word: that event stays silent.
void WriteMissingDefaultWaves(const std::string& programDirectory);

}  // namespace lp
