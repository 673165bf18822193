// The parts of a problem read on their own: the run through one cell, and the count of each
// number's cells, as the whole problem has them.
#include <gtest/gtest.h>

#include <string>

#include "core/cp932.h"
#include "tests/solver/solver_fixture.h"

namespace vekkura::solver {
namespace {

using testing::SolverBoard;

// Black squares at the edges, in the middle and in a corner; a number written past the counts.
struct Irregular : SolverBoard {
    Irregular() {
        // clang-format off
        numbers({"1 2 . 4 5",
                 "6 . 7 8 .",
                 "9 10 11 . 12",
                 ". 13 . 14 15"});
        // clang-format on
        GrdNum.setCell(5, 0, "3");  // outside the counts: in no run
        GrdNum.setCell(0, 4, "3");
    }
};

TEST(RunAt, IsTheRunFindRunsGivesThroughThatCell) {
    const Irregular b;
    const std::vector<solver::Run> runs = findRuns(b.GrdNum);
    for (bool across : {true, false})
        for (int c = 0; c < b.GrdNum.colCount(); ++c)
            for (int r = 0; r < b.GrdNum.rowCount(); ++r) {
                SCOPED_TRACE(std::to_string(c) + "," + std::to_string(r) +
                             (across ? " across" : " down"));
                const int i = runThrough(runs, across, c, r);
                const std::optional<solver::Run> run = runAt(b.GrdNum, across, c, r);
                ASSERT_EQ(run.has_value(), i >= 0);
                if (!run) continue;
                EXPECT_EQ(run->across, runs[i].across);
                EXPECT_EQ(run->col, runs[i].col);
                EXPECT_EQ(run->row, runs[i].row);
                EXPECT_EQ(run->numbers, runs[i].numbers);
            }
    EXPECT_FALSE(runAt(b.GrdNum, true, 5, 0));
    EXPECT_FALSE(runAt(b.GrdNum, false, 0, 4));
    EXPECT_FALSE(runAt(b.GrdNum, true, -1, 0));
}

// Each text counted under the number it stands for: its first 2 bytes as an integer from 1 to 99,
// any other text of a white cell under 0.
TEST(CountNumbers, CountsEachTextUnderTheNumberItStandsFor) {
    const struct {
        std::string text;
        int number;
    } cases[] = {
        {"7", 7},    {"07", 7},   {"99", 99},   {"10", 10},    {"100", 10}, {"12345", 12},
        {"0", 0},    {"00", 0},   {" 5", 5},    {"+5", 5},     {"$A", 10},  {"-1", 0},
        {"5x", 0},   {"x", 0},    {cp932::lit("ア"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SolverBoard b;
        b.numbers({"1 ."});
        b.GrdNum.setCell(1, 0, c.text);
        b.GrdNum.setCell(2, 0, "5");  // outside the counts
        Problem p;
        p.cellCount[40] = 3;  // what was there before is gone
        countNumbers(p, b.GrdNum);
        EXPECT_EQ(p.cellCount[c.number], c.number == 1 ? 2 : 1);
        EXPECT_EQ(p.cellCount[1], c.number == 1 ? 2 : 1);
        int cells = 0;
        for (int n : p.cellCount) cells += n;
        EXPECT_EQ(cells, 2);
        const std::vector<int> present =
            c.number <= 1 ? std::vector<int>{1} : std::vector<int>{1, c.number};
        EXPECT_EQ(p.numbers, present);
    }
}

}  // namespace
}  // namespace vekkura::solver
