#include <gtest/gtest.h>

#include "core/cp932.h"
#include "core/stored_grid.h"
#include "core/errors.h"

using namespace vekkura;

namespace {

TEST(CellStore, KeepsTextsOutsideTheCountsAndCutsAt255Bytes) {
    StoredGrid g(10, 10);
    g.setCell(9, 9, "42");
    g.setCell(3, 2, std::string(300, 'x'));
    g.setColCount(8);
    EXPECT_EQ(g.cell(9, 9), "42");
    g.setColCount(10);
    EXPECT_EQ(g.cell(9, 9), "42");
    EXPECT_EQ(g.cell(3, 2).size(), 255u);
    EXPECT_EQ(g.cell(500, 500), "");
}

TEST(CellStore, CountsBelowOneBecomeOneAndPullTheCurrentCellIn) {
    StoredGrid g(10, 10);
    g.setCol(9);
    g.setRow(7);
    g.setColCount(0);
    g.setRowCount(-5);
    EXPECT_EQ(g.colCount(), 1);
    EXPECT_EQ(g.rowCount(), 1);
    EXPECT_EQ(g.col(), 0);
    EXPECT_EQ(g.row(), 0);
    g.setRowCount(5);
    g.setRow(3);
    g.setRowCount(2);
    EXPECT_EQ(g.row(), 1);
}

TEST(CellStore, HugeCountsCostOnlyWhatIsWritten) {
    StoredGrid g;
    g.setColCount(32767);
    g.setRowCount(32767);
    g.setCell(32766, 32766, "1");
    g.setCell(0, 0, "2");
    EXPECT_EQ(g.store().tileCount(), 2u);
    EXPECT_EQ(g.cell(32766, 32766), "1");
}

TEST(CellStore, ClearBlockEmptiesOnlyTheBlockAndFreesEmptyTiles) {
    StoredGrid g(200, 200);
    for (int c = 0; c < 200; ++c)
        for (int r = 0; r < 200; ++r) g.setCell(c, r, "7");
    g.clearBlock(5, 10, 200, 200);
    EXPECT_EQ(g.cell(4, 150), "7");
    EXPECT_EQ(g.cell(5, 9), "7");
    EXPECT_EQ(g.cell(5, 10), "");
    EXPECT_EQ(g.cell(199, 199), "");
    g.clearBlock(0, 0, 200, 200);
    EXPECT_EQ(g.store().tileCount(), 0u);
}

}  // namespace
