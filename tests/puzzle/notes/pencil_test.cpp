// Pencil letters: pencilling in from the table, 確定 and 消去, settling after NumTbl changed, and
// each of them as one undo step.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/errors.h"
#include "puzzle/char_table.h"
#include "puzzle/history.h"
#include "puzzle/notes/pencil.h"
#include "puzzle/display/selection.h"
#include "tests/puzzle/board_fixture.h"

namespace vekkura {
namespace {

using testing::lit;
using Held = std::map<int, std::string>;  // number -> UTF-8 character

// Collects only the numbers that have a character, so a number missing from the map means an empty
// entry, and two tables can be compared whole, with readable UTF-8 in a failure message.
Held held(const NumberTable& t) {
    Held h;
    for (int n = 1; n <= NumberTable::kSize; ++n)
        if (!t.at(n).empty()) h[n] = cp932::toUtf8(t.at(n));
    return h;
}

// Sets the listed numbers and leaves the others as they were. It writes straight to the table, so
// it can build states that break the rule of one number per character, which the settling test
// needs.
void fill(NumberTable& t, const Held& h) {
    for (const auto& [n, ch] : h) t.set(n, lit(ch.c_str()));
}

struct Pencilling : ::testing::Test {
    testing::PuzzleBoard p;

    void SetUp() override {
        fillCharTable(p.GrdTbl);
        p.numbers({"5 7 .", "12 5 7"});
    }
    // Pencils the character of table cell (tc, tr) for the number in display cell (dc, dr).
    // pencilCharacter gets no coordinates, only the board, so both picks have to come first.
    void pencil(int dc, int dr, int tc, int tr) {
        p.pickDisplay(dc, dr);
        p.pickTable(tc, tr);
        pencilCharacter(p.board);
    }
};

// Table cells: (0, 0) ア, (1, 0) イ, (4, 14) empty. Display cells: (0, 0) 5, (1, 0) 7, (2, 0) a
// black square, (0, 1) 12.
TEST_F(Pencilling, ACharacterBelongsToOneNumberInEitherTable) {
    // Each case gives both tables before and after one pencilling. In the first, display cell (0,
    // 0) holds 5 and table cell (0, 0) holds ア, so Pencil ends with 5 mapped to ア and NumTbl stays
    // empty.
    const struct {
        const char* name;
        Held real, pencil;
        int dc, dr, tc, tr;
        Held realAfter, pencilAfter;
    } cases[] = {
        {"a number without a character", {}, {}, 0, 0, 0, 0, {}, {{5, "ア"}}},
        {"the pencil letter replaces the number's real character",
         {{5, "イ"}},
         {},
         0,
         0,
         0,
         0,
         {},
         {{5, "ア"}}},
        {"taken from another number's pencil letter", {}, {{7, "ア"}}, 0, 0, 0, 0, {}, {{5, "ア"}}},
        {"taken from another number's real character",
         {{7, "ア"}},
         {},
         0,
         0,
         0,
         0,
         {},
         {{5, "ア"}}},
        {"another pencil letter for the same number", {}, {{5, "イ"}}, 0, 0, 0, 0, {}, {{5, "ア"}}},
        {"an empty table cell takes only the pencil letter",
         {{7, "イ"}},
         {{5, "ア"}},
         0,
         0,
         4,
         14,
         {{7, "イ"}},
         {}},
        {"an empty table cell keeps a real character",
         {{5, "イ"}},
         {},
         0,
         0,
         4,
         14,
         {{5, "イ"}},
         {}},
        {"a black square changes nothing",
         {{7, "ア"}},
         {{12, "イ"}},
         2,
         0,
         0,
         0,
         {{7, "ア"}},
         {{12, "イ"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so characters left by the previous case must go before the
        // tables are filled.
        p.state = PuzzleState{};
        fill(p.state.NumTbl, c.real);
        fill(p.state.Pencil, c.pencil);
        p.state.Saved = true;
        pencil(c.dc, c.dr, c.tc, c.tr);
        EXPECT_EQ(held(p.state.NumTbl), c.realAfter);
        EXPECT_EQ(held(p.state.Pencil), c.pencilAfter);
        // Saved is cleared in every case, even where the black square leaves both tables
        // unchanged.
        EXPECT_FALSE(p.state.Saved);
    }
}

TEST_F(Pencilling, SelectsAndRedrawsAsATableClickDoes) {
    p.forget();
    pencil(0, 1, 0, 0);
    EXPECT_EQ(p.state.selNum(), "12");
    // The display is 3 columns by 2 rows, so six writes cover each cell once if none repeats.
    EXPECT_EQ(p.GrdDsp.writes.size(), 6u);
    EXPECT_EQ(p.GrdTbl.writes.size(), 100u);
}

TEST_F(Pencilling, ANumberTextThatIsNoNumberChangesNothingButSaved) {
    p.GrdNum.setCell(0, 0, "x");
    p.state.NumTbl.set(7, lit("ア"));
    p.state.Saved = true;
    // The conversion fails before ア is taken from 7, so both tables survive the exception; Saved
    // is cleared all the same.
    EXPECT_THROW(pencil(0, 0, 0, 0), ConvertError);
    EXPECT_EQ(held(p.state.NumTbl), (Held{{7, "ア"}}));
    EXPECT_TRUE(p.state.Pencil.empty());
    EXPECT_FALSE(p.state.Saved);
}

TEST_F(Pencilling, ConfirmMakesEveryPencilLetterRealAndEraseDropsThem) {
    // 12 already has a real character and no pencil letter, so it shows that confirming adds to
    // NumTbl without disturbing what is there.
    fill(p.state.NumTbl, {{12, "ウ"}});
    fill(p.state.Pencil, {{5, "ア"}, {7, "イ"}});
    p.state.Saved = true;
    p.forget();
    EXPECT_TRUE(confirmPencils(p.board));
    EXPECT_EQ(held(p.state.NumTbl), (Held{{5, "ア"}, {7, "イ"}, {12, "ウ"}}));
    EXPECT_TRUE(p.state.Pencil.empty());
    EXPECT_FALSE(p.state.Saved);
    EXPECT_EQ(p.GrdTbl.writes.size(), 100u);

    // 99 appears nowhere on the board, so erasing must go by the Pencil table and not by the
    // numbers in the grid.
    fill(p.state.Pencil, {{99, "エ"}});
    p.state.Saved = true;
    EXPECT_TRUE(erasePencils(p.board));
    EXPECT_TRUE(p.state.Pencil.empty());
    EXPECT_EQ(held(p.state.NumTbl), (Held{{5, "ア"}, {7, "イ"}, {12, "ウ"}}));
    EXPECT_FALSE(p.state.Saved);

    // Nothing pencilled: nothing to do, nothing redrawn, Saved kept.
    p.state.Saved = true;
    // Drops the writes recorded so far, so that the empty list below speaks for these two calls
    // alone.
    p.forget();
    EXPECT_FALSE(confirmPencils(p.board));
    EXPECT_FALSE(erasePencils(p.board));
    EXPECT_TRUE(p.state.Saved);
    EXPECT_TRUE(p.GrdTbl.writes.empty());
}

// Settling may only remove pencil letters: a real character wins over a pencil letter, whether it
// sits on the same number or the same character is real elsewhere. Among equal pencil letters the
// lowest number wins, so of 4 and 9 both holding ア, 9 loses it.
TEST(SettlePencils, KeepsTheRulesAfterNumTblChanged) {
    const struct {
        const char* name;
        Held real, pencil;
        Held pencilAfter;
    } cases[] = {
        {"nothing to settle", {{1, "ア"}}, {{2, "イ"}}, {{2, "イ"}}},
        {"a number that got a real character", {{2, "ウ"}}, {{2, "イ"}}, {}},
        {"a character that became real elsewhere", {{3, "イ"}}, {{2, "イ"}}, {}},
        {"the same pencil letter twice: the lower number keeps it",
         {},
         {{9, "ア"}, {4, "ア"}},
         {{4, "ア"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PuzzleState s;
        fill(s.NumTbl, c.real);
        fill(s.Pencil, c.pencil);
        // The expected result follows from the case itself: false for the first, where both maps
        // are equal, and true for the others.
        EXPECT_EQ(settlePencils(s), c.pencil != c.pencilAfter);  // true when a letter went
        EXPECT_EQ(held(s.Pencil), c.pencilAfter);
        EXPECT_EQ(held(s.NumTbl), c.real);
    }
}

TEST_F(Pencilling, EachChangeIsOneUndoStep) {
    History h;
    // The snapshot must be taken before the change runs, because record compares it with the state
    // afterwards and that pair makes the undo step.
    const auto step = [&](auto&& change) {
        const Snapshot before = snapshotOf(p.state);
        change();
        h.record(before, p.state);
    };
    step([&] { pencil(0, 0, 0, 0); });  // 5: ア pencilled
    step([&] { pencil(1, 0, 1, 0); });  // 7: イ pencilled
    // Two letters become real here, yet this counts as a single step.
    step([&] { confirmPencils(p.board); });
    step([&] { pencil(0, 1, 2, 0); });  // 12: ウ pencilled
    step([&] { erasePencils(p.board); });
    ASSERT_EQ(h.undoCount(), 5u);

    // The tables expected after each undo, newest step first. The first row brings back the erased
    // ウ for 12, and the third takes back the confirmation, so ア and イ return from NumTbl to
    // Pencil.
    const struct {
        Held real, pencil;
    } back[] = {
        {{{5, "ア"}, {7, "イ"}}, {{12, "ウ"}}},
        {{{5, "ア"}, {7, "イ"}}, {}},
        {{}, {{5, "ア"}, {7, "イ"}}},
        {{}, {{5, "ア"}}},
        {{}, {}},
    };
    for (const auto& b : back) {
        ASSERT_TRUE(undoStep(p.board, h));
        EXPECT_EQ(held(p.state.NumTbl), b.real);
        EXPECT_EQ(held(p.state.Pencil), b.pencil);
    }
    // All five steps are undone by now, so one redo repeats just the first pencilling.
    ASSERT_TRUE(redoStep(p.board, h));
    EXPECT_EQ(held(p.state.Pencil), (Held{{5, "ア"}}));
}

}  // namespace
}  // namespace vekkura
