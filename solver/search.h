// 解く: a search for a complete assignment, and a guess at one when words are missing.
#pragma once

#include <array>
#include <stop_token>
#include <utility>
#include <vector>

#include "solver/fit.h"

namespace vekkura::solver {

struct SolveOptions {
    double seconds = 5.0;  // time limit; the best partial result is given when it runs out
    int maxSolutions = 1;  // stop after this many complete solutions (2 tells a unique one)
    // When no assignment fits every run, or some run fits no word at all, allow for words missing
    // from the list: the likeliest assignment is given instead (see guess.h).
    bool relax = true;
    // A stop request ends the work as the time limit does, with the best result so far.
    std::stop_token stop{};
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

// The kana `r` found beyond the given ones: (number, kana) for each number of `p` without a given
// kana that the search gave one, in the order of `p.numbers`.
std::vector<std::pair<int, Kana>> foundBeyondGiven(const Problem& p, const SolveResult& r);

}  // namespace vekkura::solver
