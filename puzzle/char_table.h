// The fixed katakana rows of the character table.
#pragma once

#include "core/text_grid.h"

namespace vekkura {

// Writes rows 0 to 14 of GrdTbl (5 columns); the gaps of the ヤ and ワ rows become empty cells.
// Rows 15 to 19, the user's, are not touched.
void fillCharTable(TextGrid& GrdTbl);

}  // namespace vekkura
