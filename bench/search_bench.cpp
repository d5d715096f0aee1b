// The search over 100,000 messages: the matches alone, and the RESULTS
// dialog made and drawn over them (offscreen), which is what the user waits
// for. Two queries: one that every message matches (the longest list) and
// one that a tenth matches.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>

#include <string>

#include "databases/search.h"
#include "databases/search_results_dialog.h"
#include "formats/header_fields.h"
#include "intake/loader.h"
#include "state/app_state.h"
#include "support/scripted_ui.h"

namespace {

constexpr int kMessages = 100000;

std::string Pad(std::string text) {
    text.resize(25, ' ');
    return text;
}

// Ten senders, recipients and subjects in turn, as a busy echo has them.
lp::AppState& Messages() {
    static lp::AppState state = [] {
        lp::AppState s;
        for (int i = 0; i < kMessages; ++i) {
            lp::HeaderFields header;
            header.from = Pad("USER NUMBER" + std::to_string(i % 10));
            header.to = i % 2 ? Pad("ALL") : Pad("SOMEONE " + std::to_string(i % 10));
            header.subj = Pad("Subject of thread " + std::to_string(i % 10));
            s.MessageSelector.Insert(lp::MessageLine(header), -1);
        }
        s.totalCount = kMessages;
        return s;
    }();
    return state;
}

// The benchmark's argument: 1 for the query every message matches, else a tenth.
void SetQuery(lp::AppState& state, bool everyMessage) {
    state.settings.searchFlags = {};
    state.settings.searchFromText = everyMessage ? "USER" : "USER NUMBER3";
    state.settings.searchToText = everyMessage ? "" : "nobody";
    state.settings.searchSubjectText = everyMessage ? "" : "nothing";
}

void BM_FindMatches(benchmark::State& bench) {
    lp::AppState& state = Messages();
    SetQuery(state, bench.range(0) == 1);
    lp::test::ScriptedUi ui;
    size_t found = 0;
    for (auto _ : bench) {
        lp::SearchResults results(state, ui);
        results.SetUp();
        found = static_cast<size_t>(results.count());
        benchmark::DoNotOptimize(found);
    }
    bench.counters["matches"] = static_cast<double>(found);
}
BENCHMARK(BM_FindMatches)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ResultsDialogShown(benchmark::State& bench) {
    lp::AppState& state = Messages();
    SetQuery(state, bench.range(0) == 1);
    lp::test::ScriptedUi ui;
    int rows = 0;
    for (auto _ : bench) {
        lp::SearchResultsDialog dialog(state, ui);
        dialog.show();
        QApplication::processEvents();
        dialog.grab();  // the list drawn, its first rows and the selection
        rows = dialog.findChild<QListView*>("101")->model()->rowCount();
        benchmark::DoNotOptimize(rows);
    }
    bench.counters["rows"] = rows;
}
BENCHMARK(BM_ResultsDialogShown)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
