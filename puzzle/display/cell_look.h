// What the owner drawing puts over a display or table cell, decided from the state alone.
#pragma once

#include "puzzle/puzzle_state.h"
#include "core/text_grid.h"

namespace vekkura {

// Grid: leave the grid's own drawing. The others: fill the tile with that colour and draw `text`.
// Pencil (a number's pencil letter, on white) and Pencilled (a table character pencilled in for a
// number, a pale fuchsia) come only from the looks with pencil letters below.
enum class CellPaint { Grid, Lime, Aqua, Fuchsia, Pencil, Pencilled };

struct CellLook {
    CellPaint paint = CellPaint::Grid;
    Text text;            // what goes on the tile; empty for Grid
    bool pencil = false;  // `text` is a pencil letter: drawn apart, in grey
};

// Display cell (col, row), from GrdNum's number text there. The selected number (same bytes as a
// non-empty SelNum) is Lime with its character, or with its DspText while it has none; another
// number with a character is Aqua. A number text that is not an integer 1 to 100 has no
// character. Never throws, whatever the cells hold.
CellLook displayCellLook(const TextGrid& GrdNum, const PuzzleState& s, int col, int row);

// Table cell (col, row): Fuchsia with its first 2 bytes when some entry of NumTbl holds them;
// an empty cell never. Never throws.
CellLook tableCellLook(const TextGrid& GrdTbl, const NumberTable& t, int col, int row);

// The same with the pencil letters: a number without a character but with a pencil letter shows
// that letter, in grey, on white (Pencil), or on Lime while selected. Never throws.
CellLook displayCellLookWithPencil(const TextGrid& GrdNum, const PuzzleState& s, int col, int row);

// The same with the pencil letters: a character that no number holds for real but one has
// pencilled in is Pencilled. Never throws.
CellLook tableCellLookWithPencil(const TextGrid& GrdTbl, const PuzzleState& s, int col, int row);

}  // namespace vekkura
