// Small puzzles and word lists for the solver's tests: the puzzle tests' board with the character
// table filled, and a dictionary from a few words.
#pragma once

#include <initializer_list>
#include <vector>

#include "core/cp932.h"
#include "puzzle/char_table.h"
#include "solver/dictionary.h"
#include "solver/problem.h"
#include "tests/puzzle/board_fixture.h"

namespace vekkura::solver::testing {

// Words most common first, in katakana or hiragana.
inline Dictionary words(std::initializer_list<const char*> list) {
    Dictionary d;
    for (const char* w : list) d.add(*wordFromUtf8(w));
    return d;
}

inline std::vector<Kana> kana(const char* utf8) { return *wordFromUtf8(utf8); }

// The board as the window has it: the fixed rows of the table filled.
struct SolverBoard : vekkura::testing::PuzzleBoard {
    SolverBoard() { fillCharTable(GrdTbl); }
    void give(int n, const char* utf8) { state.NumTbl.set(n, cp932::lit(utf8)); }
    Problem problem() const { return makeProblem(board); }
};

}  // namespace vekkura::solver::testing
