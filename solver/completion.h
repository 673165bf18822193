// Whether a puzzle is finished: every number has its character and every run spells a word of
// the list; and which runs, filled in, spell no word.
#pragma once

#include <array>
#include <vector>

#include "puzzle/puzzle_state.h"
#include "solver/fit.h"
#include "solver/problem.h"

namespace vekkura::solver {

// Folded kana per number (0 to 99): kNoKana where the number has none.
using NumberKana = std::array<Kana, kMaxNumber + 1>;

struct Completion {
    int numbers = 0;      // distinct numbers in the grid
    int withoutKana = 0;  // of them, those without a real character
    int unreadable = 0;   // white cells whose text is no number from 1 to 99
    // Runs (indices into Problem::runs) whose every number has a character and that spell no
    // word of the list.
    std::vector<int> offWordRuns;

    bool complete() const {
        return numbers > 0 && withoutKana == 0 && unreadable == 0 && offWordRuns.empty();
    }
};

// Over the real characters alone (NumTbl, as the problem holds them).
Completion checkCompletion(const Problem& p, const WordIndex& words);

// The runs whose every number has a kana in `kana` and that spell no word.
std::vector<int> runsSpellingNoWord(const Problem& p, const WordIndex& words,
                                    const NumberKana& kana);

// The problem's real kana with the pencil letters of the numbers that have none: what the
// display shows.
NumberKana kanaWithPencils(const Problem& p, const NumberTable& pencil);

}  // namespace vekkura::solver
