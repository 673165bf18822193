/*
 * Checks StoredGrid as a sparse store of cell texts, kept in tiles that appear when something is
 * written and are freed when clearBlock empties them. The row and column counts bound the current
 * cell but not the texts, so cells outside them can be written and read. Single texts pass through
 * setCell and cell, while setRun and forEachRun work on stretches of slots in one column, 64 rows
 * to a tile.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/cp932.h"
#include "core/stored_grid.h"
#include "core/errors.h"

using namespace vekkura;

namespace {

TEST(CellStore, KeepsTextsOutsideTheCountsAndCutsAt255Bytes) {
    StoredGrid g(10, 10);
    g.setCell(9, 9, "42");
    g.setCell(3, 2, std::string(300, 'x'));
    // Column 9 now lies outside the count, yet its text must survive both the shrinking and the
    // growing back.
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
    // Growing does not move the current cell. Shrinking to 2 rows then pulls row 3 back to the
    // last one, 1.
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
    // The grid spans over a billion cells, but the two written corners need one tile each.
    EXPECT_EQ(g.store().tileCount(), 2u);
    EXPECT_EQ(g.cell(32766, 32766), "1");
}

TEST(CellStore, ClearBlockEmptiesOnlyTheBlockAndFreesEmptyTiles) {
    StoredGrid g(200, 200);
    for (int c = 0; c < 200; ++c)
        for (int r = 0; r < 200; ++r) g.setCell(c, r, "7");
    g.clearBlock(5, 10, 200, 200);
    // These two cells touch the block from the left and from above, so they would catch a start
    // that is off by one.
    EXPECT_EQ(g.cell(4, 150), "7");
    EXPECT_EQ(g.cell(5, 9), "7");
    EXPECT_EQ(g.cell(5, 10), "");
    EXPECT_EQ(g.cell(199, 199), "");
    g.clearBlock(0, 0, 200, 200);
    EXPECT_EQ(g.store().tileCount(), 0u);
}

TEST(CellStore, TextsOfEveryLengthReadBackWholeWhateverWasThereBefore) {
    // Up to 3 bytes a text lives in its slot, above that aside; each case overwrites the last.
    const std::vector<std::string> texts = {
        "7",   std::string(200, 'a'), "12", "", "1234", "\x83\x41", std::string(255, 'b'),
        "123", std::string(4, 'c'),   ""};
    StoredGrid g(3, 3);
    for (const std::string& t : texts) {
        SCOPED_TRACE(t.size());
        g.setCell(1, 70, t);
        // The neighbour shows that overwriting one slot leaves the next alone. For an empty t it
        // takes "x", so that the tile still holds a text when the runs are read.
        g.setCell(1, 71, t.empty() ? "x" : t);
        EXPECT_EQ(g.cell(1, 70), t);
        EXPECT_EQ(g.cell(1, 71), t.empty() ? "x" : t);
        bool seen = false;
        g.cells().forEachRun(2, 128, [&](int c, int row0, const CellSlot* run, int) {
            // The run starts at row 64, so row 70 is its slot 6. head() gives at most the first
            // three bytes: 200 times 'a' reads as "aaa".
            if (c == 1 && row0 == 64) {
                EXPECT_EQ(run[6].head(), t.substr(0, 3));
                seen = true;
            }
            return true;
        });
        EXPECT_TRUE(seen);
    }
}

TEST(CellStore, RunsGoColumnByColumnSplitAtTileEdgesAndMayLeaveAColumn) {
    StoredGrid g(1, 1);
    g.setCell(0, 100, "5");
    g.setCell(1, 3, "6");
    std::vector<std::tuple<int, int, int, bool>> runs;  // col, row0, n, stored
    g.cells().forEachRun(3, 130, [&](int c, int row0, const CellSlot* run, int n) {
        runs.emplace_back(c, row0, n, run != nullptr);
        if (run && c == 0 && row0 == 64) {
            EXPECT_EQ(run[36].head(), "5");
        }
        return c != 1;  // column 1 is left after its first run
    });
    // 130 rows split into 64, 64 and 2. Nothing was written to column 2, yet its first two runs
    // are stored, because it shares tiles with columns 0 and 1. Returning false for column 1 skips
    // the rest of that column, not the columns after it.
    const std::vector<std::tuple<int, int, int, bool>> expected = {
        {0, 0, 64, true}, {0, 64, 64, true}, {0, 128, 2, false}, {1, 0, 64, true},
        {2, 0, 64, true}, {2, 64, 64, true}, {2, 128, 2, false}};
    EXPECT_EQ(runs, expected);
}

TEST(CellStore, RunWritesReplaceLongTextsAndClearingFreesThem) {
    StoredGrid g(10, 100);
    g.setCell(2, 65, std::string(20, 'L'));
    g.setCell(2, 66, std::string(30, 'M'));
    const std::vector<CellSlot> run = {CellSlot::of("1"), CellSlot::of("\x81\xA1"),
                                       CellSlot::of("")};
    // Writes rows 64 to 66, replacing the long texts in 65 and 66 with a short one and an empty
    // one.
    g.setRun(2, 64, run.data(), 3);
    EXPECT_EQ(g.cell(2, 64), "1");
    EXPECT_EQ(g.cell(2, 65), "\x81\xA1");
    EXPECT_EQ(g.cell(2, 66), "");
    g.setCell(2, 65, std::string(25, 'P'));
    EXPECT_EQ(g.cell(2, 65), std::string(25, 'P'));
    g.setCell(3, 3, std::string(40, 'N'));
    g.clearBlock(3, 0, 4, 64);
    EXPECT_EQ(g.cell(3, 3), "");
    g.setCell(3, 3, "42");
    EXPECT_EQ(g.cell(3, 3), "42");
}

TEST(CellStore, CellsFarBeyondAnyCountAreKeptToo) {
    StoredGrid g;
    g.setCell(40000, 5, "1");
    g.setCell(5, 1 << 30, std::string(10, 'z'));
    EXPECT_EQ(g.cell(40000, 5), "1");
    EXPECT_EQ(g.cell(5, 1 << 30), std::string(10, 'z'));
    EXPECT_EQ(g.cell(40000, 6), "");
    // The block ends just before row 1 << 30, so the tile with the text in that row is the one
    // that remains.
    g.clearBlock(0, 0, 1 << 30, 1 << 30);
    EXPECT_EQ(g.cell(40000, 5), "");
    EXPECT_EQ(g.store().tileCount(), 1u);
}

}  // namespace
