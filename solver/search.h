// ヒント and 解く: propagation of the runs' constraints, and a search for a complete assignment.
#pragma once

#include <array>
#include <vector>

#include "solver/fit.h"

namespace vekkura::solver {

// A number left with one possible kana, and the runs that narrowed it down to that kana.
struct Hint {
    int number = 0;
    Kana kana = kNoKana;
    std::vector<int> runs;  // indices into Problem::runs
};

struct HintResult {
    std::vector<Hint> forced;      // numbers without a character in NumTbl only, ascending
    std::vector<int> unknownRuns;  // runs that constrain nothing: no word fits them
};

// Propagates every run's fitting words over the crossing runs until nothing changes. A run that
// no word fits, or that the others leave without a word, is unknown and constrains nothing.
HintResult findHints(const Problem& p, const Dictionary& dict);

struct SolveOptions {
    double seconds = 5.0;  // time limit; the best partial result is given when it runs out
    int maxSolutions = 1;  // stop after this many complete solutions (2 tells a unique one)
    // When no assignment fits every run, leave out the run that fails most often and go on, as a
    // word missing from the dictionary would.
    bool relax = true;
};

struct SolveResult {
    // Every number's kana: the given ones and the ones found; kNoKana where none was found.
    std::array<Kana, kMaxNumber + 1> kana{};
    int solutions = 0;  // complete solutions seen (at most maxSolutions)
    // Each of them: every number's kana, givens included.
    std::vector<std::array<Kana, kMaxNumber + 1>> found;
    bool exhausted = false;  // the whole search ran, so `solutions` is all there are
    bool timedOut = false;
    int numbers = 0;     // numbers in the grid
    int assigned = 0;    // of them, with a kana in `kana`
    int runsFitted = 0;  // runs whose cells all hold a kana that spell a word of the list
    std::vector<int> unknownRuns;
    double seconds = 0;
    bool complete() const { return assigned == numbers; }
};

SolveResult solve(const Problem& p, const Dictionary& dict, const SolveOptions& options = {});

}  // namespace vekkura::solver
