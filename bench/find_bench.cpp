// Find in Messages over 100,000 messages of each sample shape, against a
// load of the same packet: the search should cost no more than the load.
// Timed by hand, five runs each, the fastest and slowest printed; the last
// lines put the search beside the load.
//
//   larkpost-bench-find [COUNT]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "databases/find_in_messages.h"
#include "formats/packet_info.h"
#include "intake/loader.h"
#include "platform/load_progress.h"
#include "state/app_state.h"
#include "support/fake_ports.h"
#include "support/sample_packet.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"

namespace {

constexpr int kRuns = 5;

class NoProgress : public lp::LoadProgress {
public:
    void Show(int32_t, int64_t, int64_t) override {}
};

struct Spread {
    double low = 0, high = 0, median = 0;
};

Spread Time(const std::function<void()>& run) {
    std::vector<double> ms;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms.back(), ms[ms.size() / 2]};
}

void Load(lp::AppState& state) {
    lp::test::ScriptedUi ui;
    lp::test::RecordingSound sound;
    NoProgress progress;
    lp::LoadMessages(state, ui, sound, progress);
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    for (lp::test::SampleShape shape : {lp::test::SampleShape::kWords, lp::test::SampleShape::kText}) {
        const char* name = shape == lp::test::SampleShape::kWords ? "words" : "text";
        lp::test::TempDir dir;
        const std::string work = dir.MakeDir("WORK");
        lp::test::SampleConfig config = lp::test::SampleConfigFor(shape);
        config.messages = count;
        lp::test::SampleSummary summary;
        if (!lp::test::WriteSamplePacket(work, config, &summary)) {
            std::fprintf(stderr, "cannot write the sample packet\n");
            return 1;
        }
        lp::AppState state;
        state.programDirectory = dir.path();
        lp::SetPathDefaults(state.paths(), dir.path());
        state.paths().workDir = "WORK";
        lp::ReadControlFile(work, state.packetInfo(), state.ConferenceNumbers, state.ConferenceNames);
        lp::SelectSource(state, lp::MessageSource::kInbox, "MESSAGES.DAT");

        const Spread load = Time([&] { Load(state); });
        std::printf("%s shape, %d messages (%.0f MB): load %.0f-%.0f ms (median %.0f)\n", name, summary.messages,
                    static_cast<double>(summary.bytes) / 1e6, load.low, load.high, load.median);
        struct Query {
            const char* what;
            lp::FindQuery query;
        };
        const Query queries[] = {
            {"a word no message holds", {"zzyzzx"}},
            {"a common word", {"the"}},
            {"a common word, match case", {"The", true}},
            {"a common word, whole words", {"the", false, true}},
            {"two words", {"new modem"}},
        };
        for (const Query& q : queries) {
            size_t found = 0;
            const Spread find = Time([&] { found = lp::FindInMessages(state, q.query).found.size(); });
            std::printf("  find %-28s %6zu found: %.0f-%.0f ms (median %.0f), %.2f of the load\n", q.what, found,
                        find.low, find.high, find.median, find.median / load.median);
        }
    }
    return 0;
}
