#include "tools/default_waves.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>

#include "platform/dos_pattern.h"
#include "platform/files.h"
#include "platform/wave_file.h"
#include "tables/sound_events.h"

namespace lp {

namespace {

constexpr int kRate = 22050;
constexpr int kRiseMs = 5;
constexpr int kFallMs = 20;
// Half of full scale: loud enough to hear, never clipped.
constexpr double kAmplitude = 16000.0;

// One sounding stretch of a tone and the silence after it. The pitch glides
// from fromHz to toHz; with trillHz it instead alternates between fromHz and
// trillHz every trillMs. Each note rises and falls on its own, so there is no
// click between notes.
struct Note {
    int fromHz;
    int toHz;
    int ms;
    int restMs = 0;
    int trillHz = 0;
    int trillMs = 0;
};

struct Tone {
    const char* name;
    std::vector<Note> notes;
};

// A tone of its own for each default name: a cuckoo's falling third for the
// errors, a rising pair for the user's own messages, sweeps for doors and
// alarms, trills for the bells.
const std::vector<Tone>& Tones() {
    static const std::vector<Tone> tones = {
        {"bigcukoo.wav", {{784, 784, 90, 30}, {622, 622, 130}}},
        {"himan.wav", {{523, 523, 100, 20}, {784, 784, 100}}},
        {"redalert.wav", {{400, 900, 120, 20}, {400, 900, 120}}},
        {"hugearpg.wav", {{262, 262, 60}, {330, 330, 60}, {392, 392, 60}, {523, 523, 60}}},
        {"thefloyd.wav", {{110, 165, 300}}},
        {"burbs.wav", {{988, 988, 50, 30}, {988, 988, 50, 30}, {988, 988, 50}}},
        {"whizz.wav", {{600, 2400, 150}}},
        {"lotlearn.wav", {{880, 880, 250, 0, 988, 25}}},
        {"mccoy.wav", {{440, 440, 80, 20}, {330, 330, 120}}},
        {"trekdoor.wav", {{300, 1200, 120}, {1200, 500, 140}}},
        {"homes.wav", {{392, 392, 70, 15}, {494, 494, 70, 15}, {587, 587, 70}}},
        {"nbcolor.wav", {{659, 659, 80, 20}, {523, 523, 80, 20}, {784, 784, 80}}},
        {"fatman2.wav", {{196, 147, 260}}},
        {"you_rang.wav", {{1047, 1047, 200, 0, 1319, 20}}},
        {"longorgn.wav", {{349, 349, 380}}},
        {"ohgodamn.wav", {{700, 250, 250}}},
        {"hum.wav", {{165, 165, 200}}},
        {"crekydor.wav", {{220, 220, 280, 0, 247, 40}}},
        {"sob.wav", {{500, 350, 120, 30}, {450, 300, 130}}},
        {"outorder.wav", {{880, 880, 50}, {440, 440, 50}, {880, 880, 50}, {440, 440, 50}}},
        {"command.wav", {{1000, 1000, 100}}},
    };
    return tones;
}

int SamplesIn(int ms) { return ms * kRate / 1000; }

// The note's samples, appended. Only +, -, *, / and sin on doubles, rounded
// by lround: the same bytes on every run.
void AddNote(const Note& note, std::vector<int16_t>& out) {
    const int count = SamplesIn(note.ms);
    const int rise = SamplesIn(kRiseMs);
    const int fall = SamplesIn(kFallMs);
    const int trillLength = note.trillHz > 0 ? std::max(1, SamplesIn(note.trillMs)) : 0;
    double phase = 0.0;
    for (int i = 0; i < count; ++i) {
        double hz = note.fromHz + (note.toHz - note.fromHz) * static_cast<double>(i) / count;
        if (trillLength > 0 && (i / trillLength) % 2 == 1) hz = note.trillHz;
        const double envelope = std::min({1.0, static_cast<double>(i) / rise, static_cast<double>(count - i) / fall});
        out.push_back(static_cast<int16_t>(std::lround(kAmplitude * envelope * std::sin(phase))));
        // The phase runs on through pitch changes, so a glide or a trill
        // makes no click.
        phase += 2.0 * std::numbers::pi * hz / kRate;
        if (phase >= 2.0 * std::numbers::pi) phase -= 2.0 * std::numbers::pi;
    }
    out.insert(out.end(), static_cast<size_t>(SamplesIn(note.restMs)), int16_t{0});
}

// A folder or a link of the name is the user's too: a replace by rename
// would go over the link.
bool AnythingAt(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace

const std::vector<std::string>& DefaultWaveNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> distinct;
        for (const sound::Event& event : sound::kEvents)
            if (std::find(distinct.begin(), distinct.end(), event.defaultFile) == distinct.end())
                distinct.emplace_back(event.defaultFile);
        return distinct;
    }();
    return names;
}

std::string DefaultWave(std::string_view name) {
    const auto& tones = Tones();
    const auto tone = std::find_if(tones.begin(), tones.end(), [&](const Tone& t) { return t.name == name; });
    if (tone == tones.end()) return {};
    std::vector<int16_t> samples;
    for (const Note& note : tone->notes) AddNote(note, samples);
    return EncodeWave(samples, kRate);
}

void WriteMissingDefaultWaves(const std::string& programDirectory) {
    for (const std::string& name : DefaultWaveNames()) {
        if (FindFileNoCase(programDirectory, name) || AnythingAt(JoinPath(programDirectory, name))) continue;
        const std::string bytes = DefaultWave(name);
        if (bytes.empty()) continue;
        // A failed write leaves that event silent; the sound table stays as
        // it is and nothing is worth a box.
        (void)ReplaceFileAtomically(JoinPath(programDirectory, name), bytes);
    }
}

}  // namespace lp
