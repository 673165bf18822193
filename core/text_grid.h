// The grid-of-texts interface: all the puzzle rules and the file format see of a grid.
#pragma once

#include <string_view>

#include "core/cell_store.h"
#include "core/text.h"

namespace vekkura {

// Cells are addressed (column, row) from 0. Texts are independent of the counts: a cell outside
// the counts keeps its text. Every write, even of the same text, asks the view to redraw that cell.
class TextGrid {
public:
    virtual ~TextGrid() = default;

    // Any col, row >= 0; a cell never written is empty. The view is valid until that cell is
    // written or cleared.
    virtual std::string_view cell(int col, int row) const = 0;
    // Stores at most 255 bytes of `text`.
    virtual void setCell(int col, int row, Text text) = 0;
    // Empties every cell with col0 <= col < col1 and row0 <= row < row1; the same as writing "" to
    // each, but costs only what the block holds (a file may ask for a billion empty cells).
    virtual void clearBlock(int col0, int row0, int col1, int row1);

    // The stored cells, for rules that pass over a whole grid tile by tile (CellStore::forEachRun)
    // rather than through one call per cell.
    virtual const CellStore& cells() const = 0;
    // The same as setCell of each slot's text on (col, row0 + i), in row order, for a run inside
    // one tile (see CellStore::setRun).
    virtual void setRun(int col, int row0, const CellSlot* run, int n) = 0;

    virtual int colCount() const = 0;
    virtual int rowCount() const = 0;
    // A count below 1 becomes 1; the current cell is pulled inside the new counts.
    virtual void setColCount(int n) = 0;
    virtual void setRowCount(int n) = 0;

    virtual int col() const = 0;
    virtual int row() const = 0;
    virtual void setCol(int col) = 0;
    virtual void setRow(int row) = 0;
};

}  // namespace vekkura
