// A puzzle as the solver sees it: the runs of the number grid, the characters given in NumTbl
// and the kana the table offers.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "puzzle/board.h"
#include "solver/words/kana.h"

namespace vekkura::solver {

inline constexpr int kMaxNumber = 99;

// A maximal horizontal or vertical sequence of two or more white cells (cells with a number text).
struct Run {
    bool across = true;
    int col = 0, row = 0;  // its first cell
    std::vector<int>
        numbers;  // the number of each cell, 1 to 99; 0 where the text is no such number
};

// Runs of GrdNum over its counts: across runs row by row, then down runs column by column.
std::vector<Run> findRuns(const TextGrid& GrdNum);

struct Problem {
    std::vector<Run> runs;
    // given[n]: the folded character NumTbl holds for number n (kNoKana when none).
    std::array<Kana, kMaxNumber + 1> given{};
    std::array<Text, kMaxNumber + 1> givenText;  // the characters themselves, CP932
    // The numbers that some white cell holds, ascending.
    std::vector<int> numbers;
    // How many cells hold each number.
    std::array<int, kMaxNumber + 1> cellCount{};
    // Folded kana of every table cell (rows 0 to 19), and for each the first table character
    // that stands for it: what an assignment writes into NumTbl.
    KanaSet offered;
    std::array<Text, kKanaCodes> tableChar;
};

Problem makeProblem(const Board& b);

// The parts of makeProblem, for what needs a problem without all its runs (the runs through one
// cell, or the runs worked out elsewhere):
// p.cellCount and p.numbers over GrdNum's counts, in one pass over its stored cells;
void countNumbers(Problem& p, const TextGrid& GrdNum);
// p.given and p.givenText from NumTbl, p.offered and p.tableChar from the table.
void readGivens(Problem& p, const NumberTable& NumTbl, const TextGrid& GrdTbl);

// The run of that direction through cell (col, row) of GrdNum, as findRuns gives it; nullopt for
// a black cell, a cell outside the counts, or a single white cell. Reads only the cells of its line
// up to the nearest black cells on either side.
std::optional<Run> runAt(const TextGrid& GrdNum, bool across, int col, int row);

// The pattern of a run as the window shows it: each number, or its character when it has one.
std::string runPatternUtf8(const Problem& p, const Run& run);

}  // namespace vekkura::solver

namespace vekkura::solver {

// Gives each number its kana as table clicks would: the table character for the kana is taken
// from any number that held it, and the number gets it. Kana the table does not offer are skipped.
void assignKana(NumberTable& NumTbl, const Problem& p,
                const std::vector<std::pair<int, Kana>>& assignments);

}  // namespace vekkura::solver

namespace vekkura::solver {

// The run of that direction through cell (col, row); -1 when the cell is in none.
int runThrough(const std::vector<Run>& runs, bool across, int col, int row);

}  // namespace vekkura::solver
