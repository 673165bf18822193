// The check of the typed numbers that 解答 runs before answer mode.
#pragma once

#include <functional>

#include "core/text_grid.h"

namespace vekkura {

// Scans GrdNum column by column (rows within a column). A non-empty cell is bad when its number
// text (2 bytes) does not read as 1 to 99 (001, -5, "  5"), or when its checked text (3 bytes)
// reads as another number (100, 010, +10): the rest of the program reads a number from those 2
// bytes, so a cell that checks as 10 but is used as 1 is refused. Per column only the
// topmost bad cell counts: warn() is called, then the cell becomes "＊", and the scan moves on to
// the next column. Returns true when no cell was bad.
// Throws ConvertError when a checked text is no integer (a "＊" left from an earlier run); the
// cells before it have been handled, the ones after it are not looked at.
bool checkNumbers(TextGrid& GrdNum, const std::function<void()>& warn);

}  // namespace vekkura
