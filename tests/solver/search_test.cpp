/*
 * Checks the solver from the bottom up: finding runs, reading a board into a Problem, fitting
 * words to one run, forcing hints, and the full search. Each test draws a small grid of numbers,
 * turns it into a Problem and compares the result with an answer worked out by hand from a short
 * word list. Runs are named by index, across runs first and then down runs, so an expected value
 * such as unknown run 3 depends on that order. Two small helpers turn word indexes and kana arrays
 * into UTF-8 so that failures can be read.
 */
#include <gtest/gtest.h>

#include <map>

#include "solver/fitting/fit.h"
#include "solver/hints/hints.h"
#include "solver/search/search.h"
#include "tests/solver/solver_fixture.h"

namespace vekkura::solver {
namespace {

using testing::kana;
using testing::SolverBoard;
using testing::Square;
using testing::squareWords;
using testing::words;

// fittingWords gives positions among the words of length L, and those words lie end to end without
// separators, so word i starts at kana i * L. The result keeps the order of the indexes, which the
// callers compare exactly.
std::vector<std::string> fits(const Problem& p, const Dictionary& d, int run) {
    std::vector<std::string> out;
    const int L = int(p.runs[run].numbers.size());
    for (std::uint32_t i : fittingWords(d, p.runs[run], givenDomains(p)))
        out.push_back(utf8OfWord(d.words(L) + std::size_t(i) * L, L));
    return out;
}

TEST(Runs, AreMaximalLinesOfTwoOrMoreWhiteCells) {
    SolverBoard b;
    // clang-format off
    b.numbers({"1 2 . 3",
               "4 . . 5",
               ". 6 7 8"});
    // clang-format on
    const std::vector<solver::Run> runs = findRuns(b.GrdNum);
    struct Want {
        bool across;
        int col, row;
        std::vector<int> numbers;
    };
    const Want want[] = {
        {true, 0, 0, {1, 2}},
        {true, 1, 2, {6, 7, 8}},
        {false, 0, 0, {1, 4}},
        {false, 3, 0, {3, 5, 8}},
    };
    // Must stop the test on a mismatch, since the loop below indexes want by the position in runs.
    ASSERT_EQ(runs.size(), std::size(want));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(runs[i].across, want[i].across);
        EXPECT_EQ(runs[i].col, want[i].col);
        EXPECT_EQ(runs[i].row, want[i].row);
        EXPECT_EQ(runs[i].numbers, want[i].numbers);
    }
}

TEST(Runs, ProblemReadsNumTblTheTableAndTheCounts) {
    SolverBoard b;
    // The 0 stands in a white cell that has no usable number: it still belongs to the down run 1 0
    // and is counted under cellCount[0], but it stays out of p.numbers.
    b.numbers({"1 2 1", "0 . 3"});
    b.give(2, "ッ");
    b.GrdTbl.setCell(0, 15, cp932::lit("★"));
    b.GrdTbl.setCell(1, 15, cp932::lit("ヴ"));
    const Problem p = b.problem();
    EXPECT_EQ(p.numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p.cellCount[1], 2);
    EXPECT_EQ(p.cellCount[0], 1);  // a cell whose text is no number of 1 to 99
    // The given ッ is folded to ツ for matching, while the pattern text at the end of this test
    // still shows the small form that was entered.
    EXPECT_EQ(p.given[2], kana("ツ")[0]);
    EXPECT_EQ(p.runs[1].numbers, (std::vector<int>{1, 0}));
    EXPECT_EQ(p.offered.count(), 73);  // 72 of the fixed rows and ヴ; the symbol is no kana
    EXPECT_EQ(p.tableChar[kana("ヴ")[0]], cp932::lit("ヴ"));
    EXPECT_EQ(runPatternUtf8(p, p.runs[0]), "1 ッ 1");
}

TEST(Fit, WordsFitByPatternCharactersHeldAndTheTable) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, const char*>> given;
        bool dropTo = false;  // take ト out of the table
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"pattern 1 2 1 only", {}, false, {"トマト", "ヤオヤ"}},
        {"a character of the run's number", {{2, "マ"}}, false, {"トマト"}},
        {"a character held by a number outside the run", {{3, "ト"}}, false, {"ヤオヤ"}},
        {"a kana the table does not offer", {}, true, {"ヤオヤ"}},
        {"a given character counts even off the table", {{1, "ト"}}, true, {"トマト"}},
        {"a symbol fits no word", {{1, "★"}}, false, {}},
    };
    // Near misses for the pattern 1 2 1: トマス does not repeat its first kana, ママト has two equal
    // kana where the numbers differ, トトト uses one kana for both numbers, and トト has the wrong
    // length.
    const Dictionary d = words({"トマト", "トマス", "ママト", "トトト", "ヤオヤ", "トト"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SolverBoard b;
        b.numbers({"1 2 1 . 3"});
        for (auto [n, ch] : c.given) b.give(n, ch);
        if (c.dropTo) b.GrdTbl.setCell(4, 5, "");
        EXPECT_EQ(fits(b.problem(), d, 0), c.want);
    }
}

TEST(Fit, SmallKanaOfAWordMatchTheirLargeForm) {
    SolverBoard b;
    b.numbers({"1 2 3"});
    b.give(2, "ツ");
    // キッテ comes back as キツテ because the dictionary holds the folded form. キテキ is out, as its
    // second kana is テ and not the given ツ.
    EXPECT_EQ(fits(b.problem(), words({"キッテ", "キツネ", "キテキ"}), 0),
              (std::vector<std::string>{"キツテ", "キツネ"}));
}

// Numbers without a kana are left out of the map, so comparing whole maps also checks which
// numbers stayed unassigned. Index 0 is skipped, as it is no puzzle number.
std::map<int, std::string> answer(const std::array<Kana, kMaxNumber + 1>& k) {
    std::map<int, std::string> out;
    for (int n = 1; n <= kMaxNumber; ++n)
        if (k[n] != kNoKana) out[n] = utf8OfKana(k[n]);
    return out;
}

TEST(Hints, ANumberIsAHintOnlyWhereTwoRunsEachForceIt) {
    // 1 is ネ by ネコ across and by ネギ down, each alone; 6 is ウ by ウミ alone, whose word
    // could be missing from the list.
    SolverBoard b;
    // clang-format off
    b.numbers({"1 2 . 6 7",
               "3 . . . ."});
    // clang-format on
    b.give(2, "コ");
    b.give(3, "ギ");
    b.give(7, "ミ");
    // イヌ and トリ would fit the two-cell runs by pattern alone; the givens rule them out and leave
    // one word for each run.
    const HintResult h = findHints(b.problem(), words({"ネコ", "ネギ", "ウミ", "イヌ", "トリ"}));
    ASSERT_EQ(h.forced.size(), 1u);
    EXPECT_EQ(h.forced[0].number, 1);
    EXPECT_EQ(utf8OfKana(h.forced[0].kana), "ネ");
    // The runs that narrowed it: across 1 2 or down 1 3 (the second finds it narrowed already).
    ASSERT_FALSE(h.forced[0].runs.empty());
    // Run 1 is the across run 6 7, which shares no number with the other two and so must not
    // appear as a reason.
    for (int r : h.forced[0].runs) EXPECT_TRUE(r == 0 || r == 2) << r;
    EXPECT_GE(h.forced[0].belief, 0.999);
    EXPECT_FALSE(h.timedOut);
}

TEST(Hints, NoHintIsWrongAndARunWhoseWordIsMissingIsUnknown) {
    const std::map<int, std::string> right = {{2, "カ"}, {3, "ナ"}, {4, "ク"},
                                              {5, "ミ"}, {6, "ラ"}, {7, "ダ"}};
    struct Case {
        const char* leaveOut;
        std::vector<int> unknown;
    };
    // Without ナミダ the down run 3 5 7 is left with no word once the others settle.
    const Case cases[] = {{"", {}}, {"ナミダ", {3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leaveOut);
        Square b;
        const HintResult h = findHints(b.problem(), squareWords(c.leaveOut));
        EXPECT_EQ(h.unknownRuns, c.unknown);
        // The map has no entry for 1, which is given, so right.at throws and fails the test if a
        // hint is made for it.
        for (const Hint& x : h.forced) {
            EXPECT_EQ(utf8OfKana(x.kana), right.at(x.number)) << x.number;
            EXPECT_FALSE(x.runs.empty());
        }
    }

    // A character that no word holds makes its runs unknown from the start.
    Square c;
    // Number 5 stands in one cell, in the down run 3 5 7, so no other run is touched by the
    // symbol.
    c.give(5, "★");
    const HintResult u = findHints(c.problem(), squareWords());
    EXPECT_EQ(u.unknownRuns, (std::vector<int>{3}));
}

TEST(Solve, FindsTheOneSolutionAndKnowsItIsTheOnlyOne) {
    Square b;
    // The limit of two makes the search go on after the first solution. One solution together with
    // exhausted therefore means that no second one exists. The chain is short: ラクダ fixes 4 as ク,
    // so 2 cannot be ク as well, which rules out サクラ across and leaves サカナ.
    const SolveResult r = solve(b.problem(), squareWords(), {.seconds = 5.0, .maxSolutions = 2});
    EXPECT_EQ(r.solutions, 1);
    EXPECT_TRUE(r.exhausted);
    EXPECT_TRUE(r.complete());
    // The count includes number 1, which was given and not found.
    EXPECT_EQ(r.assigned, 7);
    EXPECT_EQ(r.runsFitted, 4);
    EXPECT_EQ(answer(r.kana),
              (std::map<int, std::string>{
                  {1, "サ"}, {2, "カ"}, {3, "ナ"}, {4, "ク"}, {5, "ミ"}, {6, "ラ"}, {7, "ダ"}}));
}

TEST(Solve, CountsSeveralSolutionsAndGivesAValidOne) {
    SolverBoard b;
    b.numbers({"1 2 . 3 4"});
    const Dictionary d = words({"ネコ", "イヌ", "ネネ"});
    const SolveResult r = solve(b.problem(), d, {.seconds = 5.0, .maxSolutions = 2});
    EXPECT_EQ(r.solutions, 2);  // ネコ/イヌ either way round; ネネ has no two different kana
    EXPECT_TRUE(r.complete());
    const std::map<int, std::string> a = answer(r.kana);
    EXPECT_TRUE((a == std::map<int, std::string>{{1, "ネ"}, {2, "コ"}, {3, "イ"}, {4, "ヌ"}} ||
                 a == std::map<int, std::string>{{1, "イ"}, {2, "ヌ"}, {3, "ネ"}, {4, "コ"}}));
}

TEST(Solve, AMissingWordLeavesItsRunUnknownAndTheRestSolved) {
    Square b;
    const SolveResult r = solve(b.problem(), squareWords("ナミダ"));
    EXPECT_FALSE(r.complete());
    EXPECT_EQ(r.unknownRuns, (std::vector<int>{3}));
    EXPECT_EQ(r.runsFitted, 3);
    // Number 5 lies in the dropped run alone and so gets no kana, while 3 and 7 are still settled
    // by their across runs.
    EXPECT_EQ(answer(r.kana),
              (std::map<int, std::string>{
                  {1, "サ"}, {2, "カ"}, {3, "ナ"}, {4, "ク"}, {6, "ラ"}, {7, "ダ"}}));
}

TEST(Solve, RelaxesARunWhoseOnlyWordsContradictTheOthers) {
    // 1 2 / 3 4 across, 1 3 / 2 4 down: イヌ, ネコ across and イネ down leave 2 4 with ヌコ,
    // which is no word: that run must go, not the whole search.
    SolverBoard b;
    b.numbers({"1 2", "3 4"});
    b.give(1, "イ");
    const SolveResult r = solve(b.problem(), words({"イヌ", "ネコ", "イネ", "ヌマ"}));
    // Which run is dropped is left open, because starting with イネ across and イヌ down fails in the
    // same way. Every number lies in two runs, so with three runs fitted all four numbers still
    // get a kana.
    EXPECT_EQ(r.unknownRuns.size(), 1u);
    EXPECT_EQ(r.runsFitted, 3);
    EXPECT_EQ(r.assigned, 4);
}

TEST(Solve, StopsAtTheTimeLimitWithWhatItHas) {
    Square b;
    b.state.NumTbl.set(1, "");
    const SolveResult r = solve(b.problem(), squareWords(), {.seconds = 0.0});
    EXPECT_TRUE(r.timedOut);
    // Having found nothing in the time allowed must not be reported as proof that there is no
    // solution.
    EXPECT_FALSE(r.exhausted);
    EXPECT_EQ(r.solutions, 0);
}

}  // namespace
}  // namespace vekkura::solver
