/*
 * Checks how typed input reaches the puzzle grids: which key codes pass, where Enter takes the
 * current cell, how a text becomes a row or column count, and how a cell's size follows from the
 * table's width. The count tests use a whole board because the number grid and the display grid
 * must change together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "puzzle/input/number_entry.h"
#include "tests/puzzle/board_fixture.h"

using namespace vekkura;
using namespace vekkura::testing;

namespace {

// The cases sit on the edges: 31 passes and 32 does not, and '/' and ':' are the neighbours of '0'
// and '9'. A full-width digit is two bytes in CP932, and neither may pass.
TEST(NumberKeys, ControlCodesAndDigitsPassEverythingElseIsDropped) {
    const struct {
        unsigned char ch;
        bool passes;
    } cases[] = {
        {0, true},     {8, true},     {13, true},    {22, true},  // Backspace, Enter, Ctrl+V
        {27, true},    {31, true},    {32, false},   {'+', false}, {'-', false}, {'/', false},
        {'0', true},   {'5', true},   {'9', true},   {':', false}, {'A', false}, {'a', false},
        {127, false},  {0x82, false}, {0x4F, false},  // the two codes of a full-width 0
        {0xA1, false}, {255, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.ch));
        EXPECT_EQ(numberKeyPasses(c.ch), c.passes);
    }
}

TEST(EnterWalk, GoesDownTheColumnsAndWrapsToTheFirstCell) {
    const struct {
        int cols, rows;
        Cell from, to;
    } cases[] = {
        {10, 10, {2, 4}, {2, 5}}, {10, 10, {3, 9}, {4, 0}}, {10, 10, {9, 9}, {0, 0}},
        {10, 1, {3, 0}, {4, 0}},  // one row: to the right
        {10, 1, {9, 0}, {0, 0}},  {1, 10, {0, 9}, {0, 0}},  {1, 1, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows) + " from (" +
                     std::to_string(c.from.first) + ", " + std::to_string(c.from.second) + ")");
        StoredGrid g(c.cols, c.rows);
        // The walk starts from the grid's own current cell and leaves its result there. In a 10 x
        // 10 grid (3, 9) is the bottom of column 3, so the next cell is (4, 0).
        g.setCol(c.from.first);
        g.setRow(c.from.second);
        enterWalk(g);
        EXPECT_EQ(Cell(g.col(), g.row()), c.to);
    }
}

// The field gets the parsed number, not the count the grids settle on: -3 is written back as -3
// while the grids hold 1. $1F is hexadecimal, 1 * 16 + 15 = 31. 32768 is one past the 16-bit
// maximum, so nothing is written and the count stays 10.
TEST(CountField, TextIsAppliedAsA16BitNumberOrLeavesTheCounts) {
    const struct {
        const char* text;
        bool applied;
        const char* written;  // what goes back into the field
        int count;            // the grids' count afterwards
    } cases[] = {
        {"7", true, "7", 7},      {"05", true, "5", 5},         {"  12", true, "12", 12},
        {"$1F", true, "31", 31},  {"0", true, "0", 1},  // a grid turns a count below 1 into 1
        {"-3", true, "-3", 1},    {"1500", true, "1500", 1500}, {"32767", true, "32767", 32767},
        {"32768", false, "", 10}, {"-32769", false, "", 10},    {"", false, "", 10},
        {"-", false, "", 10},     {"1 2", false, "", 10},
    };
    for (CountAxis axis : {CountAxis::Rows, CountAxis::Cols}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(axis == CountAxis::Rows ? "rows " : "columns ") + '"' +
                         c.text + '"');
            PuzzleBoard p;
            std::vector<std::string> written;
            const bool applied =
                applyCount(p.board, axis, c.text, [&](const Text& t) { written.push_back(t); });
            EXPECT_EQ(applied, c.applied);
            EXPECT_EQ(written,
                      c.applied ? std::vector<std::string>{c.written} : std::vector<std::string>{});
            const bool rows = axis == CountAxis::Rows;
            EXPECT_EQ(p.GrdNum.rowCount(), rows ? c.count : 10);
            EXPECT_EQ(p.GrdNum.colCount(), rows ? 10 : c.count);
            EXPECT_EQ(p.GrdDsp.rowCount(), p.GrdNum.rowCount());
            EXPECT_EQ(p.GrdDsp.colCount(), p.GrdNum.colCount());
        }
    }
}

// The field's own change handler runs inside the write, before the grids get the count: a field
// that turns 05 into 5 applies 5 from its handler first, and this run then applies 5 again.
TEST(CountField, FieldIsWrittenBeforeTheGrids) {
    PuzzleBoard p;
    std::vector<int> countsSeenByTheField;
    applyCount(p.board, CountAxis::Cols, "05", [&](const Text&) {
        countsSeenByTheField.push_back(p.GrdNum.colCount());
        countsSeenByTheField.push_back(p.GrdDsp.colCount());
    });
    // A single pair of tens shows that the field was written once, with both grids still at the
    // old count.
    EXPECT_EQ(countsSeenByTheField, (std::vector<int>{10, 10}));
    EXPECT_EQ(p.GrdNum.colCount(), 5);
}

// The division drops its remainder before the line is taken off: 89 / 5 gives 17, less 1 is 16,
// and 90 is the first width to give 17.
TEST(CellSize, TableWidthSharedByFiveColumnsLessTheGridLine) {
    const struct {
        int tableWidth, size;
    } cases[] = {{86, 16}, {85, 16}, {89, 16}, {90, 17}, {84, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE("width " + std::to_string(c.tableWidth));
        EXPECT_EQ(cellSize(c.tableWidth), c.size);
    }
}

}  // namespace
