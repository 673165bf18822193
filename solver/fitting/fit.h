// Which words fit a run: the run's pattern of equal and different numbers, and the kana each of
// its numbers may still take.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "solver/words/dictionary.h"
#include "solver/limits.h"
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
// and the hints all start from, worked out once. Runs of the same length, pattern and characters
// share one list, so a large grid of like runs costs little; the lists together stay within
// kMaxListedWords, and the runs left when the room or the time runs out are not listed.
class RunWords {
public:
    const std::vector<std::uint32_t>& operator[](std::size_t run) const { return lists_[of_[run]]; }
    std::size_t size() const { return of_.size(); }
    // Whether the run's words were worked out; a run that is not takes no part (as one that no
    // word fits).
    bool listed(std::size_t run) const { return listed_[run]; }
    // Entries held by the lists, each shared list once.
    std::size_t entries() const { return entries_; }

private:
    friend RunWords fittingWordsOfRuns(const Dictionary&, const Problem&, const Domains&,
                                       const Deadline&, std::size_t);
    std::vector<std::vector<std::uint32_t>> lists_{1};  // lists_[0]: the empty list
    std::vector<std::uint32_t> of_;
    std::vector<bool> listed_;
    std::size_t entries_ = 0;
};
// `room`: the entries the lists may hold together.
RunWords fittingWordsOfRuns(const Dictionary& dict, const Problem& p, const Domains& d,
                            const Deadline& deadline = {}, std::size_t room = kMaxListedWords);

// Which word of the list a string of kana is: a hash over every word, so that counting the runs
// an assignment spells needs no pass over any list.
class WordIndex {
public:
    explicit WordIndex(const Dictionary& dict);
    // The word's index among the words of its length; -1 when it is no word of the list.
    long find(const Kana* word, int length) const;

private:
    static constexpr std::uint32_t kEmpty = UINT32_MAX;
    const Dictionary& dict_;
    std::vector<std::uint32_t> slots_;  // length << 26 | index among that length's words
};

// The word that the kana of the run's numbers spell (its index among the words of its length);
// -1 when they spell none, or a number of the run has no kana.
long spelledWord(const WordIndex& index, const Run& run,
                 const std::array<Kana, kMaxNumber + 1>& kana);

}  // namespace vekkura::solver
