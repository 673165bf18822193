// 解く: the likeliest whole answer. A search for answers in which every run spells a word, the
// beliefs' guess allowing for words missing from the list, then a better answer near the best of
// them while the time lasts; each number's margin to the best answer that differs there.
#pragma once

#include <array>
#include <functional>
#include <stop_token>
#include <utility>
#include <vector>

#include "solver/fitting/fit.h"
#include "solver/search/score.h"

namespace vekkura::solver {

struct SolveResult;

// Where 解く is, for a progress line.
enum class SolvePhase {
    Lists,        // working out each run's fitting words
    Propagation,  // narrowing the numbers' kana by every run's words
    Search,       // a search for an answer in which every run spells a word
    Beliefs,      // how likely each kana is for each number, allowing for missing words
    Improving,    // looking for a likelier answer near the best so far
    Margins,      // how sure each number is
    Done,
};

struct SolveProgress {
    SolvePhase phase = SolvePhase::Lists;
    double seconds = 0;  // since the start
    // The best answer so far (null before there is one), valid during the call only.
    const SolveResult* best = nullptr;
};

struct SolveOptions {
    double seconds = 5.0;  // wall-time limit; the best result so far is given when it runs out
    int maxSolutions = 1;  // stop after this many complete solutions (2 tells a unique one)
    // Look for the likeliest answer, allowing for words missing from the list; without it, only
    // answers in which every run spells a word count (the generator's test of uniqueness).
    bool relax = true;
    // A stop request ends the work as the time limit does, with the best result so far.
    std::stop_token stop{};
    // Told of each phase and of each better answer, on the thread that solves; it must not block
    // or throw.
    std::function<void(const SolveProgress&)> progress{};
    ScoreModel model{};
};

struct SolveResult {
    // The kana of the numbers that the answer backs by some run that spells a word, and the given
    // ones; kNoKana for the others (a number whose every run spells no word has no evidence).
    std::array<Kana, kMaxNumber + 1> kana{};
    // The likeliest whole answer found: a kana for every number of a run (as far as the table's
    // kana reach), the given ones included.
    std::array<Kana, kMaxNumber + 1> answer{};
    // Per number of `answer`, how much less likely (in log-likelihood) the best answer seen that
    // gives it another kana is; +infinity when none was seen, 0 for numbers without a kana.
    std::array<double, kMaxNumber + 1> margin{};
    // Numbers whose kana in `answer` the result is sure of (the given ones are not counted).
    std::array<bool, kMaxNumber + 1> sure{};
    double score = 0;   // the log-likelihood of `answer`
    int solutions = 0;  // complete solutions seen (at most maxSolutions)
    // Each of them: every number's kana, givens included.
    std::vector<std::array<Kana, kMaxNumber + 1>> found;
    bool exhausted = false;  // the whole search ran, so `solutions` is all there are
    bool timedOut = false;
    int numbers = 0;               // numbers in the grid
    int assigned = 0;              // of them, with a kana in `kana`
    int runsFitted = 0;            // runs whose cells all hold a kana that spell a word of the list
    std::vector<int> unknownRuns;  // runs that `answer` spells no word of the list with
    double seconds = 0;
    bool complete() const { return assigned == numbers; }
};

SolveResult solve(const Problem& p, const Dictionary& dict, const SolveOptions& options = {});

// The kana `r` found beyond the given ones: (number, kana) for each number of `p` without a given
// kana that the search gave one, in the order of `p.numbers`.
std::vector<std::pair<int, Kana>> foundBeyondGiven(const Problem& p, const SolveResult& r);

}  // namespace vekkura::solver
