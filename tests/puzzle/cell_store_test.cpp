/*
 * Exercises grid storage, the puzzle state's short text fields and the CP932 conversion. The grid
 * tests work through a StoredGrid, changing texts, counts or blocks, then read the result back
 * from the same grid or ask its store how many tiles remain. Limits are counted in bytes, so a cut
 * can split a two-byte character.
 */
#include <gtest/gtest.h>

#include "cp932.h"
#include "puzzle_state.h"
#include "stored_grid.h"
#include "errors.h"

using namespace vekkura;

namespace {

TEST(CellStore, KeepsTextsOutsideTheCountsAndCutsAt255Bytes) {
    StoredGrid g(10, 10);
    g.setCell(9, 9, "42");
    g.setCell(3, 2, std::string(300, 'x'));
    // Column 9 now lies outside the count of 8, yet its text stays readable and is still there
    // once the count grows back.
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
    // With two rows left, row 3 is past the end, so the current row drops to the last one, 1.
    g.setRowCount(2);
    EXPECT_EQ(g.row(), 1);
}

TEST(CellStore, HugeCountsCostOnlyWhatIsWritten) {
    StoredGrid g;
    g.setColCount(32767);
    g.setRowCount(32767);
    g.setCell(32766, 32766, "1");
    g.setCell(0, 0, "2");
    // The two written cells are in opposite corners, so each needs its own tile.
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

TEST(PuzzleState, CutsByBytesNotCharacters) {
    PuzzleState s;
    s.setSelNum(cp932::lit("ア1"));
    EXPECT_EQ(s.selNum(), cp932::lit("ア"));
    s.setSelNum(cp932::lit("1ア"));
    // The text is three bytes, 31 83 41, so the two-byte cut leaves a lead byte without its trail
    // byte.
    EXPECT_EQ(s.selNum(), "1\x83");
    s.NumTbl.set(100, cp932::lit("アイ"));
    EXPECT_EQ(s.NumTbl.at(100), cp932::lit("ア"));
    EXPECT_THROW(s.NumTbl.at(0), RangeError);
    EXPECT_THROW(s.NumTbl.set(101, "x"), RangeError);
    PuzzleState fresh;
    EXPECT_FALSE(fresh.Saved);
    EXPECT_TRUE(fresh.CurFile.empty());
    for (int n = 1; n <= 100; ++n) EXPECT_TRUE(fresh.NumTbl.at(n).empty());
}

TEST(Cp932, ConvertsAndRefusesCharactersWithoutAForm) {
    EXPECT_EQ(cp932::lit("ア"), "\x83\x41");
    EXPECT_EQ(cp932::toUtf8("\x83\x41\x81\x5B"), "アー");
    EXPECT_EQ(cp932::fromUtf8("😀"), std::nullopt);
    EXPECT_EQ(cp932::fromUtf8("é"), std::nullopt);
    EXPECT_EQ(cp932::toUtf8("1\x83"), "1\xEF\xBF\xBD");
}

}  // namespace
