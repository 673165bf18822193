// Typing a puzzle in: the number grid's key filter and Enter walk, the count fields' rule, and
// the cell size of the grids; for the window and the in-memory document alike.
#pragma once

#include <functional>

#include "core/text.h"
#include "core/text_grid.h"
#include "puzzle/board.h"

namespace vekkura {

// The number grid's key filter: false for the codes 32 to 47 and 58 to 255, which it drops
// without a sound. Control codes (Backspace, Enter, the clipboard keys) and the digits pass.
// Both codes of a double-byte character are 64 or more, so it never passes.
bool numberKeyPasses(unsigned char ch);

// Enter in the number grid: the current cell one row down, from the last row to the top of the next
// column, from the grid's last cell back to (0, 0).
void enterWalk(TextGrid& GrdNum);

enum class CountAxis { Rows, Cols };

// The guarded steps of a count field's change and exit handlers: the field's text read as a
// 16-bit integer goes back into the field in plain decimal through `setField` (a field changes
// its text only when it differs, and then runs its change handler before this goes on), then
// becomes that count of GrdNum and then of GrdDsp. False when the text is no integer or does not
// fit 16 bits: the error is dropped without a report and the counts stay.
bool applyCount(Board& b, CountAxis axis, const Text& fieldText,
                const std::function<void(const Text&)>& setField);

// The width and height of every grid's cells, from the character table's width: the table's
// width shared by its columns as a real division, cut toward zero, less one pixel of grid line.
int cellSize(int tableWidth);

}  // namespace vekkura
