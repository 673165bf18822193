// Grids and state for the rules' tests: a grid that records its writes, and a board built from
// a few lines of numbers.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "puzzle/board.h"
#include "core/cp932.h"
#include "core/stored_grid.h"

namespace vekkura::testing {

using Cell = std::pair<int, int>;  // (col, row)

// Records every cell a view would draw again, in order: each one written, and each one asked to be
// drawn again without a write.
class RecordingGrid : public StoredGrid {
public:
    using StoredGrid::StoredGrid;
    std::vector<Cell> writes;
    // What a view would show of it; unset, every cell.
    std::optional<CellBlock> shown;
    CellBlock shownCells() const override { return shown ? *shown : StoredGrid::shownCells(); }

protected:
    void cellWritten(int col, int row) override { writes.emplace_back(col, row); }
    void runWritten(int col, int row0, int row1) override {
        for (int r = row0; r < row1; ++r) writes.emplace_back(col, r);
    }
    void cellsRedrawn(int col, int row0, std::span<const std::uint64_t> rows) override {
        for (std::size_t k = 0; k < rows.size(); ++k)
            for (int i = 0; i < 64; ++i)
                if (rows[k] >> i & 1) writes.emplace_back(col, row0 + 64 * static_cast<int>(k) + i);
    }
    void blockRedrawn(int col0, int row0, int col1, int row1) override {
        for (int c = col0; c < col1; ++c) runWritten(c, row0, row1);
    }
};

// Every puzzle test works on the four grids of the window and one state.
struct PuzzleBoard {
    RecordingGrid GrdNum{10, 10};
    RecordingGrid GrdDsp{10, 10};
    RecordingGrid GrdTbl{5, 20};
    RecordingGrid GrdUsr{5, 5};
    PuzzleState state;
    Board board{GrdNum, GrdDsp, GrdTbl, GrdUsr, state};

    // One line per row, cells separated by blanks, "." for a black square; sets the counts of
    // both the number and the display grid, as loading does.
    void numbers(std::initializer_list<const char*> rows) {
        int r = 0, cols = 1;
        for (const char* line : rows) {
            std::istringstream in(line);
            std::string token;
            int c = 0;
            for (; in >> token; ++c) GrdNum.setCell(c, r, token == "." ? "" : token);
            cols = std::max(cols, c);
            ++r;
        }
        for (RecordingGrid* g : {&GrdNum, &GrdDsp}) {
            g->setColCount(cols);
            g->setRowCount(r);
        }
        forget();
    }

    // A grid of many tiles, every cell a number 1 to 99 by its place; counts as numbers() sets them.
    void manyNumbers(int cols, int rows) {
        for (int c = 0; c < cols; ++c)
            for (int r = 0; r < rows; ++r) GrdNum.setCell(c, r, std::to_string(numberAt(c, r)));
        for (RecordingGrid* g : {&GrdNum, &GrdDsp}) {
            g->setColCount(cols);
            g->setRowCount(rows);
        }
        forget();
    }
    static int numberAt(int col, int row) { return (col * 7 + row * 13) % 99 + 1; }

    void pickDisplay(int col, int row) {
        GrdDsp.setCol(col);
        GrdDsp.setRow(row);
    }
    void pickTable(int col, int row) {
        GrdTbl.setCol(col);
        GrdTbl.setRow(row);
    }
    // Starts the write records afresh.
    void forget() {
        for (RecordingGrid* g : {&GrdNum, &GrdDsp, &GrdTbl, &GrdUsr}) g->writes.clear();
    }
};

inline Text lit(const char* utf8) { return cp932::lit(utf8); }

}  // namespace vekkura::testing
