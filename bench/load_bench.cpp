// Loading a packet against the cheapest thing a load could be: reading the
// same MESSAGES.DAT from end to end. The summary at the end puts the two side
// by side, with the growth from 10,000 to 100,000 messages and what the
// indexes cost in memory per message. Today's layout (HEADERS.DAT, top
// lines, UTF-8 bodies) is loaded at the same sizes, with HEADERS.DAT and
// without it.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "formats/headers_dat.h"
#include "formats/packet_info.h"
#include "platform/load_progress.h"
#include "intake/loader.h"
#include "platform/files.h"
#include "platform/sound.h"
#include "state/app_state.h"
#include "platform/ui.h"
#include "support/sample_packet.h"
#include "support/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/today_packet.h"

// ---------------------------------------------------------------------------
// Every allocation of the binary goes through here, so a load's peak and what
// its indexes keep can be read off. malloc_usable_size counts what the heap
// really hands out (a 20-byte string costs a 24- or 32-byte block), which is
// what memory per message is about.

namespace {

std::atomic<int64_t> heapNow{0};
std::atomic<int64_t> heapPeak{0};

void NoteAllocated(void* block) {
    int64_t now = heapNow.fetch_add(static_cast<int64_t>(malloc_usable_size(block)), std::memory_order_relaxed) +
                  static_cast<int64_t>(malloc_usable_size(block));
    if (now > heapPeak.load(std::memory_order_relaxed)) heapPeak.store(now, std::memory_order_relaxed);
}

void* CountedAllocate(std::size_t size, std::size_t alignment) {
    if (size == 0) size = 1;
    void* block = nullptr;
    if (alignment <= alignof(std::max_align_t)) {
        block = std::malloc(size);
    } else if (posix_memalign(&block, alignment, size) != 0) {
        block = nullptr;
    }
    if (block) NoteAllocated(block);
    return block;
}

void CountedFree(void* block) noexcept {
    if (!block) return;
    heapNow.fetch_sub(static_cast<int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
    std::free(block);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
    void* block = CountedAllocate(size, alignment);
    if (!block) throw std::bad_alloc();
    return block;
}

constexpr std::size_t kPlain = alignof(std::max_align_t);

}  // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size, kPlain); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size, kPlain); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocate(size, kPlain); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return CountedAllocate(size, kPlain); }
void* operator new(std::size_t size, std::align_val_t a) {
    return AllocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return AllocateOrThrow(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return CountedAllocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return CountedAllocate(size, static_cast<std::size_t>(a));
}
void operator delete(void* block) noexcept { CountedFree(block); }
void operator delete[](void* block) noexcept { CountedFree(block); }
void operator delete(void* block, std::size_t) noexcept { CountedFree(block); }
void operator delete[](void* block, std::size_t) noexcept { CountedFree(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { CountedFree(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { CountedFree(block); }
void operator delete(void* block, std::align_val_t) noexcept { CountedFree(block); }
void operator delete[](void* block, std::align_val_t) noexcept { CountedFree(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { CountedFree(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { CountedFree(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { CountedFree(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { CountedFree(block); }

namespace lp::bench {
namespace {

using test::CountingUi;

constexpr int kSmall = 10'000;
constexpr int kLarge = 100'000;
constexpr std::size_t kReadChunk = 256 * 1024;

struct Packet {
    std::string programDirectory;  // holds WORK
    std::string messagesPath;
    test::SampleSummary summary;
};

// One packet per size for the whole run, made on first use and removed with
// its directory when the program ends.
const Packet* SamplePacket(int messages) {
    static test::TempDir root;
    static std::map<int, std::unique_ptr<Packet>> made;
    auto& packet = made[messages];
    if (!packet) {
        auto fresh = std::make_unique<Packet>();
        fresh->programDirectory = root.MakeDir("p" + std::to_string(messages));
        std::string work = root.MakeDir("p" + std::to_string(messages) + "/WORK");
        fresh->messagesPath = JoinPath(work, "MESSAGES.DAT");
        test::SampleConfig config;
        config.messages = messages;
        if (!test::WriteSamplePacket(work, config, &fresh->summary)) return nullptr;
        packet = std::move(fresh);
    }
    return packet.get();
}

// The same sizes in today's layout (HEADERS.DAT, top lines, UTF-8 and CP437
// messages, threads), with HEADERS.DAT or without it.
// announced: without HEADERS.DAT, DOOR.ID says the system writes UTF-8, so
// the same messages are shown in the same characters as with it.
const Packet* TodayLayoutPacket(int messages, bool headersDat, bool announced = false) {
    static test::TempDir root;
    static std::map<std::tuple<int, bool, bool>, std::unique_ptr<Packet>> made;
    auto& packet = made[{messages, headersDat, announced}];
    if (!packet) {
        const std::string name =
            "t" + std::to_string(messages) + (headersDat ? "" : "-plain") + (announced ? "-announced" : "");
        auto fresh = std::make_unique<Packet>();
        fresh->programDirectory = root.MakeDir(name);
        std::string work = root.MakeDir(name + "/WORK");
        fresh->messagesPath = JoinPath(work, "MESSAGES.DAT");
        test::TodayOptions options;
        options.count = messages;
        options.writeHeadersDat = headersDat;
        options.announceUtf8 = announced;
        const test::TodayPacket today = test::MakeTodayPacket(options);
        if (!test::WriteTodayPacket(work, today)) return nullptr;
        fresh->summary.messages = static_cast<int>(today.messages.size());
        fresh->summary.toAll = today.toAll;
        fresh->summary.bytes = static_cast<int64_t>(today.messagesDat.size());
        packet = std::move(fresh);
    }
    return packet.get();
}

// MB/s and ns/msg are worked out from these by the reporter, from real time,
// so that they print as plain numbers.
void SetSize(benchmark::State& state, const Packet& packet) {
    state.counters["messages"] = packet.summary.messages;
    state.counters["bytes"] = static_cast<double>(packet.summary.bytes);
}

void BM_RawRead(benchmark::State& state) {
    const Packet* packet = SamplePacket(static_cast<int>(state.range(0)));
    if (!packet) return state.SkipWithError("cannot write the sample packet");
    std::vector<unsigned char> buffer(kReadChunk);
    for (auto _ : state) {
        int fd = ::open(packet->messagesPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return state.SkipWithError("cannot open MESSAGES.DAT");
        uint64_t sum = 0;
        ssize_t n;
        while ((n = ::read(fd, buffer.data(), buffer.size())) > 0) {
            for (ssize_t i = 0; i < n; i += 128) sum += buffer[static_cast<std::size_t>(i)];
        }
        ::close(fd);
        benchmark::DoNotOptimize(sum);
    }
    SetSize(state, *packet);
}

// The state the program has right after start-up, pointed at the packet.
std::unique_ptr<AppState> FreshState(const Packet& packet) {
    auto app = std::make_unique<AppState>();
    app->programDirectory = packet.programDirectory;
    app->paths().workDir = "WORK";
    app->settings.messageSource = MessageSource::kInbox;
    app->settings.sourceFileName = "MESSAGES.DAT";
    return app;
}

// What opening a packet does: control.dat, then the messages.
bool LoadPacket(AppState& app) {
    CountingUi ui;
    SilentSound sound;
    NoProgress progress;
    if (!ReadControlFile(SourceDirectory(app), app.packetInfo(), app.ConferenceNumbers, app.ConferenceNames))
        return false;
    LoadMessages(app, ui, sound, progress);
    return ui.boxes == 0;
}

// Personal mail is not compared: a generated name such as "JOHN SMITH 3"
// is personal too, and the sample does not count those.
bool LoadedWhole(const AppState& app, const Packet& packet) {
    return app.totalCount == packet.summary.messages && app.allCount == packet.summary.toAll;
}

// The first load after start-up, which also fills NameList and SubjectList.
void TimeFirstLoads(benchmark::State& state, const Packet* packet) {
    if (!packet) return state.SkipWithError("cannot write the sample packet");
    for (auto _ : state) {
        state.PauseTiming();
        auto app = FreshState(*packet);
        state.ResumeTiming();
        bool clean = LoadPacket(*app);
        state.PauseTiming();
        bool whole = clean && LoadedWhole(*app, *packet);
        app.reset();  // tearing the lists down is not part of a load
        state.ResumeTiming();
        if (!whole) return state.SkipWithError("the load did not index every message");
    }
    SetSize(state, *packet);

    // One more load, untimed, for its memory: the peak above what was held
    // before it, and what stays held afterwards (the indexes and lists).
    auto app = FreshState(*packet);
    int64_t before = heapNow.load();
    heapPeak.store(before);
    LoadPacket(*app);
    double messages = packet->summary.messages;
    state.counters["peak_B/msg"] = static_cast<double>(heapPeak.load() - before) / messages;
    state.counters["held_B/msg"] = static_cast<double>(heapNow.load() - before) / messages;
}

void BM_Load(benchmark::State& state) { TimeFirstLoads(state, SamplePacket(static_cast<int>(state.range(0)))); }
void BM_LoadToday(benchmark::State& state) {
    TimeFirstLoads(state, TodayLayoutPacket(static_cast<int>(state.range(0)), true));
}
void BM_LoadTodayPlain(benchmark::State& state) {
    TimeFirstLoads(state, TodayLayoutPacket(static_cast<int>(state.range(0)), false));
}
void BM_LoadTodayAnnounced(benchmark::State& state) {
    TimeFirstLoads(state, TodayLayoutPacket(static_cast<int>(state.range(0)), false, true));
}

// A later load of the same file (as after picking a source again): the name
// and subject lists are left alone. Shows what building them costs.
void BM_Reload(benchmark::State& state) {
    const Packet* packet = SamplePacket(static_cast<int>(state.range(0)));
    if (!packet) return state.SkipWithError("cannot write the sample packet");
    auto app = FreshState(*packet);
    LoadPacket(*app);
    for (auto _ : state) {
        if (!LoadPacket(*app) || !LoadedWhole(*app, *packet))
            return state.SkipWithError("the load did not index every message");
    }
    SetSize(state, *packet);
}

// HEADERS.DAT alone, as the load reads it before the scan: what of a load
// in today's layout is its own.
void BM_ReadHeadersDat(benchmark::State& state) {
    const Packet* packet = TodayLayoutPacket(static_cast<int>(state.range(0)), true);
    if (!packet) return state.SkipWithError("cannot write the sample packet");
    const std::string work = JoinPath(packet->programDirectory, "WORK");
    for (auto _ : state) {
        HeadersDat headers = HeadersDat::Read(work);
        if (headers.sections() != packet->summary.messages) return state.SkipWithError("sections were lost");
        benchmark::DoNotOptimize(headers);
    }
    SetSize(state, *packet);
}

BENCHMARK(BM_RawRead)->Arg(kSmall)->Arg(kLarge)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Arg(kSmall)->Arg(kLarge)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reload)->Arg(kSmall)->Arg(kLarge)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadToday)->Arg(kSmall)->Arg(kLarge)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTodayPlain)->Arg(kSmall)->Arg(kLarge)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTodayAnnounced)->Arg(kSmall)->Arg(kLarge)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHeadersDat)->Arg(kSmall)->Arg(kLarge)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// The reporter of the whole binary (the string list benchmarks too): rates
// per message and per entry, worked out from real time, and for the summary
// the best time per iteration of each run (the least disturbed one when
// --benchmark_repetitions asks for several) with the load's counters.

struct Figures {
    double seconds = 0;  // per iteration, best seen
    bool fromRuns = false;
    std::map<std::string, double> counters;
};

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    using ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run>& given) override {
        std::vector<Run> runs = given;
        for (Run& run : runs) AddRates(run);
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0) continue;
            // With --benchmark_report_aggregates_only only the aggregates
            // come; the median stands in for the best run then.
            bool plain = run.run_type == Run::RT_Iteration;
            if (!plain && run.aggregate_name != "median") continue;
            Figures& figures = seen_[run.run_name.str()];
            double seconds = Seconds(run);
            if (plain ? figures.seconds == 0 || !figures.fromRuns || seconds < figures.seconds : !figures.fromRuns) {
                figures.seconds = seconds;
                figures.fromRuns = plain;
                for (const auto& [name, counter] : run.counters) figures.counters[name] = counter.value;
            }
        }
    }

    const Figures* Find(const std::string& name) const {
        auto it = seen_.find(name);
        return it == seen_.end() ? nullptr : &it->second;
    }

private:
    // Per iteration for a run, the statistic itself for an aggregate.
    static double Seconds(const Run& run) {
        return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }

    // Rates from the row's own time: a run's time per iteration, or the mean
    // or median of repetitions. A spread (stddev, cv) has no rate; it gets 0
    // so that every row keeps the same columns.
    static void AddRates(Run& run) {
        bool timed = !run.error_occurred && run.iterations > 0 &&
                     (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean" ||
                      run.aggregate_name == "median");
        double seconds = Seconds(run);
        auto rate = [&](double value) { return timed && seconds > 0 ? value : 0.0; };
        auto& counters = run.counters;
        if (counters.count("bytes") && counters.count("messages")) {
            counters["MB/s"] = rate(counters["bytes"].value / 1e6 / seconds);
            counters["ns/msg"] = rate(seconds * 1e9 / counters["messages"].value);
            counters.erase("bytes");
        }
        if (counters.count("entries")) counters["ns/entry"] = rate(seconds * 1e9 / counters["entries"].value);
    }

    std::map<std::string, Figures> seen_;
};

const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

std::string Name(const char* benchmark, int messages) {
    return std::string(benchmark) + "/" + std::to_string(messages) + "/real_time";
}

void PrintSummary(const SummaryReporter& reporter) {
    std::printf("\nLoad summary (best time per iteration)\n");
    std::printf("%-10s %12s %12s %12s %10s %12s %12s\n", "messages", "raw read ms", "load ms", "reload ms",
                "load/raw", "peak B/msg", "held B/msg");
    auto column = [](const Figures* f, double value, const char* format) {
        char text[32] = "-";
        if (f) std::snprintf(text, sizeof text, format, value);
        return std::string(text);
    };
    for (int messages : {kSmall, kLarge}) {
        const Figures* raw = reporter.Find(Name("BM_RawRead", messages));
        const Figures* load = reporter.Find(Name("BM_Load", messages));
        const Figures* reload = reporter.Find(Name("BM_Reload", messages));
        if (!raw && !load && !reload) continue;
        const Figures* both = raw && load ? load : nullptr;
        std::printf("%-10d %12s %12s %12s %10s %12s %12s\n", messages,
                    column(raw, raw ? raw->seconds * 1e3 : 0, "%.2f").c_str(),
                    column(load, load ? load->seconds * 1e3 : 0, "%.2f").c_str(),
                    column(reload, reload ? reload->seconds * 1e3 : 0, "%.2f").c_str(),
                    column(both, both ? load->seconds / raw->seconds : 0, "%.2fx").c_str(),
                    column(load, load ? load->counters.at("peak_B/msg") : 0, "%.1f").c_str(),
                    column(load, load ? load->counters.at("held_B/msg") : 0, "%.1f").c_str());
    }

    std::printf("\nToday's layout (best time per iteration)\n");
    std::printf("%-10s %-26s %12s %10s %12s %12s\n", "messages", "HEADERS.DAT", "load ms", "MB/s", "peak B/msg",
                "held B/msg");
    const std::pair<const char*, const char*> todays[] = {{"BM_LoadToday", "with"},
                                                          {"BM_LoadTodayPlain", "without"},
                                                          {"BM_LoadTodayAnnounced", "without, UTF-8 announced"}};
    for (int messages : {kSmall, kLarge})
        for (const auto& [benchmark, label] : todays) {
            const Figures* load = reporter.Find(Name(benchmark, messages));
            if (!load) continue;
            std::printf("%-10d %-26s %12.2f %10.1f %12.1f %12.1f\n", messages, label, load->seconds * 1e3,
                        load->counters.count("MB/s") ? load->counters.at("MB/s") : 0.0,
                        load->counters.at("peak_B/msg"), load->counters.at("held_B/msg"));
        }
    const Figures* with = reporter.Find(Name("BM_LoadToday", kLarge));
    for (const char* plain : {"BM_LoadTodayPlain", "BM_LoadTodayAnnounced"}) {
        if (const Figures* without = reporter.Find(Name(plain, kLarge)); with && without)
            std::printf("  with / %-28s %6.2fx at 100k  %s\n", plain + 3, with->seconds / without->seconds,
                        Verdict(with->seconds <= 1.1 * without->seconds));
    }

    const Figures* rawLarge = reporter.Find(Name("BM_RawRead", kLarge));
    const Figures* loadSmall = reporter.Find(Name("BM_Load", kSmall));
    const Figures* loadLarge = reporter.Find(Name("BM_Load", kLarge));
    std::printf("\nGoals\n");
    if (rawLarge && loadLarge) {
        double ratio = loadLarge->seconds / rawLarge->seconds;
        std::printf("  load <= 3x raw read at 100k:          %6.2fx  %s\n", ratio, Verdict(ratio <= 3.0));
    }
    if (loadSmall && loadLarge) {
        double growth = loadLarge->seconds / loadSmall->seconds;
        std::printf("  100k load <= 12x 10k load:            %6.2fx  %s\n", growth, Verdict(growth <= 12.0));
        // What one more message costs, with everything a load holds whatever
        // the file (the read buffer, the conference table) cancelling out.
        auto total = [](const Figures* f, const char* counter) {
            return f->counters.at(counter) * f->counters.at("messages");
        };
        double added = loadLarge->counters.at("messages") - loadSmall->counters.at("messages");
        double peakSlope = (total(loadLarge, "peak_B/msg") - total(loadSmall, "peak_B/msg")) / added;
        double heldSlope = (total(loadLarge, "held_B/msg") - total(loadSmall, "held_B/msg")) / added;
        std::printf("  peak <= 256 B per message, 10k->100k: %6.1f B  %s\n", peakSlope, Verdict(peakSlope <= 256));
        std::printf("  held per message, 10k->100k:          %6.1f B\n", heldSlope);
    }
}

}  // namespace
}  // namespace lp::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    auto options = isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                         : benchmark::ConsoleReporter::OO_Tabular;
    lp::bench::SummaryReporter reporter(options);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    lp::bench::PrintSummary(reporter);
    benchmark::Shutdown();
    return 0;
}
