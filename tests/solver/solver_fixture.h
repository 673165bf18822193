// Small puzzles and word lists for the solver's tests: the puzzle tests' board with the character
// table filled, and a dictionary from a few words.
#pragma once

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "core/cp932.h"
#include "puzzle/char_table.h"
#include "solver/words/dictionary.h"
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

// A file's bytes (the built list, for the tests that need it); the solver itself reads no files.
inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The board as the window has it: the fixed rows of the table filled.
struct SolverBoard : vekkura::testing::PuzzleBoard {
    SolverBoard() { fillCharTable(GrdTbl); }
    void give(int n, const char* utf8) { state.NumTbl.set(n, cp932::lit(utf8)); }
    Problem problem() const { return makeProblem(board); }
};

// サ カ ナ
// ク ■ ミ
// ラ ク ダ
struct Square : SolverBoard {
    Square() {
        // clang-format off
        numbers({"1 2 3",
                 "4 . 5",
                 "6 4 7"});
        // clang-format on
        give(1, "サ");
    }
};
// Runs: 0 = across 1 2 3, 1 = across 6 4 7, 2 = down 1 4 6, 3 = down 3 5 7.
inline const char* const kSquareWords[] = {"サカナ", "サクラ", "ナミダ",
                                           "ラクダ", "イルカ", "ネコ"};

inline Dictionary squareWords(const char* leaveOut = "") {
    Dictionary d;
    for (const char* w : kSquareWords)
        if (std::string(w) != leaveOut) d.add(kana(w));
    return d;
}

}  // namespace vekkura::solver::testing
