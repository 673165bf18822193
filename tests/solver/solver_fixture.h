// Small puzzles and word lists for the solver's tests: a board from lines of numbers, and a
// dictionary from a few words.
#pragma once

#include <initializer_list>
#include <sstream>
#include <string>

#include "core/cp932.h"
#include "core/stored_grid.h"
#include "puzzle/board.h"
#include "puzzle/char_table.h"
#include "solver/dictionary.h"
#include "solver/problem.h"

namespace vekkura::solver::testing {

// Words most common first, in katakana or hiragana.
inline Dictionary words(std::initializer_list<const char*> list) {
    Dictionary d;
    for (const char* w : list) d.add(*wordFromUtf8(w));
    return d;
}

inline std::vector<Kana> kana(const char* utf8) { return *wordFromUtf8(utf8); }

struct SolverBoard {
    StoredGrid GrdNum{10, 10}, GrdDsp{10, 10}, GrdTbl{5, 20}, GrdUsr{5, 5};
    PuzzleState state;
    Board board{GrdNum, GrdDsp, GrdTbl, GrdUsr, state};

    SolverBoard() { fillCharTable(GrdTbl); }

    // One line per row, cells separated by blanks, "." for a black square.
    void numbers(std::initializer_list<const char*> rows) {
        int r = 0, cols = 1;
        for (const char* line : rows) {
            std::istringstream in(line);
            std::string token;
            int c = 0;
            for (; in >> token; ++c) GrdNum.setCell(c, r, token == "." ? "" : token);
            cols = std::max(cols, c);
            ++r;
        }
        GrdNum.setColCount(cols);
        GrdNum.setRowCount(r);
    }
    void give(int n, const char* utf8) { state.NumTbl.set(n, cp932::lit(utf8)); }
    Problem problem() const { return makeProblem(board); }
};

}  // namespace vekkura::solver::testing
