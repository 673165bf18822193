// Grids and state for the rules' tests: a grid that records its writes, and a board built from
// a few lines of numbers.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "puzzle/board.h"
#include "core/cp932.h"
#include "core/stored_grid.h"

namespace vekkura::testing {

using Cell = std::pair<int, int>;  // (col, row)

class RecordingGrid : public StoredGrid {
public:
    using StoredGrid::StoredGrid;
    std::vector<Cell> writes;

protected:
    void cellWritten(int col, int row) override { writes.emplace_back(col, row); }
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
