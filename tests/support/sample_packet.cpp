#include "support/sample_packet.h"

#include <cmath>
#include <iterator>
#include <cstdio>
#include <random>
#include <vector>

#include "support/qwk_writer.h"

namespace lp::test {

namespace {

const char* const kFirst[] = {"JOHN", "MARY", "BOB", "ALICE", "DAVE", "SUSAN", "PETE", "LINDA",
                              "MIKE", "KAREN", "TOM", "NANCY", "JIM", "LISA", "BILL", "ANN"};
const char* const kLast[] = {"SMITH", "JONES", "BROWN", "MILLER", "DAVIS", "WILSON", "MOORE",
                             "TAYLOR", "CLARK", "HALL", "YOUNG", "KING", "WRIGHT", "HILL"};
const char* const kWords[] = {"modem", "baud", "packet", "sysop", "upload", "door", "echo",
                              "netmail", "file", "board", "ansi", "reader", "zip", "node",
                              "the", "and", "of", "is", "to", "with", "for", "my", "new"};

template <size_t N>
const char* Pick(const char* const (&words)[N], std::mt19937& rng) {
    return words[rng() % N];
}

std::string NameNumber(int i) {
    // Distinct names: first and last name, numbered past the first round.
    std::string name = std::string(kFirst[i % 16]) + " " + kLast[(i / 16) % 14];
    if (i >= 16 * 14) name += " " + std::to_string(i / (16 * 14));
    return name;
}

std::vector<std::string> BodyLines(int blocks, std::mt19937& rng) {
    std::vector<std::string> lines;
    size_t target = static_cast<size_t>(blocks - 1) * 128;
    size_t used = 0;
    while (used + 80 < target) {
        std::string line;
        while (line.size() < 60) line += std::string(Pick(kWords, rng)) + " ";
        if (rng() % 7 == 0) line = "> " + line;
        used += line.size() + 1;
        lines.push_back(std::move(line));
    }
    if (target > 0 && lines.empty()) lines.push_back("ok");
    return lines;
}

}  // namespace

bool WriteSamplePacket(const std::string& directory, const SampleConfig& config, SampleSummary* summary) {
    std::mt19937 rng(config.seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    SampleSummary counts;
    std::FILE* file = std::fopen((directory + "/MESSAGES.DAT").c_str(), "wb");
    if (!file) return false;
    std::string banner = Field("Produced by Larkpost's sample packet maker", 128);
    bool ok = std::fwrite(banner.data(), 1, banner.size(), file) == banner.size();
    counts.bytes = static_cast<int64_t>(banner.size());
    int conference = 0;
    for (int i = 0; i < config.messages && ok; ++i) {
        TestMessage m;
        if (rng() % 8 == 0) conference = static_cast<int>(rng() % config.conferences);
        m.conference = static_cast<uint16_t>(conference);
        m.num = std::to_string(1000 + i);
        m.from = NameNumber(static_cast<int>(rng() % config.names));
        double kind = unit(rng);
        if (kind < 0.03) {
            m.to = config.userName;
            ++counts.personal;
        } else if (kind < 0.23) {
            m.to = "ALL";
            ++counts.toAll;
        } else {
            m.to = NameNumber(static_cast<int>(rng() % config.names));
        }
        int topic = static_cast<int>(rng() % config.subjects);
        m.subj = "Re: " + std::string(kWords[topic % std::size(kWords)]) + " #" + std::to_string(topic);
        int blocks = 1 + static_cast<int>(39 * std::pow(unit(rng), 2.5));
        m.lines = BodyLines(blocks, rng);
        std::string bytes = MessageBytes(m);
        ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        counts.bytes += static_cast<int64_t>(bytes.size());
        ++counts.messages;
    }
    ok = std::fclose(file) == 0 && ok;

    TestControl control;
    control.userName = config.userName;
    control.messages = std::to_string(config.messages);
    control.conferences.clear();
    for (int c = 0; c < config.conferences; ++c)
        control.conferences.push_back({std::to_string(c), c == 0 ? "Main Board" : "Echo " + std::to_string(c)});
    std::string text = ControlDat(control);
    std::FILE* cf = std::fopen((directory + "/control.dat").c_str(), "wb");
    if (!cf) return false;
    ok = std::fwrite(text.data(), 1, text.size(), cf) == text.size() && ok;
    ok = std::fclose(cf) == 0 && ok;
    if (summary) *summary = counts;
    return ok;
}

}  // namespace lp::test
