// Propagation of the runs' constraints over the numbers' domains, with undo for a search: each
// run keeps its candidate words as a sparse set (the live words first), so a backtrack only
// restores the counts.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "solver/fitting/fit.h"

namespace vekkura::solver {

class Engine {
public:
    // `fitting`: the words of each run under NumTbl (fittingWordsOfRuns over givenDomains). The
    // runs take part tightest first while their live words fit in kMaxLiveWords; the others are
    // left out from the start.
    Engine(const Problem& p, const Dictionary& dict, const RunWords& fitting);

    // Propagation stops early once `d` passes; timedOut() then tells that the domains are only
    // partly narrowed (still a superset of every solution of the runs taking part).
    void setDeadline(const Deadline& d) {
        deadline_ = d;
        timedOut_ = false;
    }
    bool timedOut() const { return timedOut_; }

    // Runs with no fitting word under NumTbl alone, and the ones left out on the way.
    bool isActive(int r) const { return slot_[r] >= 0; }
    // A soft run takes part again only once it is made hard: the propagation leaves it alone
    // (its word may be missing). What it narrowed before stays narrowed until reset().
    void setSoft(int r, bool soft) { soft_[r] = soft; }
    bool isSoft(int r) const { return soft_[r]; }
    // Whether some run through n that is not soft takes part.
    bool inHardRun(int n) const;
    const std::vector<int>& active() const { return active_; }

    // Back to NumTbl's domains with every run's words live.
    void reset();
    void dropRun(int r);

    // Runs the queue (every active run when `all`) to its end. False at a contradiction, with
    // failed() the run that ran out of words (-1 when two numbers were forced to one kana).
    // True when the deadline passed first, with timedOut() set. With `dropping`, a run that runs
    // out of words is left out (and added to it) and the queue goes on: what it narrowed before
    // stays narrowed.
    bool propagate(bool all, bool recordPruners, std::vector<int>* dropping = nullptr);

    // Fixes number n to kana k and propagates.
    bool assume(int n, Kana k);

    int failed() const { return failed_; }
    Domains& domains() { return d_; }
    const Domains& domains() const { return d_; }
    std::uint32_t alive(int r) const { return alive_[r]; }
    const std::vector<int>& runsOf(int n) const { return runsOf_[n]; }
    const std::vector<int>& pruners(int n) const { return pruners_[n]; }

    // The live-word counts of the active runs, to put back after a trial.
    std::vector<std::uint32_t> saveAlive() const;
    void restoreAlive(const std::vector<std::uint32_t>& saved);

    // How many live words of run r have kana k where number n stands.
    int support(int r, int n, Kana k) const;
    // Adds to sums[k] how common the live words of run r with kana k where n stands are
    // together (each 10^(commonness / points per decade), against the commonest there can be).
    void addCommonness(int r, int n, std::array<double, kKanaCodes>& sums) const;

private:
    struct RunState {
        RunShape shape;
        std::vector<std::uint32_t> words;
    };

    void enqueue(int r) {
        if (!inQueue_[r] && !soft_[r]) {
            inQueue_[r] = true;
            queue_.push_back(r);
        }
    }
    void clearQueue() {
        for (int r : queue_) inQueue_[r] = false;
        queue_.clear();
    }
    bool eliminate(int n, Kana k);
    bool filter(int r, bool recordPruners);

    const Problem& p_;
    const Dictionary& dict_;
    Domains given_;
    Domains d_;
    std::vector<RunState> states_;  // of the runs that take part
    std::vector<int> slot_;         // per run, its state; -1 when it takes no part
    std::vector<int> active_;
    std::vector<std::uint32_t> alive_;
    std::array<std::vector<int>, kMaxNumber + 1> runsOf_;
    std::array<std::vector<int>, kMaxNumber + 1> pruners_;
    std::vector<int> queue_;
    std::vector<bool> inQueue_;
    std::vector<bool> soft_;
    Deadline deadline_;
    bool timedOut_ = false;
    bool exhausted_ = false;  // the last filter() found no live word
    int failed_ = -1;
};

// Propagates from NumTbl; every run that runs out of words is left out (and goes into `dropped`)
// and the propagation starts again, so a run whose word is not in the list is not taken as a
// constraint once it contradicts the others.
// False when the engine's deadline passed first: the runs dropped so far are in `dropped`, and
// the domains are those of a propagation cut short.
bool settleRoot(Engine& e, std::vector<int>& dropped, bool recordPruners);

// The numbers without a character in NumTbl that some run holds and that the propagation has left
// with one kana, ascending.
std::vector<int> settledNumbers(const Problem& p, const Engine& e);

// The runs that take no part: no word fits them, or they were left out.
std::vector<int> unknownOf(const Problem& p, const Engine& e);

}  // namespace vekkura::solver
