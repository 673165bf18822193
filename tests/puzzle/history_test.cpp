// Undo and redo of the answer table: steps around table clicks, the bound, and the redraw.
#include <gtest/gtest.h>

#include "tests/puzzle/board_fixture.h"
#include "puzzle/char_table.h"
#include "puzzle/history.h"
#include "puzzle/display/selection.h"

namespace vekkura {
namespace {

using testing::lit;

struct Undoing : ::testing::Test {
    testing::PuzzleBoard p;
    History h;

    void SetUp() override {
        fillCharTable(p.GrdTbl);
        p.numbers({"5 7 .", "12 5 7"});
    }
    // A table click at (tc, tr) for the display cell (dc, dr), recorded as the window does.
    void click(int dc, int dr, int tc, int tr) {
        p.pickDisplay(dc, dr);
        p.pickTable(tc, tr);
        const Snapshot before = snapshotOf(p.state);
        assignCharacter(p.board);
        h.record(before, p.state);
    }
};

TEST_F(Undoing, UndoAndRedoWalkTheStepsOfTableClicks) {
    click(0, 0, 0, 0);  // 5 := ア
    click(1, 0, 0, 0);  // 7 := ア, taken from 5
    click(0, 1, 1, 1);  // 12 := キ
    ASSERT_EQ(h.undoCount(), 3u);

    struct Want {
        Text n5, n7, n12, sel;
    };
    auto expectState = [&](const Want& w) {
        EXPECT_EQ(p.state.NumTbl.at(5), w.n5);
        EXPECT_EQ(p.state.NumTbl.at(7), w.n7);
        EXPECT_EQ(p.state.NumTbl.at(12), w.n12);
        EXPECT_EQ(p.state.selNum(), w.sel);
    };
    p.state.Saved = true;
    EXPECT_TRUE(undoStep(p.board, h));
    expectState({"", lit("ア"), "", "7"});
    EXPECT_FALSE(p.state.Saved);
    EXPECT_TRUE(undoStep(p.board, h));
    expectState({lit("ア"), "", "", "5"});
    EXPECT_TRUE(undoStep(p.board, h));
    expectState({"", "", "", ""});
    EXPECT_FALSE(h.canUndo());
    EXPECT_FALSE(undoStep(p.board, h));

    EXPECT_TRUE(redoStep(p.board, h));
    expectState({lit("ア"), "", "", "5"});
    EXPECT_TRUE(redoStep(p.board, h));
    expectState({"", lit("ア"), "", "7"});

    // A new step drops what was left to redo.
    click(0, 0, 2, 0);  // 5 := ウ
    EXPECT_FALSE(h.canRedo());
    EXPECT_FALSE(redoStep(p.board, h));
    EXPECT_TRUE(undoStep(p.board, h));
    expectState({"", lit("ア"), "", "7"});
}

TEST_F(Undoing, AClickThatChangesNoCharacterIsNoStep) {
    click(0, 0, 0, 0);
    click(0, 0, 0, 0);   // ア again for 5
    click(2, 0, 0, 0);   // a black square: ア taken from 5 (a change)
    click(2, 0, 4, 14);  // a black square and an empty table cell: nothing
    EXPECT_EQ(h.undoCount(), 2u);
}

TEST_F(Undoing, AStepRedrawsTheDisplayAndTheWholeTable) {
    click(0, 0, 0, 0);
    p.forget();
    ASSERT_TRUE(undoStep(p.board, h));
    EXPECT_EQ(p.GrdDsp.writes.size(), 6u);  // 3 x 2 cells
    EXPECT_EQ(p.GrdTbl.writes.size(), 100u);
    p.forget();
    EXPECT_FALSE(undoStep(p.board, h));
    EXPECT_TRUE(p.GrdDsp.writes.empty());
    EXPECT_TRUE(p.GrdTbl.writes.empty());
}

TEST_F(Undoing, TheOldestStepsGoBeyondTheBoundAndALoadClears) {
    for (std::size_t i = 0; i < History::kLimit + 5; ++i) click(0, 0, int(i % 2), 0);
    EXPECT_EQ(h.undoCount(), History::kLimit);
    while (undoStep(p.board, h)) {}
    EXPECT_EQ(p.state.NumTbl.at(5), lit("ア"));  // the first steps are gone: ア after the 5th click
    h.clear();
    EXPECT_FALSE(h.canUndo());
    EXPECT_FALSE(h.canRedo());
}

}  // namespace
}  // namespace vekkura
