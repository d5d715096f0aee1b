// Showing a message: seek, read, split and render to runs, for a message of
// 150 blocks at the start and at the end of a 100,000-message file, and for
// one of 32,767 blocks; and a page of line scrolling through the long one.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "formats/text.h"
#include "platform/load_progress.h"
#include "intake/loader.h"
#include "platform/sound.h"
#include "platform/text_buffer.h"
#include "platform/ui.h"
#include "state/app_state.h"
#include "support/quiet_views.h"
#include "support/qwk_writer.h"
#include "support/sample_packet.h"
#include "view/body_split.h"
#include "view/navigation.h"
#include "view/renderers.h"

namespace lp {
namespace {

namespace fs = std::filesystem;

class QuietUi : public Ui {
public:
    int MessageBox(const std::string&, const std::string&, int) override { return kAnswerOk; }
};

test::TestMessage LongMessage(int blocks, const std::string& from) {
    test::TestMessage m;
    m.from = from;
    m.lines.clear();
    // 63 characters and the line end: two lines a block.
    while (test::BlocksOf(m) < blocks) m.lines.push_back("> quoted text of a long message, line " + std::string(24, 'x'));
    m.lines.pop_back();
    return m;
}

// The colour-text view as the window draws it after every ShowMessage.
class RenderingView : public test::QuietReadingView {
public:
    RenderingView(const AppState& s, const EditBox& e) : state(s), edit(e) {}
    void RenderBody() override {
        lines = LinesOfText(edit.Text());
        RenderRequest request;
        request.lines = lines;
        request.rows = ColorTextRows(474);
        request.columns = VisibleColumns(633);
        request.colors = state.viewColors;
        request.toField = state.settings.header.to;
        runs = RenderColorText(request);
    }
    const AppState& state;
    const EditBox& edit;
    std::vector<std::string> lines;
    std::vector<ColoredRun> runs;
};

struct Fixture {
    Fixture() {
        dir = (fs::temp_directory_path() / ("larkpost-bench-show-" + std::to_string(getpid()))).string();
        fs::create_directories(dir);
        test::SampleConfig config;
        config.messages = 100000;
        test::WriteSamplePacket(dir, config);
        // A long message first and two at the end of the file.
        std::string file = test::MessageFile({LongMessage(150, "FIRST LONG")});
        std::FILE* in = std::fopen((dir + "/MESSAGES.DAT").c_str(), "rb");
        std::fseek(in, 128, SEEK_SET);
        std::string rest;
        char buffer[1 << 16];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) rest.append(buffer, n);
        std::fclose(in);
        file += rest + test::MessageBytes(LongMessage(150, "LAST LONG")) + test::MessageBytes(LongMessage(32767, "HUGE"));
        std::FILE* out = std::fopen((dir + "/MESSAGES.DAT").c_str(), "wb");
        std::fwrite(file.data(), 1, file.size(), out);
        std::fclose(out);
        state.programDirectory = dir;
        state.paths().workDir = dir;
        state.buildNameLists = false;
        NoProgress progress;
        LoadMessages(state, ui, sound, progress);
        state.viewMode = ViewMode::kOther;
        state.settings.autoGrabOff = 1;
    }
    ~Fixture() { fs::remove_all(dir); }

    std::string dir;
    AppState state;
    QuietUi ui;
    SilentSound sound;
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void Show(benchmark::State& bench, int position, const char* from) {
    Fixture& f = Shared();
    TextBuffer edit;
    RenderingView view(f.state, edit);
    Reading reading{f.state, edit, f.ui, f.sound, view};
    f.state.settings.currentPosition = position;
    for (auto _ : bench) {
        ShowMessage(reading);
        benchmark::DoNotOptimize(view.runs.data());
    }
    if (TrimTrailingBlanks(f.state.settings.header.from) != from) bench.SkipWithError("wrong message shown");
    bench.counters["lines"] = static_cast<double>(view.lines.size());
}

void BM_Show150First(benchmark::State& bench) { Show(bench, 1, "FIRST LONG"); }
void BM_Show150Last(benchmark::State& bench) { Show(bench, Shared().state.totalCount - 1, "LAST LONG"); }
void BM_Show32767(benchmark::State& bench) { Show(bench, Shared().state.totalCount, "HUGE"); }

// One page of line-by-line scrolling: each step draws the whole view again
// with the colour rules.
void BM_ScrollPageByLines(benchmark::State& bench) {
    Fixture& f = Shared();
    TextBuffer edit;
    RenderingView view(f.state, edit);
    Reading reading{f.state, edit, f.ui, f.sound, view};
    f.state.settings.currentPosition = f.state.totalCount;
    ShowMessage(reading);
    RenderRequest request;
    request.lines = view.lines;
    request.rows = ColorTextRows(474);
    request.columns = VisibleColumns(633);
    request.colors = f.state.viewColors;
    for (auto _ : bench) {
        for (int top = 1000; top < 1000 + request.rows; ++top) {
            request.topLine = top;
            benchmark::DoNotOptimize(RenderColorText(request).data());
        }
    }
    bench.counters["rows"] = request.rows;
}

BENCHMARK(BM_Show150First)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Show150Last)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Show32767)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollPageByLines)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace lp

BENCHMARK_MAIN();
