// The four grids and the unit-level values, as the puzzle rules and the file commands see them.
#pragma once

#include "puzzle/puzzle_state.h"
#include "core/text_grid.h"

namespace vekkura {

struct Board {
    TextGrid& GrdNum;  // the numbers as typed
    TextGrid& GrdDsp;  // what the answer view shows for each number
    TextGrid& GrdTbl;  // the character table, 5 x 20
    TextGrid& GrdUsr;  // the user's own characters, 5 x 5
    PuzzleState& state;
};

}  // namespace vekkura
