// 解答 (check and display rebuild), a table click and a display click on a full 999 x 999 puzzle,
// against one plain pass over the same texts in a flat array, reading each cell's first 3 bytes:
// the least any whole-grid rule can cost. The older baseline, a read of every cell through the
// grid interface, is kept for comparison.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "puzzle/input/answer_check.h"
#include "bench/bench_support.h"
#include "puzzle/display/selection.h"

namespace vekkura::bench {
namespace {

FullPuzzle& puzzle() {
    static FullPuzzle p;
    return p;
}

void BM_Baseline_ReadFirstThreeBytes(benchmark::State& st) {
    struct Slot {
        unsigned char size;
        char bytes[3];
    };
    std::vector<Slot> cells;
    {
        FullPuzzle& p = puzzle();
        for (int c = 0; c < FullPuzzle::kSide; ++c)
            for (int r = 0; r < FullPuzzle::kSide; ++r) {
                const std::string_view t = p.num.cell(c, r).substr(0, 3);
                Slot s{static_cast<unsigned char>(t.size()), {}};
                std::memcpy(s.bytes, t.data(), t.size());
                cells.push_back(s);
            }
    }
    for (auto _ : st) {
        unsigned sum = 0;
        for (const Slot& s : cells)
            for (unsigned i = 0; i < s.size; ++i) sum += static_cast<unsigned char>(s.bytes[i]);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Baseline_ReadFirstThreeBytes)->Unit(benchmark::kMillisecond);

void BM_Baseline_ReadEveryCell(benchmark::State& st) {
    FullPuzzle& p = puzzle();
    for (auto _ : st) {
        std::size_t bytes = 0;
        for (int c = 0; c < FullPuzzle::kSide; ++c)
            for (int r = 0; r < FullPuzzle::kSide; ++r) bytes += p.num.cell(c, r).size();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_Baseline_ReadEveryCell)->Unit(benchmark::kMillisecond);

// As after a number was typed: one cell written again, so that the display is rebuilt whole. (With
// nothing changed since the last refresh, the display is only drawn again.)
void BM_AnswerCheckAndDspRefresh(benchmark::State& st) {
    FullPuzzle& p = puzzle();
    const Text typed(p.num.cell(0, 0));
    for (auto _ : st) {
        p.num.setCell(0, 0, typed);
        bool passed = checkNumbers(p.num, [] {});
        benchmark::DoNotOptimize(passed);
        refreshDisplay(p.board);
    }
}
BENCHMARK(BM_AnswerCheckAndDspRefresh)->Unit(benchmark::kMillisecond);

// In answer mode: the display built by 解答.
void BM_TableClick(benchmark::State& st) {
    FullPuzzle& p = puzzle();
    refreshDisplay(p.board);
    p.dsp.setCol(500);
    p.dsp.setRow(500);
    int row = 0;
    for (auto _ : st) {
        p.tbl.setCol(0);
        p.tbl.setRow(row = (row + 1) % 15);
        assignCharacter(p.board);
    }
}
BENCHMARK(BM_TableClick)->Unit(benchmark::kMillisecond);

void BM_DisplayClick(benchmark::State& st) {
    FullPuzzle& p = puzzle();
    refreshDisplay(p.board);
    int col = 0;
    for (auto _ : st) {
        p.dsp.setCol(col = (col + 37) % FullPuzzle::kSide);
        selectNumber(p.board);
    }
}
BENCHMARK(BM_DisplayClick)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vekkura::bench
