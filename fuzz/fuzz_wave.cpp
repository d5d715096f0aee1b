// Feeds arbitrary bytes to the wave file check the sound player relies on,
// and checks: it reads nothing past what it is given, whatever the chunk
// sizes say; a file that grows cannot stop being playable, nor can one that
// was playable when cut short stop being so whole; the check on a file on
// disk agrees with the check on its bytes; and what EncodeWave writes from
// the same bytes as samples always passes.
//
// `fuzz_wave --make-seeds=DIR` writes a starting corpus into DIR and exits.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/wave_file.h"

namespace lp::fuzz {
namespace {

Sandbox& TheSandbox() {
    static Sandbox sandbox;
    return sandbox;
}

void CheckSizes(std::string_view bytes) {
    const uint64_t size = bytes.size();
    const bool playable = IsPlayableWave(bytes, size);
    // More file behind the same start only gives the samples more room.
    if (playable) {
        Require(IsPlayableWave(bytes, size + 1), "a playable wave is refused once the file is longer");
        Require(IsPlayableWave(bytes, std::numeric_limits<uint64_t>::max()),
                "a playable wave is refused in a file of the largest size");
    }
    // A wave whose start alone is playable stays so with the rest after it.
    if (size > 0 && IsPlayableWave(bytes, size - 1))
        Require(playable, "a wave playable when cut by one byte is refused whole");
    if (IsPlayableWave(bytes.substr(0, bytes.size() / 2), size / 2))
        Require(playable, "a wave playable when cut in half is refused whole");
}

void CheckFile(std::string_view bytes) {
    const std::string path = TheSandbox().Path("input.wav");
    WriteFile(path, bytes);
    // The file check reads the first 64 KB; the fuzzer's inputs are shorter.
    Require(IsPlayableWaveFile(path) == IsPlayableWave(bytes, bytes.size()),
            "the file check and the check of its bytes disagree");
}

void CheckEncoder(std::string_view bytes) {
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                          static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    const std::string wave = EncodeWave(samples, 22050);
    Require(wave.size() == 44 + 2 * samples.size(), "EncodeWave writes another size");
    Require(IsPlayableWave(wave, wave.size()) == !samples.empty(), "EncodeWave's output is refused");
}

// ---------------------------------------------------------------------------
// The starting corpus.

std::string Le16(uint16_t value) { return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; }
std::string Le32(uint32_t value) {
    return Le16(static_cast<uint16_t>(value & 0xFFFF)) + Le16(static_cast<uint16_t>(value >> 16));
}
std::string Chunk(std::string_view id, uint32_t size, std::string_view body) {
    return std::string(id) + Le32(size) + std::string(body);
}
std::string Format(uint16_t channels, uint16_t bits) {
    const auto block = static_cast<uint16_t>(channels * bits / 8);
    return Chunk("fmt ", 16, Le16(1) + Le16(channels) + Le32(22050) + Le32(22050u * block) + Le16(block) + Le16(bits));
}
std::string Riff(std::string_view chunks) {
    return "RIFF" + Le32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + std::string(chunks);
}

}  // namespace

std::map<std::string, std::string> Seeds() {
    const std::string samples(64, 'S');
    const std::string mono = EncodeWave(std::vector<int16_t>(32, 1000), 22050);
    std::map<std::string, std::string> seeds;
    seeds["mono16"] = mono;
    seeds["stereo8"] = Riff(Format(2, 8) + Chunk("data", 64, samples));
    seeds["odd-chunk-padded"] = Riff(Format(1, 16) + Chunk("LIST", 3, "abc") + '\0' + Chunk("data", 64, samples));
    seeds["fmt-after-data"] = Riff(Chunk("data", 64, samples) + Format(1, 16));
    seeds["truncated-at-30"] = mono.substr(0, 30);
    seeds["data-size-ffffffff"] = Riff(Format(1, 16) + Chunk("data", 0xFFFFFFFF, samples));
    seeds["chunk-size-ffffffff"] = Riff(Format(1, 16) + Chunk("LIST", 0xFFFFFFFF, "") + Chunk("data", 64, samples));
    return seeds;
}

}  // namespace lp::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    lp::fuzz::HandleMakeSeeds("fuzz_wave", *argc, *argv);
    lp::fuzz::TheSandbox();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    lp::fuzz::CheckSizes(bytes);
    lp::fuzz::CheckFile(bytes);
    lp::fuzz::CheckEncoder(bytes);
    return 0;
}
