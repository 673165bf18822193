// The completion check: a finished puzzle, one with a number left, one whose runs spell no word,
// and the pencil letters counted only where asked.
#include <gtest/gtest.h>

#include "solver/fitting/completion.h"
#include "tests/solver/solver_fixture.h"

namespace vekkura::solver {
namespace {

using testing::Square;

// サ カ ナ / ク ■ ミ / ラ ク ダ: 1 サ, 2 カ, 3 ナ, 4 ク, 5 ミ, 6 ラ, 7 ダ.
void solve(Square& s, const char* seven = "ダ") {
    const char* kana[] = {"", "サ", "カ", "ナ", "ク", "ミ", "ラ", seven};
    for (int n = 1; n <= 7; ++n)
        if (*kana[n]) s.give(n, kana[n]);
}

TEST(Completion, EveryNumberWithItsCharacterAndEveryRunAWord) {
    const Dictionary dict = testing::squareWords();
    const WordIndex index(dict);
    const struct {
        const char* name;
        const char* seven;  // 7's character, "" for none
        int withoutKana;
        std::vector<int> offWordRuns;
        bool complete;
    } cases[] = {
        {"finished", "ダ", 0, {}, true},
        {"a number left", "", 1, {}, false},
        {"a wrong character spoils both its runs", "ゴ", 0, {1, 3}, false},
        {"a user's symbol is no kana of a word", "★", 0, {1, 3}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Square s;
        solve(s, c.seven);
        const Completion got = checkCompletion(s.problem(), index);
        EXPECT_EQ(got.numbers, 7);
        EXPECT_EQ(got.withoutKana, c.withoutKana);
        EXPECT_EQ(got.offWordRuns, c.offWordRuns);
        EXPECT_EQ(got.complete(), c.complete);
    }
}

TEST(Completion, AWordMissingFromTheListLeavesItsRunOff) {
    const Dictionary dict = testing::squareWords("ナミダ");
    const WordIndex index(dict);
    Square s;
    solve(s);
    const Completion got = checkCompletion(s.problem(), index);
    EXPECT_EQ(got.offWordRuns, (std::vector<int>{3}));
    EXPECT_FALSE(got.complete());
}

TEST(Completion, NoNumbersOrAnUnreadableCellIsNeverFinished) {
    const Dictionary dict = testing::squareWords();
    const WordIndex index(dict);
    testing::SolverBoard empty;
    empty.numbers({". .", ". ."});
    EXPECT_FALSE(checkCompletion(empty.problem(), index).complete());

    Square s;
    solve(s);
    s.GrdNum.setCell(1, 1, "x");  // the black square holds a text that is no number
    const Completion got = checkCompletion(s.problem(), index);
    EXPECT_EQ(got.unreadable, 1);
    EXPECT_FALSE(got.complete());
}

TEST(Completion, PencilLettersCountOnlyWhereAsked) {
    const Dictionary dict = testing::squareWords();
    const WordIndex index(dict);
    Square s;
    solve(s, "");
    s.state.Pencil.set(7, cp932::lit("ゴ"));
    s.state.Pencil.set(1, cp932::lit("ア"));  // 1 has サ for real: its pencil letter is not seen
    const Problem p = s.problem();
    EXPECT_EQ(checkCompletion(p, index).offWordRuns, (std::vector<int>{}));
    const NumberKana seen = kanaWithPencils(p, s.state.Pencil);
    EXPECT_EQ(seen[1], kanaOfCp932(cp932::lit("サ")));
    EXPECT_EQ(runsSpellingNoWord(p, index, seen), (std::vector<int>{1, 3}));
}

TEST(Completion, FramesOutlineEachRunThatSpellsNoWord) {
    Square s;
    const Problem p = s.problem();
    // Run 1: across 6 4 7 on row 2; run 3: down 3 5 7 on column 2. They share (2, 2).
    const RunFrames f(p, {1, 3});
    const struct {
        int col, row;
        std::uint8_t sides;
    } cells[] = {
        {0, 2, kTopSide | kBottomSide | kLeftSide},
        {1, 2, kTopSide | kBottomSide},
        {2, 2, kTopSide | kBottomSide | kRightSide | kLeftSide},  // the end of both runs
        {2, 0, kLeftSide | kRightSide | kTopSide},
        {2, 1, kLeftSide | kRightSide},
        {0, 0, 0},
        {1, 1, 0},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
        EXPECT_EQ(f.sides(c.col, c.row), c.sides);
    }
    EXPECT_TRUE(RunFrames(p, {}).empty());
}

}  // namespace
}  // namespace vekkura::solver
