/*
 * Keeps a grid's texts in a CellStore, together with its counts and current cell, and tells a view
 * of changes through hooks. A write or clear goes to the store first, then raises changes_, then
 * calls its hook, so a hook sees the new contents. Redraw requests touch neither the store nor
 * changes_.
 */
#include "core/stored_grid.h"

#include <algorithm>

namespace vekkura {

void TextGrid::clearBlock(int col0, int row0, int col1, int row1) {
    for (int c = col0; c < col1; ++c)
        for (int r = row0; r < row1; ++r) setCell(c, r, Text());
}

StoredGrid::StoredGrid(int cols, int rows) : cols_(std::max(cols, 1)), rows_(std::max(rows, 1)) {}

void StoredGrid::setCell(int col, int row, Text text) {
    store_.set(col, row, text);
    ++changes_;
    cellWritten(col, row);
}

void StoredGrid::setRun(int col, int row0, const CellSlot* run, int n) {
    store_.setRun(col, row0, run, n);
    ++changes_;
    if (n > 0) runWritten(col, row0, row0 + n);
}

void StoredGrid::fillBand(int col0, int col1, int rows, const CellStore::RunFill& fill) {
    store_.fillBand(col0, col1, rows, fill);
    ++changes_;
    if (rows > 0)
        for (int c = std::max(col0, 0); c < col1; ++c) runWritten(c, 0, rows);
}

// Trims zero words at both ends, moving row0 by 64 for each one dropped in front: {0, 0, 5} from
// row 10 becomes {5} from row 138, meaning rows 138 and 140. Zero words in the middle stay.
void StoredGrid::redrawCells(int col, int row0, std::span<const std::uint64_t> rows) {
    while (!rows.empty() && !rows.front()) {
        rows = rows.subspan(1);
        row0 += CellStore::kSide;
    }
    while (!rows.empty() && !rows.back()) rows = rows.first(rows.size() - 1);
    if (!rows.empty()) cellsRedrawn(col, row0, rows);
}

void StoredGrid::clearBlock(int col0, int row0, int col1, int row1) {
    store_.clearBlock(col0, row0, col1, row1);
    ++changes_;
    blockCleared(col0, row0, col1, row1);
}

void StoredGrid::setColCount(int n) {
    n = std::max(n, 1);
    if (n == cols_) return;
    cols_ = n;
    ++changes_;
    // The current column is pulled in before either hook runs, so none sees it outside the counts.
    // With column 8 current, going from 10 columns to 5 makes it 4.
    const bool moved = col_ >= cols_;
    if (moved) col_ = cols_ - 1;
    countsChanged();
    if (moved) currentChanged();
}

void StoredGrid::setRowCount(int n) {
    n = std::max(n, 1);
    if (n == rows_) return;
    rows_ = n;
    ++changes_;
    const bool moved = row_ >= rows_;
    if (moved) row_ = rows_ - 1;
    countsChanged();
    if (moved) currentChanged();
}

void StoredGrid::setCol(int col) {
    col = std::clamp(col, 0, cols_ - 1);
    if (col == col_) return;
    col_ = col;
    currentChanged();
}

void StoredGrid::setRow(int row) {
    row = std::clamp(row, 0, rows_ - 1);
    if (row == row_) return;
    row_ = row;
    currentChanged();
}

}  // namespace vekkura
