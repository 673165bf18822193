// Propagation of the runs' constraints over the numbers' domains, with undo for a search: each
// run keeps its candidate words as a sparse set (the live words first), so a backtrack only
// restores the counts.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "solver/fit.h"

namespace vekkura::solver {

class Engine {
public:
    // `fitting`: the words of each run under NumTbl (fittingWordsOfRuns over givenDomains).
    Engine(const Problem& p, const Dictionary& dict, const RunWords& fitting)
        : p_(p), dict_(dict), given_(givenDomains(p)) {
        for (std::size_t r = 0; r < p.runs.size(); ++r) {
            shapes_.push_back({RunShape(p.runs[r]), fitting[r]});
            if (!shapes_.back().words.empty()) active_.push_back(int(r));
        }
        alive_.assign(p.runs.size(), 0);
        for (int r : active_) {
            alive_[r] = std::uint32_t(shapes_[r].words.size());
            for (std::uint8_t i : shapes_[r].shape.distinct)
                runsOf_[shapes_[r].shape.numbers[i]].push_back(r);
        }
        inQueue_.assign(p.runs.size(), false);
        pruners_.fill({});
        d_ = given_;
    }

    // Runs with no fitting word under NumTbl alone, and the ones left out on the way.
    bool isActive(int r) const {
        return std::find(active_.begin(), active_.end(), r) != active_.end();
    }
    const std::vector<int>& active() const { return active_; }

    // Back to NumTbl's domains with every run's words live.
    void reset() {
        d_ = given_;
        for (int r : active_) alive_[r] = std::uint32_t(shapes_[r].words.size());
        for (auto& v : pruners_) v.clear();
    }

    void dropRun(int r) {
        active_.erase(std::find(active_.begin(), active_.end(), r));
        for (auto& list : runsOf_) list.erase(std::remove(list.begin(), list.end(), r), list.end());
    }

    // Runs the queue (every active run when `all`) to its end. False at a contradiction, with
    // failed() the run that ran out of words (-1 when two numbers were forced to one kana).
    bool propagate(bool all, bool recordPruners) {
        if (all)
            for (int r : active_) enqueue(r);
        failed_ = -1;
        while (!queue_.empty()) {
            const int r = queue_.back();
            queue_.pop_back();
            inQueue_[r] = false;
            if (!filter(r, recordPruners)) {
                failed_ = r;
                clearQueue();
                return false;
            }
        }
        return true;
    }

    // Fixes number n to kana k and propagates.
    bool assume(int n, Kana k) {
        d_[n] = KanaSet();
        d_[n].add(k);
        for (int r : runsOf_[n]) enqueue(r);
        if (!eliminate(n, k)) {
            clearQueue();
            failed_ = -1;
            return false;
        }
        return propagate(false, false);
    }

    int failed() const { return failed_; }
    Domains& domains() { return d_; }
    std::vector<std::uint32_t>& alive() { return alive_; }
    const std::vector<int>& runsOf(int n) const { return runsOf_[n]; }
    const std::vector<int>& pruners(int n) const { return pruners_[n]; }

    // How many live words of run r have kana k where number n stands.
    int support(int r, int n, Kana k) const {
        const RunState& s = shapes_[r];
        const int L = s.shape.length();
        int pos = 0;
        while (s.shape.numbers[pos] != n) ++pos;
        const Kana* words = dict_.words(L);
        int c = 0;
        for (std::uint32_t i = 0; i < alive_[r]; ++i)
            c += words[std::size_t(s.words[i]) * L + pos] == k;
        return c;
    }

private:
    struct RunState {
        RunShape shape;
        std::vector<std::uint32_t> words;
    };

    void enqueue(int r) {
        if (!inQueue_[r]) {
            inQueue_[r] = true;
            queue_.push_back(r);
        }
    }
    void clearQueue() {
        for (int r : queue_) inQueue_[r] = false;
        queue_.clear();
    }

    // A kana fixed to one number is taken from every other number.
    bool eliminate(int n, Kana k) {
        std::vector<std::pair<int, Kana>> todo{{n, k}};
        while (!todo.empty()) {
            auto [m, kana] = todo.back();
            todo.pop_back();
            for (int o : p_.numbers) {
                if (o == m || !d_[o].has(kana)) continue;
                d_[o].remove(kana);
                if (d_[o].empty()) return false;
                for (int r : runsOf_[o]) enqueue(r);
                if (d_[o].count() == 1) todo.emplace_back(o, d_[o].single());
            }
        }
        return true;
    }

    bool filter(int r, bool recordPruners) {
        RunState& s = shapes_[r];
        const RunShape& shape = s.shape;
        const int L = shape.length();
        const Kana* words = dict_.words(L);
        std::uint32_t n = alive_[r];
        std::array<KanaSet, Dictionary::kMaxLength + 1> seen{};
        for (std::uint32_t i = 0; i < n;) {
            const Kana* w = words + std::size_t(s.words[i]) * L;
            if (!fitsDomains(w, shape, d_)) {
                std::swap(s.words[i], s.words[--n]);
                continue;
            }
            for (std::uint8_t j : shape.distinct) seen[j].add(w[j]);
            ++i;
        }
        alive_[r] = n;
        if (n == 0) return false;
        for (std::uint8_t j : shape.distinct) {
            const int num = shape.numbers[j];
            const KanaSet narrowed = d_[num] & seen[j];
            if (narrowed == d_[num]) continue;
            d_[num] = narrowed;
            if (recordPruners &&
                std::find(pruners_[num].begin(), pruners_[num].end(), r) == pruners_[num].end())
                pruners_[num].push_back(r);
            for (int o : runsOf_[num])
                if (o != r) enqueue(o);
            if (narrowed.count() == 1 && !eliminate(num, narrowed.single())) return false;
        }
        return true;
    }

    const Problem& p_;
    const Dictionary& dict_;
    Domains given_;
    Domains d_;
    std::vector<RunState> shapes_;
    std::vector<int> active_;
    std::vector<std::uint32_t> alive_;
    std::array<std::vector<int>, kMaxNumber + 1> runsOf_;
    std::array<std::vector<int>, kMaxNumber + 1> pruners_;
    std::vector<int> queue_;
    std::vector<bool> inQueue_;
    int failed_ = -1;
};

// Propagates from NumTbl; every run that runs out of words is left out (and goes into `dropped`)
// and the propagation starts again, so a run whose word is not in the list is not taken as a
// constraint once it contradicts the others.
void settleRoot(Engine& e, std::vector<int>& dropped, bool recordPruners);

// The numbers without a character in NumTbl that some run holds and that the propagation has left
// with one kana, ascending.
std::vector<int> settledNumbers(const Problem& p, Engine& e);

// The runs that take no part: no word fits them, or they were left out.
std::vector<int> unknownOf(const Problem& p, const Engine& e);

}  // namespace vekkura::solver
