// Fills a grid's runs with words of a list: each cell keeps the set of kana it may still take,
// each run its candidate words, and a depth-first search picks words for the runs with the fewest
// candidates first, narrowing the crossings after each pick.
#pragma once

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "solver/words/dictionary.h"
#include "solver/words/kana.h"
#include "tools/generator/black_pattern.h"

namespace vekkura::bench::generator {

using Clock = std::chrono::steady_clock;

// The kana of the standard table: codes 1 to 72 (ア … ー).
constexpr int kTableKana = 72;

class Filler {
public:
    // `common`: each run takes only the list's first so many words of its length (the most
    // common ones); `maxKana`: at most this many distinct kana in the grid (0: any number);
    // `maxNodes`: the search gives up after so many choices (a fill that succeeds takes a few
    // hundred). The candidates are shuffled with `rng` here, and only here.
    Filler(const solver::Dictionary& dict, std::vector<Slot> slots, int cells, int common,
           std::mt19937& rng, Clock::time_point deadline, int maxKana, long maxNodes);

    // Whether every run that is not free got a word, each word used once.
    bool fill();

    // A cell's kana once filled, kNoKana while it may take more than one (a cell of free runs only).
    solver::Kana cell(int c) const { return dom_[c].single(); }
    const solver::KanaSet& domain(int c) const { return dom_[c]; }

private:
    bool filter(int s, std::vector<int>& touched);
    bool withinKana();
    bool propagate(std::vector<int> queue);
    bool dfs();

    const solver::Dictionary& dict_;
    std::vector<Slot> slots_;
    std::vector<std::vector<int>> cellSlots_;
    Clock::time_point deadline_;
    std::vector<solver::KanaSet> dom_;
    std::vector<std::vector<std::uint32_t>> cand_;
    std::vector<std::uint32_t> alive_;
    std::vector<int> chosen_;
    std::unordered_set<std::string> used_;
    std::vector<bool> queued_;
    long nodes_ = 0;
    int maxKana_ = 0;
    long maxNodes_ = 0;
};

}  // namespace vekkura::bench::generator
