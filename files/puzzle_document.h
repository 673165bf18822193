// What a puzzle file is read from and written into: the two count fields and the board.
#pragma once

#include "puzzle/board.h"
#include "core/text.h"

namespace vekkura {

class PuzzleDocument {
public:
    virtual ~PuzzleDocument() = default;
    // What the 縦 (rows) and 横 (columns) fields show, CP932.
    virtual Text rowCntText() const = 0;
    virtual Text colCntText() const = 0;
    // Sets a field's text with the effects of typing it (Saved := false, and the count applied
    // to GrdNum and GrdDsp), and nothing at all when the field already shows that text.
    virtual void setRowCntText(const Text& t) = 0;
    virtual void setColCntText(const Text& t) = 0;
    virtual Board& board() = 0;
    virtual const Board& board() const = 0;
};

}  // namespace vekkura
