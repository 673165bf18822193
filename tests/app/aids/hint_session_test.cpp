// ヒント one at a time: which hint comes next, and when the hints found before still hold.
#include <gtest/gtest.h>

#include <vector>

#include "app/aids/hint_session.h"

using namespace vekkura;
using solver::Kana;

namespace {

constexpr Kana kA = 1, kB = 2, kC = 3, kD = 4;

// Hints for 2, 5, 7 and 9 (ascending, as findHints gives them), forced by 1, 2, 2 and 3 runs;
// 4 had kana kD when they were found.
HintFinding finding() {
    // Each forced entry is a number, its kana and the indexes of the runs that force it. The
    // puzzles these tests build hold no runs, so the ordering can rest only on how many indexes an
    // entry has.
    HintFinding f;
    f.result.forced = {{2, kA, {0}}, {5, kB, {1, 2}}, {7, kC, {3, 4}}, {9, kD + 1, {5, 6, 7}}};
    f.given[4] = kD;
    f.offered.add(kA);
    f.gridChanges = 17;
    return f;
}

// Must mirror the given and offered kana set in finding(): holdsFor compares the two, and the
// "nothing changed" case expects them to agree.
solver::Problem puzzleAsFound() {
    solver::Problem p;
    p.given[4] = kD;
    p.offered.add(kA);
    return p;
}

TEST(HintSession, NextGivesTheHintMostRunsForceFirstAndNoneTwice) {
    HintSession s(finding());
    // The puzzle stays the same through the loop below, so the session itself must remember what
    // it has shown; a hint given twice would keep the loop from ending.
    solver::Problem now = puzzleAsFound();
    std::vector<int> order;
    while (const solver::Hint* h = s.next(now)) order.push_back(h->number);
    // 5 and 7 tie on two runs: the lower number first.
    EXPECT_EQ(order, (std::vector<int>{9, 5, 7, 2}));
    EXPECT_EQ(s.shownCount(), 4);
    EXPECT_EQ(s.next(now), nullptr);
}

TEST(HintSession, NextGivesTheSurestHintFirstThenTheOneMoreRunsForce) {
    HintFinding f = finding();
    // Belief outranks the run count: 7 and 2 share 0.99999 and come first, 7 leading with two runs
    // to one; then 9 and 5 at 0.9999, three runs to two.
    const double belief[] = {0.99999, 0.9999, 0.99999, 0.9999};  // of 2, 5, 7, 9
    for (std::size_t i = 0; i < f.result.forced.size(); ++i) f.result.forced[i].belief = belief[i];
    HintSession s(f);
    const solver::Problem now = puzzleAsFound();
    std::vector<int> order;
    while (const solver::Hint* h = s.next(now)) order.push_back(h->number);
    EXPECT_EQ(order, (std::vector<int>{7, 2, 9, 5}));
}

TEST(HintSession, NumbersGivenSinceAreNeitherNextNorOpen) {
    HintSession s(finding());
    solver::Problem now = puzzleAsFound();
    // With 9 out, 5 and 7 lead on two runs each, and the lower number wins.
    now.given[9] = kD + 1;  // the user took the first hint
    now.given[2] = kA;
    const solver::Hint* h = s.next(now);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->number, 5);
    std::vector<int> open;
    for (const solver::Hint* x : s.open(now)) open.push_back(x->number);
    EXPECT_EQ(open, (std::vector<int>{5, 7}));  // shown or not: what is still open
}

TEST(HintSession, HintsHoldWhileThePuzzleChangesOnlyByThem) {
    const struct {
        const char* what;
        // A plain function pointer suffices because the lambdas capture nothing; each edits the
        // puzzle and counter passed to it.
        void (*change)(solver::Problem& p, std::uint64_t& grid);
        bool holds;
    } cases[] = {
        {"nothing changed", [](solver::Problem&, std::uint64_t&) {}, true},
        {"a hint taken", [](solver::Problem& p, std::uint64_t&) { p.given[7] = kC; }, true},
        {"two hints taken",
         [](solver::Problem& p, std::uint64_t&) {
             p.given[7] = kC;
             p.given[2] = kA;
         },
         true},
        {"a hinted number given another kana",
         [](solver::Problem& p, std::uint64_t&) { p.given[7] = kA; }, false},
        {"a number without a hint given a kana",
         [](solver::Problem& p, std::uint64_t&) { p.given[3] = kB; }, false},
        {"a given kana taken away", [](solver::Problem& p, std::uint64_t&) { p.given[4] = 0; },
         false},
        {"a given kana changed", [](solver::Problem& p, std::uint64_t&) { p.given[4] = kC; },
         false},
        {"the table offers another kana",
         [](solver::Problem& p, std::uint64_t&) { p.offered.add(kB); }, false},
        {"the number grid written", [](solver::Problem&, std::uint64_t& g) { ++g; }, false},
    };
    // One const session serves every case, while the puzzle and the counter are rebuilt each time
    // so that no change carries over.
    const HintSession s(finding());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        solver::Problem now = puzzleAsFound();
        // Equals gridChanges in finding(); the last case raises it to 18, which alone must end the
        // hold.
        std::uint64_t grid = 17;
        c.change(now, grid);
        EXPECT_EQ(s.holdsFor(now, grid), c.holds);
    }
}

TEST(HintSession, PlacesNameTheRunsAskedForThatExist) {
    solver::Problem p;
    p.runs = {{true, 3, 4, {1, 2}}, {false, 5, 0, {2, 3, 4}}};
    // Run 1 is asked for twice but gives one entry; 7 is past the two runs and -1 before them, so
    // both are dropped.
    const auto places = placesOf(p, {1, 7, -1, 1});
    ASSERT_EQ(places.size(), 1u);
    EXPECT_FALSE(places.at(1).across);
    EXPECT_EQ(places.at(1).col, 5);
    EXPECT_EQ(places.at(1).row, 0);
}

}  // namespace
