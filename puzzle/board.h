// The four grids and the unit-level values, as the puzzle rules and the file commands see them.
#pragma once

#include <cstdint>

#include "puzzle/puzzle_state.h"
#include "core/text_grid.h"

namespace vekkura {

// The character table: rows 0 to kUserRowBase - 1 hold the fixed katakana, the rest the user's own.
inline constexpr int kTblCols = 5;
inline constexpr int kTblRows = 20;
inline constexpr int kUserRowBase = 15;
// The user grid, copied into the table's user rows.
inline constexpr int kUsrCols = kTblCols;
inline constexpr int kUsrRows = kTblRows - kUserRowBase;
// The 縦 and 横 fields' range; a puzzle file holds no count above it either.
inline constexpr int kMinCount = 1;
inline constexpr int kMaxCount = 999;

struct Board {
    TextGrid& GrdNum;  // the numbers as typed
    TextGrid& GrdDsp;  // what the answer view shows for each number
    TextGrid& GrdTbl;  // the character table, kTblCols x kTblRows
    TextGrid& GrdUsr;  // the user's own characters, kUsrCols x kUsrRows
    PuzzleState& state;

    // The change counts of GrdNum and GrdDsp right after the last refreshDisplay that ended:
    // while both still hold, every display cell shows DspText of its number, and a selection
    // need not read the display to know that.
    struct ChangeCounts {
        std::uint64_t num = ~std::uint64_t{0}, dsp = ~std::uint64_t{0};
    };
    ChangeCounts displayBuiltAt{};
};

}  // namespace vekkura
