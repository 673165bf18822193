// 解く and ヒント in a process of their own, so that the benchmark sees their wall time and the
// process's peak resident memory:
//   vekkura_solver_probe solve|hint lattice SIDE SEED   a SIDE x SIDE lattice: a black line every
//                                                       5th row and column, random numbers 1 to 99
//   vekkura_solver_probe solve|hint file PUZZLE.VKR [WORDS.vkd]
// The file is read, solved and written back (beside it, as PUZZLE.VKR.out) as `vekkura --solve`
// does it, with the built word list or WORDS.vkd. Prints "seconds peak_KiB numbers_with_a_kana
// numbers" on one line.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "core/errors.h"
#include "files/memory_document.h"
#include "files/io/posix_file.h"
#include "files/format/puzzle_file.h"
#include "puzzle/char_table.h"
#include "puzzle/display/load_refresh.h"
#include "solver/hints/hints.h"
#include "solver/search/search.h"

namespace {

using namespace vekkura;

long peakKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long value = 0;
            status >> value;
            return value;
        }
        status.ignore(1 << 20, '\n');
    }
    return 0;
}

void lattice(MemoryDocument& doc, int side, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> number(1, 99);
    doc.setRowCntText(std::to_string(side));
    doc.setColCntText(std::to_string(side));
    for (int c = 0; c < side; ++c)
        for (int r = 0; r < side; ++r)
            if (c % 5 != 4 && r % 5 != 4) doc.GrdNum.setCell(c, r, std::to_string(number(rng)));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 2 ? argv[1] : "", kind = argc > 2 ? argv[2] : "";
    const bool usage = (what != "solve" && what != "hint") ||
                       (kind == "lattice" ? argc != 5 : kind != "file" || argc < 4 || argc > 5);
    if (usage) {
        std::fprintf(stderr,
                     "usage: vekkura_solver_probe solve|hint lattice SIDE SEED | "
                     "file PUZZLE.VKR [WORDS.vkd]\n");
        return 2;
    }
    const char* list = kind == "file" && argc == 5 ? argv[4] : VEKKURA_DICTIONARY;
    solver::Dictionary words;
    bool read = false;
    try {
        read = words.deserialize(readWholeFile(list, std::size_t{64} << 20));
    } catch (const AppError&) {}
    if (!read) {
        std::fprintf(stderr, "no word list at %s\n", list);
        return 2;
    }
    MemoryDocument doc;
    fillCharTable(doc.GrdTbl);
    if (kind == "lattice") {
        lattice(doc, std::atoi(argv[3]), unsigned(std::strtoul(argv[4], nullptr, 10)));
        refreshAfterLoad(doc.board());
    }

    const auto start = std::chrono::steady_clock::now();
    if (kind == "file") {
        readPuzzleFile(argv[3], doc);
        refreshAfterLoad(doc.board());
    }
    const solver::Problem p = solver::makeProblem(doc.board());
    int assigned = 0;
    if (what == "solve") {
        const solver::SolveResult r = solver::solve(p, words);
        assigned = r.assigned;
        std::vector<std::pair<int, solver::Kana>> found;
        for (int n : p.numbers)
            if (p.given[n] == solver::kNoKana && r.kana[n] != solver::kNoKana)
                found.emplace_back(n, r.kana[n]);
        solver::assignKana(doc.state.NumTbl, p, found);
        if (kind == "file") writePuzzleFile(std::string(argv[3]) + ".out", doc);
    } else {
        assigned = int(solver::findHints(p, words).forced.size());
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.3f %ld %d %d\n", seconds, peakKiB(), assigned, int(p.numbers.size()));
    return 0;
}
