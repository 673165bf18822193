// The keyword's cells: lettering display cells, what a letter's move redraws, the kana found for
// each letter, and the undo steps; and the time spent on a puzzle.
#include <gtest/gtest.h>

#include "puzzle/history.h"
#include "puzzle/notes/keyword.h"
#include "tests/puzzle/board_fixture.h"

namespace vekkura {
namespace {

using testing::Cell;
using testing::lit;

struct Lettering : ::testing::Test {
    testing::PuzzleBoard p;
    void SetUp() override { p.numbers({"5 7 .", "12 5 7"}); }
};

TEST(KeywordCellsTest, ALetterMarksOneCellAndACellCarriesOneLetter) {
    KeywordCells k;
    EXPECT_TRUE(k.empty());
    EXPECT_EQ(k.firstFree(), 0);
    EXPECT_EQ(k.length(), 0);
    k.mark(0, {1, 1});
    k.mark(2, {3, 4});
    EXPECT_EQ(k.firstFree(), 1);
    EXPECT_EQ(k.length(), 3);
    EXPECT_EQ(k.letterAt({3, 4}), 2);
    EXPECT_EQ(k.letterAt({4, 3}), -1);

    k.mark(2, {5, 5});  // C moves
    EXPECT_EQ(k.letterAt({3, 4}), -1);
    EXPECT_EQ(k.cell(2), (CellRef{5, 5}));
    k.mark(1, {5, 5});  // the cell takes B instead of C
    EXPECT_FALSE(k.cell(2));
    EXPECT_EQ(k.letterAt({5, 5}), 1);
    EXPECT_EQ(k.length(), 2);

    k.mark(KeywordCells::kLetters, {0, 0});  // no such letter
    k.mark(-1, {0, 0});
    EXPECT_EQ(k.letterAt({0, 0}), -1);
    EXPECT_FALSE(k.cell(KeywordCells::kLetters));

    k.unmark({1, 1});
    k.unmark({5, 5});
    EXPECT_TRUE(k.empty());
    for (int i = 0; i < KeywordCells::kLetters; ++i) k.mark(i, {i, 0});
    EXPECT_EQ(k.firstFree(), KeywordCells::kLetters);
}

TEST_F(Lettering, MarkingRedrawsTheCellsItConcernsAndRefusesBlackSquares) {
    p.state.Saved = true;
    EXPECT_FALSE(markKeyword(p.board, 0, {2, 0}));  // a black square
    EXPECT_TRUE(p.state.Saved);
    EXPECT_TRUE(p.GrdDsp.writes.empty());

    ASSERT_TRUE(markKeyword(p.board, 0, {1, 0}));
    EXPECT_FALSE(p.state.Saved);
    EXPECT_EQ(p.GrdDsp.writes, (std::vector<Cell>{{1, 0}}));
    p.forget();
    ASSERT_TRUE(markKeyword(p.board, 0, {0, 1}));  // A moves: both cells drawn again
    EXPECT_EQ(p.GrdDsp.writes, (std::vector<Cell>{{1, 0}, {0, 1}}));
    EXPECT_EQ(p.state.Keyword.letterAt({0, 1}), 0);

    p.forget();
    p.state.Saved = true;
    EXPECT_FALSE(unmarkKeyword(p.board, {1, 0}));  // carries nothing now
    EXPECT_TRUE(p.state.Saved);
    EXPECT_TRUE(unmarkKeyword(p.board, {0, 1}));
    EXPECT_FALSE(p.state.Saved);
    EXPECT_EQ(p.GrdDsp.writes, (std::vector<Cell>{{0, 1}}));
    EXPECT_TRUE(p.state.Keyword.empty());
}

TEST_F(Lettering, LettersShowTheRealCharactersFoundSoFar) {
    p.GrdNum.setCell(1, 1, "abc");  // a text that is no number: no character
    p.state.NumTbl.set(5, lit("ア"));
    p.state.NumTbl.set(12, lit("カ"));
    p.state.Pencil.set(7, lit("イ"));  // a pencil letter is not found yet
    markKeyword(p.board, 0, {0, 1});   // A: 12
    markKeyword(p.board, 1, {2, 1});   // B: 7
    markKeyword(p.board, 3, {1, 1});   // D: no number
    markKeyword(p.board, 4, {0, 0});   // E: 5
    const std::vector<KeywordLetter> got = keywordLetters(p.board);
    ASSERT_EQ(got.size(), 5u);
    const struct {
        bool marked;
        const char* kana;
    } want[] = {{true, "カ"}, {true, ""}, {false, ""}, {true, ""}, {true, "ア"}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].letter, i);
        EXPECT_EQ(got[i].marked, want[i].marked);
        EXPECT_EQ(got[i].kana, lit(want[i].kana));
    }
}

TEST_F(Lettering, EachMarkIsOneUndoStep) {
    History h;
    for (const CellRef c : {CellRef{0, 0}, CellRef{1, 0}}) {
        const Snapshot before = snapshotOf(p.state);
        markKeyword(p.board, p.state.Keyword.firstFree(), c);
        h.record(before, p.state);
    }
    ASSERT_EQ(h.undoCount(), 2u);
    ASSERT_TRUE(undoStep(p.board, h));
    EXPECT_EQ(p.state.Keyword.letterAt({0, 0}), 0);
    EXPECT_EQ(p.state.Keyword.letterAt({1, 0}), -1);
    ASSERT_TRUE(undoStep(p.board, h));
    EXPECT_TRUE(p.state.Keyword.empty());
    ASSERT_TRUE(redoStep(p.board, h));
    EXPECT_EQ(p.state.Keyword.letterAt({0, 0}), 0);
}

TEST(SolvingTimeTest, CountsEarlierSessionsAndThisOne) {
    using Clock = SolvingTime::Clock;
    const Clock::time_point t0{std::chrono::seconds(1000)};
    SolvingTime t;
    EXPECT_EQ(t.seconds(t0), 0);  // never started
    t.start(90, true, t0);
    EXPECT_TRUE(t.kept());
    EXPECT_EQ(t.seconds(t0), 90);
    EXPECT_EQ(t.seconds(t0 + std::chrono::milliseconds(61'900)), 151);
    EXPECT_EQ(t.sessionSeconds(t0 + std::chrono::seconds(61)), 61);
    EXPECT_EQ(t.seconds(t0 - std::chrono::seconds(5)), 90);  // a clock that went back counts none
    t.start(-4, false, t0);
    EXPECT_EQ(t.earlier(), 0);
    EXPECT_FALSE(t.kept());
}

}  // namespace
}  // namespace vekkura
