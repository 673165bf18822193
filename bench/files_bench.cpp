// Saving and loading a full 999 x 999 puzzle, each beside a plain buffered write or read of the
// same bytes split into lines: what any line-per-value file costs at the least.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/memory_document.h"
#include "files/puzzle_file.h"

namespace vekkura::bench {
namespace {

constexpr int kSide = 999;

std::string benchDir() {
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / "vekkura-bench";
        std::filesystem::create_directories(d);
        return d.string();
    }();
    return dir;
}

MemoryDocument& fullDocument() {
    static MemoryDocument* doc = [] {
        auto* d = new MemoryDocument;
        d->setRowCntText(std::to_string(kSide));
        d->setColCntText(std::to_string(kSide));
        for (int c = 0; c < kSide; ++c)
            for (int r = 0; r < kSide; ++r) d->GrdNum.setCell(c, r, std::to_string((c * 7 + r * 13) % 99 + 1));
        return d;
    }();
    return *doc;
}

// The same values as lines, in file order.
std::vector<std::string> fileLines() {
    MemoryDocument& d = fullDocument();
    std::vector<std::string> lines{d.rowCntText(), d.colCntText()};
    for (int c = 0; c < kSide; ++c)
        for (int r = 0; r < kSide; ++r) lines.push_back(d.GrdNum.cell(c, r));
    for (int i = 0; i < 125; ++i) lines.emplace_back();
    return lines;
}

void BM_Baseline_BufferedWrite(benchmark::State& st) {
    const std::vector<std::string> lines = fileLines();
    const std::string path = benchDir() + "/baseline.txt";
    for (auto _ : st) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (const std::string& l : lines) out << l << "\r\n";
        out.close();
    }
}
BENCHMARK(BM_Baseline_BufferedWrite)->Unit(benchmark::kMillisecond);

void BM_SavePuzzle(benchmark::State& st) {
    MemoryDocument& d = fullDocument();
    const std::string path = benchDir() + "/save.VKR";
    for (auto _ : st) writePuzzleFile(path, d);
}
BENCHMARK(BM_SavePuzzle)->Unit(benchmark::kMillisecond);

void BM_Baseline_BufferedRead(benchmark::State& st) {
    const std::string path = benchDir() + "/baseline.txt";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (const std::string& l : fileLines()) out << l << "\r\n";
    }
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(kSide) * kSide + 127);
    for (auto _ : st) {
        lines.clear();
        std::ifstream in(path, std::ios::binary);
        std::string line;
        while (std::getline(in, line, '\n')) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_Baseline_BufferedRead)->Unit(benchmark::kMillisecond);

void BM_LoadPuzzle(benchmark::State& st) {
    const std::string path = benchDir() + "/load.VKR";
    writePuzzleFile(path, fullDocument());
    MemoryDocument target;
    for (auto _ : st) readPuzzleFile(path, target);
}
BENCHMARK(BM_LoadPuzzle)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vekkura::bench
