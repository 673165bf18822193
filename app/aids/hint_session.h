// ヒント one at a time: the hints found for the puzzle as it was, which of them were shown, and
// whether they still hold for the puzzle as it is now.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "solver/hints/hints.h"

namespace vekkura {

// Where a run lies: what names it in the window and where a click on its name goes.
struct RunPlace {
    bool across = true;
    int col = 0, row = 0;  // its first cell
};

// The runs of `p` that `runs` names, by index.
std::unordered_map<int, RunPlace> placesOf(const solver::Problem& p, const std::vector<int>& runs);

// What ヒント found, and for which puzzle.
struct HintFinding {
    solver::HintResult result;
    std::unordered_map<int, RunPlace> places;  // every run that `result` names
    // The puzzle it was found for: each number's kana, the kana the table offered, and the
    // number grid's change count.
    std::array<solver::Kana, solver::kMaxNumber + 1> given{};
    solver::KanaSet offered;
    std::uint64_t gridChanges = 0;
};

class HintSession {
public:
    explicit HintSession(HintFinding found) : found_(std::move(found)) {}

    // Whether the hints still hold for the puzzle `now` (its givens and table) over a grid with
    // `gridChanges`: the same grid and table, and every number with the kana it had or the kana
    // one of these hints gives it. Giving a number its forced kana forces nothing else away, so
    // the hints not yet used stay sure.
    bool holdsFor(const solver::Problem& now, std::uint64_t gridChanges) const;

    // The surest hint not shown before whose number has no kana in `now`, now marked shown; null
    // when none is left. Of equally sure ones, the one more runs force, then the lower number.
    const solver::Hint* next(const solver::Problem& now);

    // The hints whose numbers have no kana in `now`, in the order found (ascending numbers).
    std::vector<const solver::Hint*> open(const solver::Problem& now) const;

    const HintFinding& found() const { return found_; }
    // How many next() has given.
    int shownCount() const { return int(shown_.size()); }

private:
    HintFinding found_;
    std::vector<int> shown_;  // numbers, in the order shown
};

}  // namespace vekkura
