// The prize keyword: display cells lettered A, B, C…, and the kana found for them so far.
#pragma once

#include <vector>

#include "puzzle/board.h"

namespace vekkura {

// Letters `letter` on the display cell: Saved := false, the letter leaves its earlier cell and the
// cell its earlier letter, and the display cells concerned are drawn again. A cell without a
// number (a black square) takes no letter: false, nothing changed.
bool markKeyword(Board& b, int letter, CellRef cell);
// The cell carries no letter any more; false (nothing changed) when it carried none.
bool unmarkKeyword(Board& b, CellRef cell);

struct KeywordLetter {
    int letter = 0;       // 0 for A
    bool marked = false;  // some cell carries it
    Text kana;            // the real character of that cell's number; empty while not found
};

// Letters A up to the last one in use, in order, each with the character found for it. Never
// throws, whatever the cells hold.
std::vector<KeywordLetter> keywordLetters(const Board& b);

}  // namespace vekkura
