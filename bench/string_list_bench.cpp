// StringList in the shapes a load gives it: the subject list filled by
// sorted Add in arrival order, look-ups from the top of a large sorted list,
// and the per-message lists appended to and read back in order.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "formats/string_list.h"

namespace lp::bench {
namespace {

const char* const kWords[] = {"modem", "baud", "packet", "sysop", "upload", "door", "echo", "netmail",
                              "file", "board", "ansi", "reader", "zip", "node", "new"};

// Distinct texts shaped like subjects ("Re: modem #1234"), in random order.
std::vector<std::string> Subjects(int count, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<std::string> subjects;
    subjects.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        subjects.push_back("Re: " + std::string(kWords[rng() % std::size(kWords)]) + " #" + std::to_string(i));
    std::shuffle(subjects.begin(), subjects.end(), rng);
    return subjects;
}

// Texts shaped like MessageSelector lines: sender, then the 25-character
// to and subject fields.
std::vector<std::string> MessageLines(int count) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::string to = "MARY JONES " + std::to_string(i % 97);
        std::string subj = "Re: packet #" + std::to_string(i);
        to.resize(25, ' ');
        subj.resize(25, ' ');
        lines.push_back("JOHN SMITH > " + to + " : " + subj);
    }
    return lines;
}

// The reporter turns the count into ns/entry from real time.
void PerEntry(benchmark::State& state, double entries) { state.counters["entries"] = entries; }

std::size_t HeapInUse() { return mallinfo2().uordblks; }

// What a filled list keeps on the heap, growth slack included, per entry.
void NoteHeld(benchmark::State& state, std::size_t before, double entries) {
    state.counters["held_B/entry"] = static_cast<double>(HeapInUse() - before) / entries;
}

void BM_AddSubjects(benchmark::State& state) {
    const auto subjects = Subjects(static_cast<int>(state.range(0)), 7);
    const std::size_t before = HeapInUse();
    for (auto _ : state) {
        StringList list;
        for (const auto& subject : subjects) list.Add(subject);
        benchmark::DoNotOptimize(list.Count());
        state.PauseTiming();
        NoteHeld(state, before, static_cast<double>(subjects.size()));
        list.Clear();
        state.ResumeTiming();
    }
    PerEntry(state, static_cast<double>(subjects.size()));
}

// range(1): 1 searches for whole entries (found), 0 for texts no entry
// begins with (the whole search fails and the selection stays).
void BM_SelectPrefixFromTop(benchmark::State& state) {
    const auto entries = Subjects(static_cast<int>(state.range(0)), 11);
    StringList list;
    for (const auto& entry : entries) list.Add(entry);
    const bool found = state.range(1) != 0;
    std::mt19937 rng(13);
    std::vector<std::string> queries;
    for (int i = 0; i < 1024; ++i) {
        const std::string& entry = entries[rng() % entries.size()];
        queries.push_back(found ? entry : entry + " (none)");
    }
    int64_t hits = 0;
    for (auto _ : state) {
        for (const auto& query : queries) hits += list.SelectPrefix(query, -1) >= 0;
    }
    if (found ? hits != state.iterations() * 1024 : hits != 0) state.SkipWithError("wrong search results");
    PerEntry(state, static_cast<double>(queries.size()));
    state.SetLabel(found ? "found" : "not found");
}

void BM_AppendAndGetString(benchmark::State& state) {
    const auto lines = MessageLines(static_cast<int>(state.range(0)));
    std::string text;
    text.reserve(256);  // not counted as held by the list
    const std::size_t before = HeapInUse();
    for (auto _ : state) {
        StringList list;
        for (const auto& line : lines) list.Insert(line, -1);
        std::size_t total = 0;
        for (int i = 0; i < list.Count(); ++i) total += static_cast<std::size_t>(list.GetString(i, text));
        benchmark::DoNotOptimize(total);
        state.PauseTiming();
        NoteHeld(state, before, static_cast<double>(lines.size()));
        list.Clear();
        state.ResumeTiming();
    }
    PerEntry(state, static_cast<double>(lines.size()));
}

BENCHMARK(BM_AddSubjects)->Arg(30'000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectPrefixFromTop)->Args({100'000, 1})->Args({100'000, 0})->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AppendAndGetString)->Arg(100'000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lp::bench
