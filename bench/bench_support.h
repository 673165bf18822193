// Shared set-up for the benchmarks: a full-size puzzle in memory.
#pragma once

#include <string>

#include "puzzle/board.h"
#include "puzzle/char_table.h"
#include "core/stored_grid.h"

namespace vekkura::bench {

// A 999 x 999 puzzle with every cell a number 1 to 99, in the four grids a window has.
struct FullPuzzle {
    static constexpr int kSide = 999;
    StoredGrid num{kSide, kSide}, dsp{kSide, kSide}, tbl{5, 20}, usr{5, 5};
    PuzzleState state;
    Board board{num, dsp, tbl, usr, state};

    FullPuzzle() {
        for (int c = 0; c < kSide; ++c)
            for (int r = 0; r < kSide; ++r)
                num.setCell(c, r, std::to_string((c * 7 + r * 13) % 99 + 1));
        fillCharTable(tbl);
    }
};

}  // namespace vekkura::bench
