// Saving and loading a full 999 x 999 puzzle, each beside the least the same bytes cost: one
// write and an fsync; one read of the whole file split at each CR into fixed slots. The older,
// slower baselines (buffered streams, line by line) are kept for comparison.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/memory_document.h"
#include "files/format/puzzle_file.h"

namespace vekkura::bench {
namespace {

// Used for both counts, which makes 999 * 999 = 998001 cells, each a line of its own in the lists
// and files built below.
constexpr int kSide = 999;

// The static's initializer runs on the first call only; later calls just copy the path. An
// existing directory is accepted, so files from an earlier run may be there, and each benchmark
// truncates or rewrites its own.
std::string benchDir() {
    static const std::string dir = [] {
        auto d = std::filesystem::temp_directory_path() / "vekkura-bench";
        std::filesystem::create_directories(d);
        return d.string();
    }();
    return dir;
}

// Built on the first call and then shared by the benchmarks through one reference, so it must stay
// unchanged: the save, the load and the baselines all take their values from it. It is never
// deleted, so no time goes into destroying it at exit.
MemoryDocument& fullDocument() {
    static MemoryDocument* doc = [] {
        auto* d = new MemoryDocument;
        d->setRowCntText(std::to_string(kSide));
        d->setColCntText(std::to_string(kSide));
        // Gives values from 1 to 99, so one or two digits: column 2, row 3 holds (14 + 39) % 99 +
        // 1 = 54.
        for (int c = 0; c < kSide; ++c)
            for (int r = 0; r < kSide; ++r)
                d->GrdNum.setCell(c, r, std::to_string((c * 7 + r * 13) % 99 + 1));
        return d;
    }();
    return *doc;
}

// The same values as lines, in file order.
std::vector<std::string> fileLines() {
    MemoryDocument& d = fullDocument();
    std::vector<std::string> lines{d.rowCntText(), d.colCntText()};
    for (int c = 0; c < kSide; ++c)
        for (int r = 0; r < kSide; ++r) lines.emplace_back(d.GrdNum.cell(c, r));
    // With the two counts and the cells this makes 998128 lines.
    for (int i = 0; i < 125; ++i) lines.emplace_back();
    return lines;
}

// The file's bytes, as the save writes them.
std::string fileBytes() {
    std::string bytes;
    for (const std::string& l : fileLines()) bytes += l + "\r\n";
    return bytes;
}

void BM_Baseline_WriteFsync(benchmark::State& st) {
    const std::string bytes = fileBytes();
    const std::string path = benchDir() + "/baseline-write.txt";
    // The bytes are joined before the loop, so only the open, write, fsync and close are timed. A
    // write that takes fewer bytes than asked counts as a failure.
    for (auto _ : st) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 ||
            ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0 || ::close(fd) != 0) {
            st.SkipWithError("write failed");
            return;
        }
    }
}
BENCHMARK(BM_Baseline_WriteFsync)->Unit(benchmark::kMillisecond);

void BM_Baseline_ReadMemchrSplit(benchmark::State& st) {
    const std::string path = benchDir() + "/baseline-read.txt";
    {
        // The inner scope destroys the stream, which flushes and closes the file before the first
        // read.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << fileBytes();
    }
    // Fixed size, so a value needs no allocation of its own. The bytes carry no terminating zero;
    // size tells how many of them count.
    struct Slot {
        unsigned char size;
        char bytes[3];
    };
    // Both buffers live outside the loop and keep their capacity, so iterations after the first
    // need not allocate again.
    std::vector<Slot> slots;
    std::string buffer;
    for (auto _ : st) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0) {
            st.SkipWithError("open failed");
            return;
        }
        buffer.resize(static_cast<std::size_t>(info.st_size));
        const bool whole =
            ::read(fd, buffer.data(), buffer.size()) == static_cast<ssize_t>(buffer.size());
        ::close(fd);
        if (!whole) {
            st.SkipWithError("short read");
            return;
        }
        slots.clear();
        const char* p = buffer.data();
        const char* end = p + buffer.size();
        while (p < end) {
            const char* cr =
                static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)));
            // A last value without a CR runs to the end of the buffer; p then passes end and the
            // loop stops.
            if (!cr) cr = end;
            // Only the copy is cut to the slot's 3 bytes. The next start is reckoned from cr, so
            // for "54\r\n" n is 2 and p moves on 4 bytes.
            const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(cr - p), 3);
            Slot s{static_cast<unsigned char>(n), {}};
            std::memcpy(s.bytes, p, n);
            slots.push_back(s);
            p = cr + 1;
            if (p < end && *p == '\n') ++p;
        }
        // Keeps the compiler from dropping the split as unused work.
        benchmark::DoNotOptimize(slots.data());
    }
}
BENCHMARK(BM_Baseline_ReadMemchrSplit)->Unit(benchmark::kMillisecond);

void BM_Baseline_BufferedWrite(benchmark::State& st) {
    const std::vector<std::string> lines = fileLines();
    const std::string path = benchDir() + "/baseline.txt";
    for (auto _ : st) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (const std::string& l : lines) out << l << "\r\n";
        // Flushes what the stream still buffers within the timing. There is no fsync, so the
        // disk's part may fall outside it.
        out.close();
    }
}
BENCHMARK(BM_Baseline_BufferedWrite)->Unit(benchmark::kMillisecond);

void BM_SavePuzzle(benchmark::State& st) {
    // Fetched before the loop, so that building the grid on a first call is not timed.
    MemoryDocument& d = fullDocument();
    const std::string path = benchDir() + "/save.VKR";
    for (auto _ : st) writePuzzleFile(path, d);
}
BENCHMARK(BM_SavePuzzle)->Unit(benchmark::kMillisecond);

void BM_Baseline_BufferedRead(benchmark::State& st) {
    const std::string path = benchDir() + "/baseline.txt";
    {
        // Writes its own input, so it does not depend on the buffered write having run before it.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (const std::string& l : fileLines()) out << l << "\r\n";
    }
    std::vector<std::string> lines;
    // Room for every cell, the two counts and the 125 empty lines, so push_back never has to grow
    // the list.
    lines.reserve(static_cast<std::size_t>(kSide) * kSide + 127);
    for (auto _ : st) {
        lines.clear();
        std::ifstream in(path, std::ios::binary);
        std::string line;
        while (std::getline(in, line, '\n')) {
            // getline removes only the LF; the CR before it is taken off here.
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
    // One document takes all the loads, so from the second iteration on each load goes over the
    // values of the one before.
    MemoryDocument target;
    for (auto _ : st) readPuzzleFile(path, target);
}
BENCHMARK(BM_LoadPuzzle)->Unit(benchmark::kMillisecond);

// What the file tests once timed: a short file whose counts name a full grid (the empty rest must
// cost what the grid holds, not rows x cols), and 16 MB with no line end (one cut value).
void BM_LoadShortFileWithHugeCounts(benchmark::State& st) {
    const std::string path = benchDir() + "/short.VKR";
    { std::ofstream(path, std::ios::binary) << "999\r\n999\r\n5\r\n"; }
    MemoryDocument target;
    for (auto _ : st) {
        // Columns and rows count from 0, so this is the far corner of a 999 x 999 grid. It is
        // filled again before each load, and its small cost is timed too.
        target.GrdNum.setCell(998, 998, "9");
        readPuzzleFile(path, target);
    }
}
BENCHMARK(BM_LoadShortFileWithHugeCounts)->Unit(benchmark::kMillisecond);

void BM_LoadMegabytesWithoutALineEnd(benchmark::State& st) {
    const std::string path = benchDir() + "/long.VKR";
    { std::ofstream(path, std::ios::binary) << "1\r\n1\r\n" << std::string(16 << 20, 'x'); }
    // The temporary stream above ends with its statement, so the file is closed by now: two counts
    // of 1, then 16 << 20 = 16777216 bytes of one value.
    MemoryDocument target;
    for (auto _ : st) readPuzzleFile(path, target);
}
BENCHMARK(BM_LoadMegabytesWithoutALineEnd)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vekkura::bench
