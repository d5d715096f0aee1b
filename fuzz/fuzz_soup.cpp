// Feeds arbitrary bytes to the SOUP reader as a packet's message file (and,
// at times, its AREAS), and checks what every read must give: texts that are
// UTF-8, messages in the areas the packet lists, at most the problems it
// names, and a converted packet whose load finds every message it holds.
//
// Input layout. Byte 0: bits 0-2 pick the message file's kind (u, m, M, b,
// B, and three that no reader knows), bit 3 takes the input up to its first
// 0xFF byte as the AREAS file (else AREAS lists the one file). The rest is
// 0000001.MSG.
//
// `fuzz_soup --make-seeds=DIR` writes a starting corpus into DIR and exits.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "fuzz_support.h"

#include "formats/cp437.h"
#include "formats/packet_info.h"
#include "intake/converted_packet.h"
#include "intake/loader.h"
#include "intake/soup_packet.h"
#include "platform/load_progress.h"
#include "state/app_state.h"
#include "support/fake_ports.h"
#include "support/scripted_ui.h"

namespace lp::fuzz {
namespace {

constexpr char kKinds[] = {'u', 'm', 'M', 'b', 'B', 'i', 'q', 'x'};

class NoProgress : public LoadProgress {
public:
    void Show(int32_t, int64_t, int64_t) override {}
};

void Run(uint8_t mode, std::string_view rest) {
    static Sandbox sandbox;
    const std::string in = sandbox.Path("in"), out = sandbox.Path("out");
    std::error_code ignored;
    std::filesystem::remove_all(in, ignored);
    std::filesystem::remove_all(out, ignored);
    std::filesystem::create_directories(in);
    std::filesystem::create_directories(out);
    std::string areas = std::string("0000001\tArea\t") + kKinds[mode & 7] + "n\n";
    if (mode & 8) {
        const size_t end = rest.find('\xFF');
        areas = std::string(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    WriteFile(in + "/AREAS", areas);
    WriteFile(in + "/0000001.MSG", rest);

    const SoupReading reading = ReadSoupPacket(in, "fuzz", "USER");
    Require(reading.problems.size() <= 50, "at most fifty problems are named");
    for (const ConvertedMessage& m : reading.packet.messages) {
        Require(m.utf8, "every SOUP message is UTF-8");
        for (const std::string* text : {&m.from, &m.to, &m.subject, &m.messageId, &m.inReplyTo})
            Require(IsValidUtf8(*text), "header texts are valid UTF-8");
        for (const std::string& line : m.lines) Require(IsValidUtf8(line), "body lines are valid UTF-8");
        bool listed = false;
        for (const auto& [number, title] : reading.packet.conferences) listed = listed || number == m.conference;
        Require(listed, "a message's area is listed");
    }
    Require(WriteConvertedPacket(out, reading.packet).ok, "the converted packet is written");
    AppState state;
    state.programDirectory = out;
    state.paths().workDir = out;
    ReadControlFile(out, state.packetInfo(), state.ConferenceNumbers, state.ConferenceNames);
    SelectSource(state, MessageSource::kInbox, "MESSAGES.DAT");
    test::ScriptedUi ui;
    test::RecordingSound sound;
    NoProgress progress;
    LoadMessages(state, ui, sound, progress);
    Require(state.totalCount == static_cast<int>(reading.packet.messages.size()),
            "the load finds every message the conversion wrote");
    Require(ui.Texts().empty(), "the converted packet loads without a box");
}

}  // namespace

std::map<std::string, std::string> Seeds() {
    const std::string mail = "From: a@x\nTo: U <u@y>\nSubject: =?UTF-8?Q?=C3=A9t=C3=A9?=\n\nBody.\n";
    std::string binary = {0, 0, 0, static_cast<char>(mail.size())};
    binary += mail;
    return {
        {"rnews", std::string(1, '\0') + "#! rnews " + std::to_string(mail.size()) + "\n" + mail},
        {"mbox", std::string(1, '\1') + "From x\n" + mail + "From y\n>From quoted\n" + mail},
        {"mmdf", std::string(1, '\2') + "\1\1\1\1\n" + mail + "\1\1\1\1\n"},
        {"binary", std::string(1, '\3') + binary},
        {"areas", std::string(1, '\x0b') + "0000001\tA\tbn\n0000002\tB\tun\n../x\tC\tbn\n\xFF" + binary},
    };
}

}  // namespace lp::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    lp::fuzz::HandleMakeSeeds("fuzz_soup", *argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    lp::fuzz::Run(data[0], std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    return 0;
}
