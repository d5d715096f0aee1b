#include "platform/wave_file.h"

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace lp {
namespace {

std::string Le16(uint16_t value) { return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)}; }

std::string Le32(uint32_t value) {
    return Le16(static_cast<uint16_t>(value & 0xFFFF)) + Le16(static_cast<uint16_t>(value >> 16));
}

std::string Chunk(std::string_view id, uint32_t size, std::string_view body) {
    return std::string(id) + Le32(size) + std::string(body);
}

std::string Chunk(std::string_view id, std::string_view body) {
    return Chunk(id, static_cast<uint32_t>(body.size()), body);
}

std::string Format(uint16_t format = 1, uint16_t channels = 1, uint16_t bits = 16, uint32_t rate = 22050) {
    const auto block = static_cast<uint16_t>(channels * bits / 8);
    return Chunk("fmt ", Le16(format) + Le16(channels) + Le32(rate) + Le32(rate * block) + Le16(block) + Le16(bits));
}

std::string Riff(std::string_view chunks) {
    return "RIFF" + Le32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + std::string(chunks);
}

const std::string kSamples(400, '\x10');

struct WaveCase {
    const char* name;
    std::string bytes;
    bool playable;
};

void PrintTo(const WaveCase& c, std::ostream* out) { *out << c.name; }

class WaveHeader : public ::testing::TestWithParam<WaveCase> {};

TEST_P(WaveHeader, IsPlayableOnlyWhenThePlayerCanFinishIt) {
    const WaveCase& c = GetParam();
    EXPECT_EQ(IsPlayableWave(c.bytes, c.bytes.size()), c.playable);
}

const std::string kGood = Riff(Format() + Chunk("data", kSamples));

INSTANTIATE_TEST_SUITE_P(
    Cases, WaveHeader,
    ::testing::Values(
        WaveCase{"mono16", kGood, true}, WaveCase{"stereo8", Riff(Format(1, 2, 8) + Chunk("data", kSamples)), true},
        WaveCase{"odd_chunk_before_data_is_padded",
                 Riff(Format() + Chunk("LIST", "abc") + std::string(1, '\0') + Chunk("data", kSamples)), true},
        WaveCase{"odd_chunk_without_its_pad", Riff(Format() + Chunk("LIST", "abc") + Chunk("data", kSamples)), false},
        WaveCase{"longer_fmt_chunk", Riff(Chunk("fmt ", Format().substr(8) + Le16(0)) + Chunk("data", kSamples)), true},
        WaveCase{"not_riff", "RIFX" + kGood.substr(4), false},
        WaveCase{"not_wave", kGood.substr(0, 8) + "AVI " + kGood.substr(12), false},
        WaveCase{"no_fmt", Riff(Chunk("data", kSamples)), false},
        WaveCase{"fmt_after_data", Riff(Chunk("data", kSamples) + Format()), false},
        WaveCase{"float_format_3", Riff(Format(3, 1, 32) + Chunk("data", kSamples)), false},
        WaveCase{"adpcm_format_2", Riff(Format(2, 1, 4) + Chunk("data", kSamples)), false},
        WaveCase{"bits_24", Riff(Format(1, 1, 24) + Chunk("data", kSamples)), false},
        WaveCase{"channels_3", Riff(Format(1, 3, 16) + Chunk("data", kSamples)), false},
        WaveCase{"channels_0", Riff(Format(1, 0, 16) + Chunk("data", kSamples)), false},
        WaveCase{"rate_0", Riff(Format(1, 1, 16, 0) + Chunk("data", kSamples)), false},
        WaveCase{"rate_49", Riff(Format(1, 1, 16, 49) + Chunk("data", kSamples)), false},
        WaveCase{"rate_8000", Riff(Format(1, 1, 16, 8000) + Chunk("data", kSamples)), true},
        WaveCase{"data_not_whole_frames", Riff(Format(1, 2, 16) + Chunk("data", kSamples.substr(0, 398))), false},
        WaveCase{"data_whole_stereo_frames", Riff(Format(1, 2, 16) + Chunk("data", kSamples)), true},
        WaveCase{"chunk_before_data_at_the_limit",
                 Riff(Format() + Chunk("LIST", std::string(16376, 'x')) + Chunk("data", kSamples)), true},
        WaveCase{"chunk_before_data_over_the_limit",
                 Riff(Format() + Chunk("LIST", std::string(16378, 'x')) + Chunk("data", kSamples)), false},
        WaveCase{"fmt_too_short", Riff(Chunk("fmt ", Format().substr(8, 14)) + Chunk("data", kSamples)), false},
        WaveCase{"data_longer_than_the_file", Riff(Format() + Chunk("data", 401, kSamples)), false},
        WaveCase{"empty_data", Riff(Format() + Chunk("data", "")), false},
        WaveCase{"truncated_at_16", kGood.substr(0, 16), false},
        WaveCase{"truncated_at_30", kGood.substr(0, 30), false},
        WaveCase{"truncated_in_the_samples", kGood.substr(0, kGood.size() - 1), false},
        WaveCase{"data_size_ffffffff", Riff(Format() + Chunk("data", 0xFFFFFFFF, kSamples)), false},
        WaveCase{"extra_chunk_size_ffffffff", Riff(Format() + Chunk("LIST", 0xFFFFFFFF, "") + Chunk("data", kSamples)),
                 false},
        WaveCase{"fmt_size_ffffffff", Riff(Chunk("fmt ", 0xFFFFFFFF, Format().substr(8)) + Chunk("data", kSamples)),
                 false},
        WaveCase{"empty", "", false}),
    [](const ::testing::TestParamInfo<WaveCase>& row) { return std::string(row.param.name); });

TEST(WaveHead, DataBeyondTheHeadCountsWhenItsHeaderWasReadAndTheFileHoldsIt) {
    const std::string head = kGood.substr(0, 44);  // the headers only
    EXPECT_TRUE(IsPlayableWave(head, kGood.size()));
    EXPECT_FALSE(IsPlayableWave(head, kGood.size() - 1));
    EXPECT_FALSE(IsPlayableWave(kGood.substr(0, 40), kGood.size()));  // the data header cut
    // Bytes past the file's size are not the file's.
    EXPECT_FALSE(IsPlayableWave(kGood, 40));
}

TEST(EncodeWave, WritesACanonicalHeaderThePlayerTakes) {
    const std::string wave = EncodeWave({0, 1, -1, 32767, -32768}, 22050);
    EXPECT_EQ(wave.size(), 44u + 10u);
    EXPECT_EQ(wave.substr(0, 44), "RIFF" + Le32(36 + 10) + "WAVE" + Format(1, 1, 16, 22050) + Chunk("data", 10, ""));
    EXPECT_EQ(wave.substr(44), Le16(0) + Le16(1) + Le16(0xFFFF) + Le16(0x7FFF) + Le16(0x8000));
    EXPECT_TRUE(IsPlayableWave(wave, wave.size()));
}

TEST(WaveFile, IsCheckedFromItsStartAndItsSize) {
    test::TempDir dir;
    // Samples far beyond what is read of the start still count: the file
    // holds them.
    const std::string big = EncodeWave(std::vector<int16_t>(100000, 7), 22050);
    EXPECT_TRUE(IsPlayableWaveFile(dir.Write("big.wav", big)));
    EXPECT_FALSE(IsPlayableWaveFile(dir.Write("cut.wav", big.substr(0, big.size() - 2))));
    EXPECT_FALSE(IsPlayableWaveFile(dir.Write("text.wav", "not a sound\r\n")));
    EXPECT_FALSE(IsPlayableWaveFile(dir.Write("empty.wav", "")));
    EXPECT_FALSE(IsPlayableWaveFile(dir.File("missing.wav")));
    EXPECT_FALSE(IsPlayableWaveFile(dir.MakeDir("folder.wav")));
    const std::string fifo = dir.File("pipe.wav");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(IsPlayableWaveFile(fifo));  // returns at once, no writer needed
}

}  // namespace
}  // namespace lp
