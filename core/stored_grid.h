// A complete grid of texts in memory: cells, counts and current cell. The window's grids are
// built on it; tests and benchmarks use it as it is.
#pragma once

#include <limits>

#include "core/cell_store.h"
#include "core/text_grid.h"

namespace vekkura {

class StoredGrid : public TextGrid {
public:
    StoredGrid(int cols = 1, int rows = 1);

    std::string_view cell(int col, int row) const override { return store_.get(col, row); }
    void setCell(int col, int row, Text text) override;
    void clearBlock(int col0, int row0, int col1, int row1) override;
    const CellStore& cells() const override { return store_; }
    void setRun(int col, int row0, const CellSlot* run, int n) override;
    void fillBand(int col0, int col1, int rows, const CellStore::RunFill& fill) override;
    using TextGrid::redrawCells;
    void redrawCells(int col, int row0, std::span<const std::uint64_t> rows) override;
    void redrawBlock(int col0, int row0, int col1, int row1) override {
        if (col0 < col1 && row0 < row1) blockRedrawn(col0, row0, col1, row1);
    }
    // Every cell, unless a view says otherwise.
    CellBlock shownCells() const override {
        constexpr int kAll = std::numeric_limits<int>::max();
        return {0, 0, kAll, kAll};
    }

    std::uint64_t changeCount() const override { return changes_; }

    int colCount() const override { return cols_; }
    int rowCount() const override { return rows_; }
    void setColCount(int n) override;
    void setRowCount(int n) override;

    int col() const override { return col_; }
    int row() const override { return row_; }
    void setCol(int col) override;
    void setRow(int row) override;

    const CellStore& store() const { return store_; }

protected:
    // Hooks for a view, none of which a grid without one needs: a cell was written; cells
    // (col, row0) to (col, row1 - 1) were written; cells were asked to be drawn again (as in
    // redrawCells, rows[0] and the last of `rows` never 0, and redrawBlock, never empty); counts
    // or the current cell changed.
    virtual void cellWritten(int, int) {}
    virtual void runWritten(int, int, int) {}
    virtual void cellsRedrawn(int, int, std::span<const std::uint64_t>) {}
    virtual void blockRedrawn(int, int, int, int) {}
    virtual void blockCleared(int, int, int, int) {}
    virtual void countsChanged() {}
    virtual void currentChanged() {}

private:
    CellStore store_;
    int cols_, rows_;
    int col_ = 0, row_ = 0;
    std::uint64_t changes_ = 0;
};

}  // namespace vekkura
