// The spelling check of a 300-line message against the starter dictionary:
// every word known, and with an unknown word on every tenth line (SPELL
// answered at once). The goal is under 50 ms for the message.
#include <benchmark/benchmark.h>

#include <string>

#include "compose/compose_dialogs.h"
#include "compose/spelling.h"
#include "platform/sound.h"
#include "platform/text_buffer.h"
#include "platform/ui.h"
#include "state/app_state.h"
#include "support/quiet_views.h"
#include "support/temp_dir.h"
#include "view/navigation.h"

namespace lp {
namespace {

class YesUi : public Ui {
public:
    int MessageBox(const std::string&, const std::string&, int) override { return kAnswerYes; }
};

class SilentSound : public Sound {
public:
    void Play(int) override {}
};

// The port itself cancels every dialog.
using NoDialogs = ComposeDialogs;

std::string Message(bool withUnknown) {
    std::string text;
    for (int line = 0; line < 300; ++line) {
        text += "The quick brown foxes were jumping over lazy dogs, walking homeward";
        if (withUnknown && line % 10 == 0) text += " wrold";
        text += " again.\r\n";
    }
    return text;
}

void BM_CheckMessage(benchmark::State& run, bool withUnknown) {
    test::TempDir dir;
    AppState state;
    state.programDirectory = dir.path();
    state.starterDictionary = LARKPOST_DICTIONARY;
    YesUi ui;
    SilentSound sound;
    TextBuffer edit;
    test::QuietReadingView view;
    NoDialogs dialogs;
    Reading reading{state, edit, ui, sound, view};
    LoadDictionary(state, ui);
    if (state.SpellWords.Count() < 60000) run.SkipWithError("no starter dictionary");
    edit.Append(Message(withUnknown));
    for (auto _ : run) {
        CheckSpelling(reading, dialogs);
        benchmark::DoNotOptimize(state.spellUnknownMet);
    }
}
BENCHMARK_CAPTURE(BM_CheckMessage, AllKnown, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CheckMessage, UnknownEveryTenthLine, true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lp

BENCHMARK_MAIN();
