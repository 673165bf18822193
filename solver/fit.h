// Which words fit a run: the run's pattern of equal and different numbers, and the kana each of
// its numbers may still take.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "solver/dictionary.h"
#include "solver/problem.h"

namespace vekkura::solver {

// The kana each number may take, indexed by number (0 to 99).
using Domains = std::array<KanaSet, kMaxNumber + 1>;

// The domains that NumTbl and the table leave: a number with a character may take only that one
// (folded); a number without one may take any kana the table offers that no other number holds.
// Number 0 (a cell whose text is no number from 1 to 99) may take nothing.
Domains givenDomains(const Problem& p);

// A run's pattern: for each cell, the first cell of the run with the same number.
struct RunShape {
    explicit RunShape(const Run& run);
    int length() const { return int(numbers.size()); }

    std::vector<int> numbers;
    std::vector<std::uint8_t> first;
    std::vector<std::uint8_t> distinct;  // the cells that are the first of their number
};

// Equal numbers have equal kana, different numbers different kana.
bool fitsPattern(const Kana* word, const RunShape& s);

// Every cell's kana is one its number may take (checked on the first cell of each number only).
inline bool fitsDomains(const Kana* word, const RunShape& s, const Domains& d) {
    for (std::uint8_t i : s.distinct)
        if (!d[s.numbers[i]].has(word[i])) return false;
    return true;
}

// Indices (into the words of the run's length) of the words that fit under `d`, most common first.
std::vector<std::uint32_t> fittingWords(const Dictionary& dict, const Run& run, const Domains& d);

// The fitting words of every run of p, in the order of p.runs: what the propagation, the beliefs
// and the hints all start from, worked out once.
using RunWords = std::vector<std::vector<std::uint32_t>>;
RunWords fittingWordsOfRuns(const Dictionary& dict, const Problem& p, const Domains& d);

// Whether the kana of the run's numbers spell one of `words` (indices into the words of the run's
// length, such as its fitting words); a number without a kana spells nothing.
bool spellsOneOf(const Dictionary& dict, const Run& run, const std::vector<std::uint32_t>& words,
                 const std::array<Kana, kMaxNumber + 1>& kana);

}  // namespace vekkura::solver
