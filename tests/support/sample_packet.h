#pragma once
// A generated packet that looks like real mail: a few thousand names, many
// subjects, twenty conferences in runs, some personal and to-ALL mail,
// bodies of 1 to 40 blocks (about 1.5 KB on average).

#include <cstdint>
#include <string>

namespace lp::test {

struct SampleConfig {
    int messages = 200;
    uint32_t seed = 1;
    int names = 2000;
    int subjects = 30000;
    int conferences = 20;
    std::string userName = "JOHN SMITH";
};

struct SampleSummary {
    int messages = 0;
    int personal = 0;  // addressed to userName
    int toAll = 0;
    int64_t bytes = 0;  // size of MESSAGES.DAT
};

// Writes MESSAGES.DAT and control.dat into directory (which must exist).
// Returns false when a file cannot be written.
bool WriteSamplePacket(const std::string& directory, const SampleConfig& config, SampleSummary* summary = nullptr);

}  // namespace lp::test
