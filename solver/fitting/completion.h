// Whether a puzzle is finished: every number has its character and every run spells a word of
// the list; and which runs, filled in, spell no word.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "puzzle/puzzle_state.h"
#include "solver/fitting/fit.h"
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

// A thin frame round each run that spells no word: for every cell of those runs, the sides of it
// that lie on a run's outline (a cell of two such runs gets both runs' sides).
enum FrameSide : std::uint8_t { kTopSide = 1, kBottomSide = 2, kLeftSide = 4, kRightSide = 8 };
class RunFrames {
public:
    RunFrames() = default;
    RunFrames(const Problem& p, const std::vector<int>& runs);
    // The sides to draw in cell (col, row); 0 for a cell of no such run.
    std::uint8_t sides(int col, int row) const;
    bool empty() const { return sides_.empty(); }

private:
    std::unordered_map<std::uint64_t, std::uint8_t> sides_;
};

// The problem's real kana with the pencil letters of the numbers that have none: what the
// display shows.
NumberKana kanaWithPencils(const Problem& p, const NumberTable& pencil);

}  // namespace vekkura::solver
