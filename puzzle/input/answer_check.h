// The check of the typed numbers that 解答 runs before answer mode.
#pragma once

#include <functional>

#include "core/text_grid.h"

namespace vekkura {

// Scans GrdNum column by column (rows within a column). A non-empty cell is good only when its
// checked text (3 bytes) is a number 1 to 99 in plain digits without a leading zero; any other
// integer is bad: 0, 100, 010, and also 01, " 1", +1 and $1, which read as 1 where a number is
// converted but are not the text 1 that selection compares. Per column only the topmost bad
// cell counts: warn() is called, then the cell becomes "＊", and the scan moves on to the next
// column. Returns true when no cell was bad.
// Throws ConvertError when a checked text is no integer (a "＊" left from an earlier run); the
// cells before it have been handled, the ones after it are not looked at.
bool checkNumbers(TextGrid& GrdNum, const std::function<void()>& warn);

}  // namespace vekkura
