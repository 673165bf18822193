// 解く when some runs' words are missing from the list: the likeliest complete assignment.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "solver/fit.h"

namespace vekkura::solver {

struct Guess {
    std::array<Kana, kMaxNumber + 1> kana{};  // kNoKana for numbers that no run takes part in
    int spelled = -1;                         // runs that spell a word of the list; -1: none made
    std::vector<int> unspelled;               // the other runs
};

// Decimation over the beliefs, once from `settled` (what propagation over every run fixed: often
// right, but a missing word can mislead it) and once from the beliefs alone. When neither spells a
// plausible share of the runs, the beliefs settled into a world of their own: they are started
// again from noise, until one does or `deadline` passes. The result that spells the most runs is
// kept.
Guess guessWithMissingWords(const Problem& p, const Dictionary& dict, const RunWords& fitting,
                            const WordIndex& index,
                            const std::vector<std::pair<int, Kana>>& settled,
                            const Deadline& deadline);

// How many of the runs the kana spell (words of the list), and which they leave.
Guess scoreOf(const Problem& p, const WordIndex& index,
              const std::array<Kana, kMaxNumber + 1>& kana);

}  // namespace vekkura::solver
