#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "tests/puzzle/board_fixture.h"
#include "puzzle/char_table.h"
#include "puzzle/display/dsp_text.h"
#include "core/errors.h"
#include "puzzle/display/load_refresh.h"
#include "puzzle/display/selection.h"
#include "puzzle/input/user_rows.h"
#include "tests/raises.h"

using namespace vekkura;
using namespace vekkura::testing;

namespace {

// Every cell of a grid's counts, columns outer, rows inner: the order every full rewrite keeps.
std::vector<Cell> allCells(int cols, int rows) {
    std::vector<Cell> cells;
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) cells.emplace_back(c, r);
    return cells;
}

// The display must show DspText of the number text of every cell.
void expectDisplayInLine(const PuzzleBoard& p) {
    for (int c = 0; c < p.GrdDsp.colCount(); ++c)
        for (int r = 0; r < p.GrdDsp.rowCount(); ++r) {
            SCOPED_TRACE("display cell (" + std::to_string(c) + ", " + std::to_string(r) + ")");
            EXPECT_EQ(p.GrdDsp.cell(c, r), DspText(numberText(p.GrdNum, c, r)));
        }
}

// The entries that hold a character, as number -> UTF-8.
std::map<int, std::string> entries(const NumberTable& t) {
    std::map<int, std::string> held;
    for (int n = 1; n <= NumberTable::kSize; ++n)
        if (!t.at(n).empty()) held[n] = cp932::toUtf8(t.at(n));
    return held;
}

class Answering : public ::testing::Test {
protected:
    // Also run again by the table tests, to start each case afresh.
    void SetUp() override {
        p.state = PuzzleState();
        fillCharTable(p.GrdTbl);
        // clang-format off
        //            c0  c1 c2  c3
        p.numbers({"5   12 .   7",
                   "12  5  3   5",
                   ".   7  123 05"});
        // clang-format on
        p.state.Saved = true;
    }
    // Cell (col, row) of the table holding `utf8`.
    Cell tableCell(const char* utf8) const {
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 20; ++r)
                if (p.GrdTbl.cell(c, r) == lit(utf8)) return {c, r};
        ADD_FAILURE() << "no table cell " << utf8;
        return {0, 0};
    }
    void select(int col, int row) {
        p.pickDisplay(col, row);
        selectNumber(p.board);
    }
    void assign(Cell table) {
        p.pickTable(table.first, table.second);
        assignCharacter(p.board);
    }
    void assign(const char* utf8) { assign(tableCell(utf8)); }

    PuzzleBoard p;
};

TEST_F(Answering, RefreshWritesEveryDisplayCellInColumnOrder) {
    p.GrdDsp.setCell(1, 1, "stale");
    p.forget();
    refreshDisplay(p.board);
    EXPECT_EQ(p.GrdDsp.writes, allCells(4, 3));
    expectDisplayInLine(p);
    EXPECT_EQ(p.GrdDsp.cell(0, 2), cp932::kBlackSquare);
    EXPECT_EQ(p.GrdDsp.cell(2, 2), "12");  // 123 shows its number text
    EXPECT_EQ(p.GrdDsp.cell(3, 2), " 05");
    EXPECT_TRUE(p.GrdNum.writes.empty());
}

TEST_F(Answering, RefreshStopsAtANumberTextThatIsNoInteger) {
    p.GrdNum.setCell(1, 1, lit("＊"));
    p.forget();
    EXPECT_THROW(refreshDisplay(p.board), ConvertError);
    // (0,0) (0,1) (0,2) (1,0) written; (1,1) fails, and nothing after it is touched.
    EXPECT_EQ(p.GrdDsp.writes, (std::vector<Cell>{{0, 0}, {0, 1}, {0, 2}, {1, 0}}));
}

TEST_F(Answering, SelectionWritesOnlyTheCellsOfTheOldAndTheNewNumber) {
    select(1, 0);  // 12
    EXPECT_EQ(p.state.selNum(), "12");
    EXPECT_FALSE(p.state.Saved);
    p.forget();

    select(0, 0);  // 5 after 12
    EXPECT_EQ(p.state.selNum(), "5");
    // 123 at (2, 2) is a 12 too.
    EXPECT_EQ(p.GrdDsp.writes, (std::vector<Cell>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 2}, {3, 1}}));
    EXPECT_TRUE(p.GrdNum.writes.empty());
    EXPECT_TRUE(p.GrdTbl.writes.empty());
    for (const Cell& c : p.GrdDsp.writes)
        EXPECT_EQ(p.GrdDsp.cell(c.first, c.second),
                  DspText(numberText(p.GrdNum, c.first, c.second)));
}

// Cells that show their text already are only drawn again, the others written: the same cells
// are redrawn, and come out the same, whatever the display held before.
TEST_F(Answering, SelectionRedrawsTheSameCellsWhateverTheDisplayHeld) {
    // clang-format off
    const struct {
        const char* name;
        std::function<void()> before;
    } cases[] = {
        {"never built", [] {}},
        {"built", [&] { refreshDisplay(p.board); }},
        {"built, then a number typed again",
         [&] {
             refreshDisplay(p.board);
             p.GrdNum.setCell(1, 1, "5");
         }},
        {"built, then a display cell written",
         [&] {
             refreshDisplay(p.board);
             p.GrdDsp.setCell(1, 1, "stale");
         }},
        {"half built by a refresh that failed",
         [&] {
             p.GrdNum.setCell(1, 0, "x");
             EXPECT_THROW(refreshDisplay(p.board), ConvertError);
             p.GrdNum.setCell(1, 0, "12");
         }},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        p.GrdDsp.clearBlock(0, 0, 4, 3);
        c.before();
        select(1, 0);  // 12
        p.forget();
        select(0, 0);  // 5 after 12
        EXPECT_EQ(p.GrdDsp.writes,
                  (std::vector<Cell>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 2}, {3, 1}}));
        for (const Cell& w : p.GrdDsp.writes)
            EXPECT_EQ(p.GrdDsp.cell(w.first, w.second),
                      DspText(numberText(p.GrdNum, w.first, w.second)));
    }
}

TEST_F(Answering, SelectingTheSelectedNumberRewritesItsCellsAndChangesNothingElse) {
    select(0, 0);
    p.state.NumTbl.set(5, lit("ア"));
    p.state.Saved = true;
    p.forget();
    select(1, 1);  // another cell of 5
    EXPECT_EQ(p.state.selNum(), "5");
    EXPECT_EQ(p.state.NumTbl.at(5), lit("ア"));
    EXPECT_FALSE(p.state.Saved);
    EXPECT_EQ(p.GrdDsp.writes, (std::vector<Cell>{{0, 0}, {1, 1}, {3, 1}}));  // not 05
}

TEST_F(Answering, SelectingABlackSquareRewritesEveryBlackSquare) {
    select(0, 0);
    p.forget();
    select(2, 0);
    EXPECT_EQ(p.state.selNum(), "");
    EXPECT_EQ(p.GrdDsp.writes, (std::vector<Cell>{{0, 0}, {0, 2}, {1, 1}, {2, 0}, {3, 1}}));
    EXPECT_EQ(p.GrdDsp.cell(2, 0), cp932::kBlackSquare);
}

TEST_F(Answering, SelectionFollowsTheDisplayGridsCurrentCellNotTheNumberGrids) {
    p.GrdNum.setCol(3);
    p.GrdNum.setRow(0);
    select(2, 1);
    EXPECT_EQ(p.state.selNum(), "3");
}

TEST_F(Answering, SelectionStopsAtAWrittenCellThatIsNoInteger) {
    p.GrdNum.setCell(1, 2, "7 ");  // pasted with a blank after it
    p.GrdNum.setCell(0, 0, "7 ");
    p.forget();
    ASSERT_EQ(p.state.selNum(), "");  // so every black square would be written too
    p.pickDisplay(1, 2);
    EXPECT_THROW(selectNumber(p.board), ConvertError);
    EXPECT_EQ(p.state.selNum(), "7 ");
    EXPECT_FALSE(p.state.Saved);
    EXPECT_TRUE(p.GrdDsp.writes.empty());  // (0,0) is the first cell to write, and it fails
}

// Grids of many tiles are read a band of tiles at a time and written a band at once where they
// can be; what the rules write and have drawn again must still come cell by cell in column order.
TEST(ManyTiles, RefreshAndSelectionGoCellByCellInColumnOrder) {
    PuzzleBoard p;
    p.manyNumbers(130, 140);
    refreshDisplay(p.board);
    EXPECT_EQ(p.GrdDsp.writes, allCells(130, 140));
    expectDisplayInLine(p);

    // A text that is no integer in the second band stops it there; the third is not touched.
    p.GrdNum.setCell(100, 66, "x");
    p.GrdDsp.clearBlock(0, 0, 130, 140);
    p.forget();
    EXPECT_THROW(refreshDisplay(p.board), ConvertError);
    std::vector<Cell> before = allCells(100, 140);
    for (int r = 0; r < 66; ++r) before.emplace_back(100, r);
    EXPECT_EQ(p.GrdDsp.writes, before);
    EXPECT_EQ(p.GrdDsp.cell(100, 65), DspText(numberText(p.GrdNum, 100, 65)));
    EXPECT_EQ(p.GrdDsp.cell(100, 67), "");
    EXPECT_EQ(p.GrdDsp.cell(128, 0), "");

    // A load's check of the same numbers names the text the refresh would stop at: the first in
    // column order, though another lies first in its band's tiles.
    p.GrdNum.setCell(6, 3, "y");
    p.GrdNum.setCell(70, 2, "z");
    EXPECT_RAISES(checkDisplayable(p.GrdNum.cells(), 130, 140), ConvertError,
                  HasMessage(lit("'y' は整数ではありません")));
    p.GrdNum.setCell(5, 100, "x");
    EXPECT_RAISES(checkDisplayable(p.GrdNum.cells(), 130, 140), ConvertError,
                  HasMessage(lit("'x' は整数ではありません")));
    for (const auto& [c, r] : {std::pair{6, 3}, {70, 2}, {5, 100}})
        p.GrdNum.setCell(c, r, std::to_string(PuzzleBoard::numberAt(c, r)));

    // With the display built and a view showing a block across tiles, only the cells of both
    // numbers in the block are drawn again, in column order; none while nothing is shown.
    p.GrdNum.setCell(100, 66, "7");
    refreshDisplay(p.board);
    const CellBlock block{60, 50, 70, 131};
    p.GrdDsp.shown = block;
    p.pickDisplay(0, 0);  // 1
    p.state.setSelNum("5");
    p.forget();
    selectNumber(p.board);
    std::vector<Cell> inBlock;
    for (const auto& [c, r] : allCells(130, 140)) {
        const Text t = numberText(p.GrdNum, c, r);
        if ((t == "5" || t == "1") && block.holds(c, r)) inBlock.emplace_back(c, r);
    }
    EXPECT_EQ(p.GrdDsp.writes, inBlock);
    p.GrdDsp.shown = CellBlock{};
    p.forget();
    selectNumber(p.board);
    EXPECT_TRUE(p.GrdDsp.writes.empty());
    p.GrdDsp.shown.reset();

    // 1 after 5, the display built and then not: the cells of both numbers, in column order.
    for (bool built : {true, false}) {
        SCOPED_TRACE(built ? "display built" : "display half built");
        if (built) refreshDisplay(p.board);
        p.pickDisplay(0, 0);  // 1
        p.state.setSelNum("5");
        p.forget();
        const Text now = numberText(p.GrdNum, 0, 0);
        selectNumber(p.board);
        std::vector<Cell> cells;
        for (const auto& [c, r] : allCells(130, 140)) {
            const Text t = numberText(p.GrdNum, c, r);
            if (t == "5" || t == now) cells.emplace_back(c, r);
        }
        EXPECT_EQ(p.GrdDsp.writes, cells);
        for (const Cell& w : cells)
            EXPECT_EQ(p.GrdDsp.cell(w.first, w.second),
                      DspText(numberText(p.GrdNum, w.first, w.second)));
        p.GrdDsp.clearBlock(0, 0, 130, 140);
    }
}

struct AssignCase {
    const char* name;
    std::map<int, const char*> before;  // NumTbl entries before the click
    const char* picked;                 // table character, "" for an empty table cell
    Cell display;                       // the display grid's current cell
    std::map<int, std::string> after;
    const char* selNum;
};

TEST_F(Answering, AssignmentCasesAsTabled) {
    const AssignCase cases[] = {
        {"character to a number: taken from 7, 5 loses カ",
         {{5, "カ"}, {7, "ア"}},
         "ア",
         {0, 0},
         {{5, "ア"}},
         "5"},
        {"the character the number holds stays with it",
         {{5, "ア"}, {12, "イ"}},
         "ア",
         {1, 1},
         {{5, "ア"}, {12, "イ"}},
         "5"},
        {"character to a black square: taken, given to none",
         {{3, "ア"}, {7, "カ"}},
         "ア",
         {0, 2},
         {{7, "カ"}},
         ""},
        {"empty cell to a number: it loses its character",
         {{12, "キ"}, {3, "ア"}},
         "",
         {1, 0},
         {{3, "ア"}},
         "12"},
        {"empty cell to a black square: nothing changes",
         {{12, "キ"}, {3, "ア"}},
         "",
         {2, 0},
         {{12, "キ"}, {3, "ア"}},
         ""},
        {"123 is number 12", {}, "ヨ", {2, 2}, {{12, "ヨ"}}, "12"},
        {"05 is entry 5", {{5, "カ"}}, "ア", {3, 2}, {{5, "ア"}}, "05"},
    };
    for (const AssignCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (const auto& [n, ch] : c.before) p.state.NumTbl.set(n, lit(ch));
        p.pickDisplay(c.display.first, c.display.second);
        p.state.setSelNum("99");
        p.forget();

        assign(*c.picked ? tableCell(c.picked) : Cell{1, 12});

        EXPECT_EQ(entries(p.state.NumTbl), c.after);
        EXPECT_EQ(p.state.selNum(), c.selNum);
        EXPECT_FALSE(p.state.Saved);
        EXPECT_EQ(p.GrdDsp.writes, allCells(4, 3));
        expectDisplayInLine(p);
        EXPECT_EQ(p.GrdTbl.writes, allCells(5, 20));
        EXPECT_EQ(p.GrdTbl.cell(0, 0), lit("ア"));  // redrawn with its own text
        EXPECT_EQ(p.GrdTbl.cell(1, 12), "");
    }
}

TEST_F(Answering, ACharacterMovesToTheNumberItWasAssignedToLast) {
    select(0, 0);  // 5
    assign("ア");
    EXPECT_EQ(p.state.NumTbl.at(5), lit("ア"));
    select(1, 2);  // 7
    assign("ア");
    EXPECT_EQ(p.state.NumTbl.at(5), "");
    EXPECT_EQ(p.state.NumTbl.at(7), lit("ア"));
}

TEST_F(Answering, WalkingTheTableLeavesTheNumberWithTheLastCharacterOnly) {
    p.state.NumTbl.set(3, lit("キ"));
    select(0, 0);                                                // 5
    for (const char* ch : {"カ", "キ", "ク", "ケ"}) assign(ch);  // the arrow keys along row 1
    EXPECT_EQ(entries(p.state.NumTbl), (std::map<int, std::string>{{5, "ケ"}}));
}

TEST_F(Answering, AUserTextLongerThanACharacterAssignsItsFirstTwoBytes) {
    p.GrdUsr.setCell(0, 0, lit("アイ"));
    copyUserRows(p.GrdUsr, p.GrdTbl);
    select(1, 0);  // 12
    assign(Cell{0, 15});
    EXPECT_EQ(p.state.NumTbl.at(12), lit("ア"));
    EXPECT_EQ(p.GrdTbl.cell(0, 15), lit("アイ"));  // the redraw keeps the whole text
}

struct FailCase {
    const char* numberText;
    bool conversion;  // else range
    const char* message;
};

// The failure comes after the character was taken, before anything is refreshed.
TEST_F(Answering, ANumberThatIsNoIndexFailsAfterTheCharacterWasTaken) {
    const FailCase cases[] = {
        {"-5", false, "範囲チェックエラー"},
        {"0", false, "範囲チェックエラー"},
        {"00", false, "範囲チェックエラー"},
        {"7 ", true, "'7 ' は整数ではありません"},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.numberText);
        SetUp();
        p.state.NumTbl.set(3, lit("ア"));
        p.state.setSelNum("3");
        p.GrdNum.setCell(3, 0, c.numberText);
        p.pickDisplay(3, 0);
        p.forget();
        p.pickTable(0, 0);  // ア
        if (c.conversion)
            EXPECT_RAISES(assignCharacter(p.board), ConvertError, HasMessage(lit(c.message)));
        else EXPECT_RAISES(assignCharacter(p.board), RangeError, HasMessage(lit(c.message)));
        EXPECT_TRUE(entries(p.state.NumTbl).empty());
        EXPECT_FALSE(p.state.Saved);
        EXPECT_EQ(p.state.selNum(), "3");
        EXPECT_TRUE(p.GrdDsp.writes.empty());
        EXPECT_TRUE(p.GrdTbl.writes.empty());
    }
}

TEST(UserRows, CopiesAllTwentyFiveCellsWholeIntoRowsFifteenToNineteen) {
    PuzzleBoard p;
    fillCharTable(p.GrdTbl);
    p.GrdTbl.setCell(1, 16, lit("ゥ"));  // an earlier user text, now emptied in the user grid
    p.GrdUsr.setCell(0, 0, lit("ァ"));
    p.GrdUsr.setCell(4, 4, lit("ヴ"));
    p.GrdUsr.setCell(2, 3, lit("アイウ"));
    p.state.NumTbl.set(9, lit("ゥ"));
    p.forget();

    copyUserRows(p.GrdUsr, p.GrdTbl);

    std::vector<Cell> written;
    for (const auto& [c, r] : allCells(5, 5)) written.emplace_back(c, r + 15);
    EXPECT_EQ(p.GrdTbl.writes, written);
    EXPECT_EQ(p.GrdTbl.cell(0, 15), lit("ァ"));
    EXPECT_EQ(p.GrdTbl.cell(4, 19), lit("ヴ"));
    EXPECT_EQ(p.GrdTbl.cell(2, 18), lit("アイウ"));
    EXPECT_EQ(p.GrdTbl.cell(1, 16), "");
    EXPECT_EQ(p.state.NumTbl.at(9), lit("ゥ"));  // the number keeps its character
    EXPECT_TRUE(p.GrdUsr.writes.empty());
}

TEST(LoadRefresh, RebuildsTheDisplayCopiesTheUserRowsAndRedrawsTheTable) {
    PuzzleBoard p;
    fillCharTable(p.GrdTbl);
    p.numbers({"5 .", "12 7"});
    p.GrdUsr.setCell(3, 1, lit("ヵ"));
    p.forget();

    refreshAfterLoad(p.board);

    expectDisplayInLine(p);
    EXPECT_EQ(p.GrdTbl.cell(3, 16), lit("ヵ"));
    EXPECT_EQ(p.GrdTbl.cell(0, 0), lit("ア"));
    ASSERT_EQ(p.GrdTbl.writes.size(), 25u + 100u);
    const std::vector<Cell> redraw(p.GrdTbl.writes.begin() + 25, p.GrdTbl.writes.end());
    EXPECT_EQ(redraw, allCells(5, 20));
}

TEST(LoadRefresh, ANumberThatIsNoIntegerStopsItBeforeTheTable) {
    PuzzleBoard p;
    p.numbers({"5 x", "12 7"});
    p.GrdUsr.setCell(0, 0, lit("ァ"));
    p.forget();
    EXPECT_THROW(refreshAfterLoad(p.board), ConvertError);
    EXPECT_EQ(p.GrdDsp.writes, (std::vector<Cell>{{0, 0}, {0, 1}}));
    EXPECT_TRUE(p.GrdTbl.writes.empty());
}

}  // namespace
