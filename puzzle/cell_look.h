// What the owner drawing puts over a display or table cell, decided from the state alone.
#pragma once

#include "puzzle/puzzle_state.h"
#include "core/text_grid.h"

namespace vekkura {

// Grid: leave the grid's own drawing. The others: fill the tile with that colour and draw `text`.
enum class CellPaint { Grid, Lime, Aqua, Fuchsia };

struct CellLook {
    CellPaint paint = CellPaint::Grid;
    Text text;  // what goes on the tile; empty for Grid
};

// Display cell (col, row), from GrdNum's number text there. The selected number (same bytes as a
// non-empty SelNum) is Lime with its character, or with its DspText while it has none; another
// number with a character is Aqua. A number text that is not an integer 1 to 100 has no
// character. Never throws, whatever the cells hold.
CellLook displayCellLook(const TextGrid& GrdNum, const PuzzleState& s, int col, int row);

// Table cell (col, row): Fuchsia with its first 2 bytes when some entry of NumTbl holds them;
// an empty cell never. Never throws.
CellLook tableCellLook(const TextGrid& GrdTbl, const NumberTable& t, int col, int row);

}  // namespace vekkura
