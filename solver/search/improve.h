// A better whole answer near a given one: moves that give a number another kana or spell one run
// with another of its words (the numbers whose kana that takes trading theirs), kept while they
// raise the score; then, from the best, a run respelled at random and climbed again, as long as
// that keeps finding better answers. Every answer looked at is remembered per number and kana, so
// the margin of each number to the best answer that differs there can be told.
#pragma once

#include <functional>
#include <random>
#include <vector>

#include "solver/limits.h"
#include "solver/search/score.h"

namespace vekkura::solver {

class Improver {
public:
    Improver(const Problem& p, const Dictionary& dict, const RunWords& fitting, const Scorer& s);

    // Gives each number of a run that has no kana yet the likeliest kana no number holds, and
    // the given numbers their characters: a start for climb().
    void complete(Assignment& a) const;

    // Climbs from `a` to an answer that no single move improves; `a` must be complete (every
    // number of a run with a kana its domain allows, no kana twice). Returns its score.
    double climb(Assignment& a, const Deadline& deadline);

    // From `best`, respells a run at random and climbs again while that keeps finding better
    // answers: ends after `stale` tries in a row that find none, or at the deadline.
    // `better` is told of each better answer found.
    double improve(Assignment& best, int stale, const Deadline& deadline, std::mt19937& rng,
                   const std::function<void(const Assignment&, double)>& better = {});

    // The best score seen of an answer that gives number n kana k; -infinity when none was seen.
    double bestWith(int n, Kana k) const { return seen_[std::size_t(n) * kKanaCodes + k]; }
    // The best score seen of an answer that gives n another kana than `a` does.
    double bestOther(int n, const Assignment& a) const;

    // The numbers that take part (in some run, without a given character).
    const std::vector<int>& free() const { return free_; }

private:
    struct State {
        Assignment a{};
        std::array<int, kKanaCodes> holder{};  // the number that holds each kana, 0 for none
        std::vector<double> runScore;
        double total = 0;
    };

    void load(State& s, const Assignment& a) const;
    // Gives number n kana k, the number that held k taking n's kana; logs what it changed.
    void give(State& s, int n, Kana k, std::vector<std::pair<int, Kana>>& log) const;
    // The score change of the numbers in `log` having changed (their new kana are in s.a).
    double delta(State& s, const std::vector<std::pair<int, Kana>>& log);
    void commit(State& s);
    void undo(State& s, std::vector<std::pair<int, Kana>>& log) const;
    void remember(const State& s, double total);
    // Per number, the kana that make some run through it spell a word, the others as they are.
    void candidates(const State& s);
    bool bestKanaMove(State& s);
    bool bestWordMove(State& s, int r);

    const Problem& p_;
    const Dictionary& dict_;
    const RunWords& fitting_;
    const Scorer& score_;
    KanaSet freeKana_;
    std::vector<int> free_;
    std::vector<int> listedRuns_;
    std::vector<RunShape> shapes_;  // per run
    std::array<KanaSet, kMaxNumber + 1> candidates_;
    std::vector<double> seen_;  // per number and kana, the best score seen
    // Scratch of delta(): the runs touched and their new scores.
    std::vector<int> touched_, stamp_;
    std::vector<double> fresh_;
    int tick_ = 0;
};

}  // namespace vekkura::solver
