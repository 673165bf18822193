// The search of 解く for answers in which every run spells a word of the list, the numbers with
// the fewest kana left first.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "solver/fitting/engine.h"
#include "solver/search/search.h"

namespace vekkura::solver {

// With `softRuns`, a run that runs out of words under the choices made is taken to have its word
// missing: it is made soft (the propagation leaves it alone) for the rest of that branch, up to
// that many runs, and the branch's state is worked out again without it. Of `o`, maxSolutions
// ends it and relax orders each number's kana by how common their words are (else by how many
// words of its tightest run have them).
class Search {
public:
    Search(const Problem& p, Engine& e, const SolveOptions& o, const Deadline& deadline,
           int softRuns = 0);

    void run();

    bool timedOut() const { return timedOut_; }
    int solutions() const { return solutions_; }
    // The state with the most numbers narrowed to one kana, or the last solution.
    const Domains& best() const { return best_; }
    int bestCount() const { return bestCount_; }
    const std::vector<std::array<Kana, kMaxNumber + 1>>& found() const { return found_; }

private:
    bool stop();
    void noteState();
    // The state of the path's choices under the soft runs, from the start; false at a
    // contradiction (with failed() as propagate() tells it).
    bool rebuild();
    // Tries number n with kana k: on a run out of words, makes it soft and works the state out
    // again, while soft runs are left to spend.
    bool tryKana(int n, Kana k);
    // The number to choose next: fewest kana left, then most runs through it; -1 for none.
    int pickNumber() const;
    // Its kana in the order to try them, the likeliest first.
    std::vector<Kana> kanaOrder(int pick) const;
    void dfs();

    const Problem& p_;
    Engine& e_;
    const SolveOptions& o_;
    Deadline deadline_;
    int softRuns_;
    std::vector<std::array<Kana, kMaxNumber + 1>> found_;
    Domains best_{};
    int bestCount_ = -1;
    int solutions_ = 0;
    bool timedOut_ = false;
    std::uint64_t nodes_ = 0;
    std::vector<std::pair<int, Kana>> path_;  // the choices made, from the root
    std::vector<int> soft_;                   // the runs made soft on the path
    int epoch_ = 0;                           // how many times a state was worked out again
};

// The given kana and the ones `d` narrows to one, for the numbers of some run taking part.
std::array<Kana, kMaxNumber + 1> kanaOf(const Problem& p, const Domains& d, const Engine& e);

}  // namespace vekkura::solver
