// The user's own characters, rows 15 to 19 of the character table.
#pragma once

#include "puzzle/board.h"

namespace vekkura {

// Table cell (c, r + 15) := the whole text of user cell (c, r), for all 25 cells, changed or not;
// an empty user cell empties its table cell. NumTbl is not touched.
void copyUserRows(const TextGrid& GrdUsr, TextGrid& GrdTbl);

}  // namespace vekkura
