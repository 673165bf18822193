// Bringing the display grid and the character table in line with a state just read from a file.
#pragma once

#include "puzzle/board.h"

namespace vekkura {

// refreshDisplay, copyUserRows, redrawTable, in this order. A number text that is no integer
// stops it inside refreshDisplay with ConvertError; the table is then left as it was.
void refreshAfterLoad(Board& b);

}  // namespace vekkura
