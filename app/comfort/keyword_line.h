// The keyword's line the 候補 window shows: each letter with the kana found for its cell.
#pragma once

#include <QString>

#include "puzzle/board.h"

namespace vekkura {

// "答え: A ス　B ？" for the letters that mark a cell, in order; empty while none does.
QString keywordLine(const Board& b);

}  // namespace vekkura
