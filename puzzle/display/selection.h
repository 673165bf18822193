// Selecting a number on the display grid and assigning it a character from the table.
#pragma once

#include "puzzle/board.h"
#include "core/text_grid.h"

namespace vekkura {

// Rewrites every display cell (columns outer, rows inner, over GrdDsp's counts) with DspText of
// the number text below it, so that each is drawn again; when neither grid changed since the last
// refresh ended, the cells hold those texts already and are only drawn again. Throws ConvertError
// at the first number text that is no integer; the cells before it have been written.
void refreshDisplay(Board& b);
// Throws the ConvertError that refreshDisplay would throw over the number cells [0, cols) x
// [0, rows), writing nothing: a load checks the file's numbers before it changes anything.
void checkDisplayable(const CellStore& numbers, int cols, int rows);

// The click on a display cell: Saved := false, SelNum := the number text at GrdDsp's current cell,
// then only the display cells of the old and the new SelNum are drawn again: written with their
// DspText where they do not hold it already. Throws as refreshDisplay at such a cell.
void selectNumber(Board& b);

// The click on a table cell: the first 2 bytes of GrdTbl's current cell are taken from every
// number that holds them and given to the number at GrdDsp's current cell (none for a black
// square); then SelNum, the display and the table are refreshed.
// Throws ConvertError / RangeError when that number text is no integer or not in 1 to 100; by then
// Saved is false and the character has been taken from every number, nothing else is done.
void assignCharacter(Board& b);

// Has every cell of the 5 x 20 table drawn again, as writing its own text would, with all its marks.
void redrawTable(TextGrid& GrdTbl);

}  // namespace vekkura
