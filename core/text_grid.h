// The grid-of-texts interface: all the puzzle rules and the file format see of a grid.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/cell_store.h"
#include "core/text.h"

namespace vekkura {

// A block of cells: col0 <= col < col1 and row0 <= row < row1.
struct CellBlock {
    int col0 = 0, row0 = 0, col1 = 0, row1 = 0;
    bool holds(int col, int row) const {
        return col >= col0 && col < col1 && row >= row0 && row < row1;
    }
};

// Cells are addressed (column, row) from 0. Texts are independent of the counts: a cell outside
// the counts keeps its text. Every write, even of the same text, asks the view to redraw that cell;
// redrawCells asks for that alone.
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
    // Writes every cell of the columns [col0, col1), all in one band of 64 (col0 / 64 ==
    // (col1 - 1) / 64), and the rows [0, rows) at once: fill(col, row0, n, slots) puts the texts
    // of a run (slots[i] is cell (col, row0 + i), each text at most 3 bytes) in place, a tile at
    // a time in the order of memory (see CellStore::fillBand). The same as setRun of each run;
    // the view hears of it as each column written, in column order.
    virtual void fillBand(int col0, int col1, int rows, const CellStore::RunFill& fill) = 0;
    // Asks the view to draw cell (col, row0 + 64 k + i) again for each bit i of rows[k], as
    // writing its own text into it would, without a write: one call for cells anywhere down a
    // column.
    virtual void redrawCells(int col, int row0, std::span<const std::uint64_t> rows) = 0;
    void redrawCells(int col, int row0, std::uint64_t rows) { redrawCells(col, row0, {&rows, 1}); }
    // The same for every cell with col0 <= col < col1 and row0 <= row < row1.
    virtual void redrawBlock(int col0, int row0, int col1, int row1) = 0;
    // The cells a view of the grid shows now. A cell outside them is drawn when it comes into
    // view, from what holds then, so asking to have it drawn again changes nothing that can be
    // seen. A grid without a view has every cell shown.
    virtual CellBlock shownCells() const = 0;

    // Grows with every write or clear of a cell and every change of a count (not with a redraw
    // or a move of the current cell): a rule can tell from it that nothing changed since it looked.
    virtual std::uint64_t changeCount() const = 0;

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
