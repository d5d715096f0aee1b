// Feeds arbitrary bytes to the Blue Wave reader as the four files of a
// packet, and checks what every read must give, whatever the bytes: no
// crash and no read past a file (the sanitizers see to that), every message
// in a conference the packet lists, no line holding a line end, the problems
// bounded, the same reading twice, the packet's directory unchanged, and
// the converted packet written whole.
//
// Input layout: three 32-bit little-endian lengths, of the INF, the MIX and
// the FTI (each cut to what is left), then those files' bytes, then the
// DAT's to the end.
//
// `fuzz_bluewave --make-seeds=DIR` writes a starting corpus into DIR and exits.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "intake/bluewave_packet.h"
#include "intake/converted_packet.h"
#include "support/bluewave_packet.h"

namespace lp::fuzz {
namespace {

namespace fs = std::filesystem;

// The reader bounds its problems at 50 lines and one that says how many more.
constexpr size_t kMostProblemLines = 51;

Sandbox& TheSandbox() {
    static Sandbox sandbox;
    return sandbox;
}

std::set<std::string> NamesIn(const std::string& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.insert(entry.path().filename().string());
    return names;
}

std::string Input(const test::BwTestFiles& files) {
    std::string input;
    for (const std::string* file : {&files.inf, &files.mix, &files.fti}) {
        const auto n = static_cast<uint32_t>(file->size());
        for (int i = 0; i < 4; ++i) input += static_cast<char>((n >> (8 * i)) & 0xFF);
    }
    return input + files.inf + files.mix + files.fti + files.dat;
}

void RunOne(std::string_view input) {
    std::string files[4];
    for (int i = 0; i < 3; ++i) {
        uint32_t n = 0;
        for (int b = 0; b < 4 && !input.empty(); ++b) {
            n |= uint32_t{static_cast<unsigned char>(input.front())} << (8 * b);
            input.remove_prefix(1);
        }
        const size_t take = std::min<size_t>(n, input.size());
        files[i] = std::string(input.substr(0, take));
        input.remove_prefix(take);
    }
    files[3] = std::string(input);

    const std::string packet = TheSandbox().Path("packet");
    const std::string work = TheSandbox().Path("work");
    std::error_code ignored;
    fs::remove_all(packet, ignored);
    fs::remove_all(work, ignored);
    fs::create_directories(packet);
    fs::create_directories(work);
    const char* extensions[] = {".INF", ".MIX", ".FTI", ".DAT"};
    for (int i = 0; i < 4; ++i) WriteFile(packet + "/FUZZ" + extensions[i], files[i]);
    const std::set<std::string> before = NamesIn(packet);

    const BlueWaveReading reading = ReadBlueWavePacket(packet, "FUZZ");
    Require(NamesIn(packet) == before, "the reader changed the packet's directory");
    Require(reading.problems.size() <= kMostProblemLines, "more problem lines than the bound");
    for (const std::string& line : reading.problems)
        Require(line.find_first_of("\r\n") == std::string::npos, "a problem line holds a line end");
    std::set<uint16_t> conferences;
    for (const auto& [number, title] : reading.packet.conferences)
        Require(conferences.insert(number).second, "two conferences of one number");
    for (const ConvertedMessage& m : reading.packet.messages) {
        Require(conferences.contains(m.conference), "a message in a conference the packet does not list");
        for (const std::string& line : m.lines)
            Require(line.find('\r') == std::string::npos, "a body line holds a CR");
    }
    if (!reading.read) Require(reading.packet.messages.empty(), "messages read from a packet that was not");

    const BlueWaveReading again = ReadBlueWavePacket(packet, "FUZZ");
    Require(again.problems == reading.problems && again.packet.messages.size() == reading.packet.messages.size(),
            "a second reading of the same bytes differs");
    if (reading.read) {
        Require(WriteConvertedPacket(work, reading.packet).ok, "the converted packet could not be written");
        Require(fs::exists(work + "/MESSAGES.DAT") && fs::exists(work + "/BWAREAS.TXT"),
                "the converted packet is not whole");
    }
}

}  // namespace

std::map<std::string, std::string> Seeds() {
    test::BwTestPacket packet;
    packet.aliasName = "Johnny";
    packet.areas = {{"1", "LOCAL", "Local chat"}, {"2", "comp.lang.c", "C", 0x0029, 1}};
    test::BwTestMessage first;
    first.number = 65535;
    first.text = " \x01MSGID: 1:2/3 0badcafe\rHello all.\r\n\x8DSecond\r";
    test::BwTestMessage reply;
    reply.number = 0;
    reply.replyTo = 65535;
    reply.to = "Johnny";
    reply.flags = 1;
    reply.text = " \x01REPLY: 1:2/3 0badcafe\rHi.\r";
    test::BwTestMessage news;
    news.area = 1;
    news.text = " \x01Subject: =?UTF-8?Q?Gr=C3=BC=C3=9Fe?= and more\r\x01" "From: Anne <a@example.org>\r"
                "\x01References: <x@y>\rBody\r";
    packet.messages = {first, reply, news};

    std::map<std::string, std::string> seeds;
    seeds["plain"] = Input(test::BlueWaveFiles(packet));
    test::BwTestPacket larger = packet;
    larger.headerLength = 1300, larger.areaLength = 96, larger.mixLength = 20, larger.ftiLength = 200;
    seeds["larger-records"] = Input(test::BlueWaveFiles(larger));
    test::BwTestPacket smaller = packet;
    smaller.areaLength = 40, smaller.ftiLength = 100, smaller.version = 2;
    seeds["smaller-records"] = Input(test::BlueWaveFiles(smaller));
    test::BwTestPacket damaged = packet;
    damaged.messages[0].textOffset = 1 << 30;
    damaged.messages[1].textLength = -1;
    damaged.messages[2].textLength = 1 << 20;
    seeds["damaged-offsets"] = Input(test::BlueWaveFiles(damaged));
    test::BwTestFiles cut = test::BlueWaveFiles(packet);
    cut.fti.resize(cut.fti.size() - 20);
    cut.mix[6] = '\x7F';
    seeds["cut-fti"] = Input(cut);
    seeds["short-inf"] = Input({std::string(100, '\x03'), "", "", ""});
    return seeds;
}

}  // namespace lp::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    lp::fuzz::HandleMakeSeeds("fuzz_bluewave", *argc, *argv);
    lp::fuzz::TheSandbox();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lp::fuzz::RunOne(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
