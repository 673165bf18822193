// Start-up time and memory, each measured in a fresh process of the probe program.
#include <benchmark/benchmark.h>

#include <time.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "files/memory_document.h"
#include "files/format/puzzle_file.h"

namespace vekkura::bench {
namespace {

long long monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Runs the probe with `args` and gives the number it prints, or -1.
long long runProbe(const std::string& args) {
    const std::string command = std::string(VEKKURA_PROBE) + " " + args;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return -1;
    long long value = -1;
    if (std::fscanf(pipe.get(), "%lld", &value) != 1) return -1;
    return value;
}

void startup(benchmark::State& st, const char* which) {
    for (auto _ : st) {
        const long long ns =
            runProbe(std::string("startup ") + which + " " + std::to_string(monotonicNs()));
        if (ns < 0) {
            st.SkipWithError("the probe did not answer");
            return;
        }
        st.SetIterationTime(static_cast<double>(ns) / 1e9);
    }
}

void BM_Baseline_StartupMinimalTableView(benchmark::State& st) { startup(st, "baseline"); }
BENCHMARK(BM_Baseline_StartupMinimalTableView)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

void BM_StartupToFirstPaint(benchmark::State& st) { startup(st, "vekkura"); }
BENCHMARK(BM_StartupToFirstPaint)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// Resident memory in MiB, compared with a bare window's in the report.
void residentMB(benchmark::State& st, const std::string& args) {
    for (auto _ : st) {
        const long long kib = runProbe(args);
        if (kib < 0) {
            st.SkipWithError("the probe did not answer");
            return;
        }
        st.counters["rss_MB"] = static_cast<double>(kib) / 1024.0;
    }
}

void BM_Baseline_MemoryBareWindow(benchmark::State& st) { residentMB(st, "memory bare"); }
BENCHMARK(BM_Baseline_MemoryBareWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

// The window itself, at its design counts: what the two memory figures grow from.
void BM_Memory_WindowAtDesignCounts(benchmark::State& st) { residentMB(st, "memory form"); }
BENCHMARK(BM_Memory_WindowAtDesignCounts)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Memory_HugeCounts(benchmark::State& st) { residentMB(st, "memory counts"); }
BENCHMARK(BM_Memory_HugeCounts)->Iterations(1)->Unit(benchmark::kMillisecond);

// The window after the word list's first load, compared with the window alone.
void BM_Memory_WordList(benchmark::State& st) { residentMB(st, "memory words"); }
BENCHMARK(BM_Memory_WordList)->Iterations(1)->Unit(benchmark::kMillisecond);

// What adding 1 M and 10 M lines of user words takes at its peak, beyond the text itself.
void userWordsPeak(benchmark::State& st, const char* lines) {
    residentMB(st, std::string("userwords ") + VEKKURA_DICTIONARY + " " + lines);
}
void BM_Memory_UserWords1M(benchmark::State& st) { userWordsPeak(st, "1000000"); }
BENCHMARK(BM_Memory_UserWords1M)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_Memory_UserWords10M(benchmark::State& st) { userWordsPeak(st, "10000000"); }
BENCHMARK(BM_Memory_UserWords10M)->Iterations(1)->Unit(benchmark::kMillisecond);

// A 999 x 999 puzzle file, every cell a number; with `runLength`, every (runLength + 1)th column
// and row black. Its path.
std::string fullPuzzleFile(int runLength) {
    const std::string path =
        "/tmp/vekkura-bench-full" + (runLength ? "-runs" + std::to_string(runLength) : "") + ".VKR";
    MemoryDocument d;
    d.setRowCntText("999");
    d.setColCntText("999");
    for (int c = 0; c < 999; ++c)
        for (int r = 0; r < 999; ++r) {
            const bool black = runLength > 0 &&
                               (c % (runLength + 1) == runLength || r % (runLength + 1) == runLength);
            d.GrdNum.setCell(c, r, black ? "" : std::to_string((c * 7 + r * 13) % 99 + 1));
        }
    writePuzzleFile(path, d);
    return path;
}

void BM_Memory_FullPuzzleLoaded(benchmark::State& st) {
    residentMB(st, "memory load " + fullPuzzleFile(0));
}
BENCHMARK(BM_Memory_FullPuzzleLoaded)->Iterations(1)->Unit(benchmark::kMillisecond);

// The 候補 window's own memory on a 999 x 999 puzzle in answer mode with the word list loaded:
// with it open (and clicked in), against the same without it.
void BM_Memory_AnswerWithWords999(benchmark::State& st) {
    residentMB(st, "memory answer " + fullPuzzleFile(0));
}
BENCHMARK(BM_Memory_AnswerWithWords999)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_Memory_Candidates999(benchmark::State& st) {
    residentMB(st, "memory candidates " + fullPuzzleFile(0));
}
BENCHMARK(BM_Memory_Candidates999)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_Memory_AnswerWithWords999Runs5(benchmark::State& st) {
    residentMB(st, "memory answer " + fullPuzzleFile(5));
}
BENCHMARK(BM_Memory_AnswerWithWords999Runs5)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_Memory_Candidates999Runs5(benchmark::State& st) {
    residentMB(st, "memory candidates " + fullPuzzleFile(5));
}
BENCHMARK(BM_Memory_Candidates999Runs5)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vekkura::bench
