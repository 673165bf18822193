// ヒント: the numbers whose kana the runs force.
#pragma once

#include <stop_token>
#include <vector>

#include "solver/words/dictionary.h"
#include "solver/problem.h"

namespace vekkura::solver {

// A number left with one possible kana, and the runs that narrowed it down to that kana.
struct Hint {
    int number = 0;
    Kana kana = kNoKana;
    std::vector<int> runs;  // indices into Problem::runs
    double belief = 0;      // how sure the beliefs are of it, 0.999 or more
};

struct HintResult {
    std::vector<Hint> forced;      // numbers without a character in NumTbl only, ascending
    std::vector<int> unknownRuns;  // runs that constrain nothing: no word fits them
    // The time ran out (or a stop was asked for) first: `forced` holds only hints made sure
    // before that, maybe none.
    bool timedOut = false;
};

struct HintOptions {
    double seconds = 5.0;    // wall-time limit
    std::stop_token stop{};  // ends the work as the limit does
};

// Propagates every run's fitting words over the crossing runs until nothing changes; a run that
// no word fits, or that the others leave without a word, is unknown and constrains nothing. A
// run whose real word is missing from the list can still narrow a number wrongly before it runs
// out of words, so a forced kana is given only when the beliefs (which allow for missing words)
// agree that it is all but certain.
HintResult findHints(const Problem& p, const Dictionary& dict, const HintOptions& options = {});

}  // namespace vekkura::solver
