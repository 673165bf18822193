// The words of the list in a hash set, for telling at once whether a run spells one.
#pragma once

#include <array>
#include <string>
#include <unordered_set>

#include "solver/dictionary.h"
#include "solver/problem.h"

namespace vekkura::solver {

class WordSet {
public:
    explicit WordSet(const Dictionary& dict);
    // Whether the run's numbers, with these kana, spell a word of the list (a number without a
    // kana spells nothing).
    bool spells(const Run& run, const std::array<Kana, kMaxNumber + 1>& kana) const;

private:
    std::unordered_set<std::string> words_;  // each word's codes as bytes
};

}  // namespace vekkura::solver
