// How likely a whole answer is: each run spells a word of the list, as likely as the word is
// common among the run's fitting words, or (with a small share) a word the list lacks, as likely
// as it is made of the list's words (a compound, a word with an ending) and of strings whose kana
// follow one another as in the list's words.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "solver/fitting/fit.h"

namespace vekkura::solver {

// Every number's kana; kNoKana for none.
using Assignment = std::array<Kana, kMaxNumber + 1>;

// What the score weighs; the defaults were set on puzzles of the tuning word source.
struct ScoreModel {
    double missing = 0.05;    // share of runs whose word the list lacks
    double commonness = 0.5;  // how strongly a commoner word is preferred (1: as often as met)
    double pieceWord = 0.7;   // of the pieces of a missing word, the share that are list words
    double pieceEnd = 0.5;    // after each piece, the chance that the word ends
};

// Kana pairs in the list's words: how likely a string is as a word, also one the list lacks.
class KanaModel {
public:
    explicit KanaModel(const Dictionary& dict);
    // log of the probability of the string as a whole word, its end included.
    double logString(const Kana* s, int length) const;
    // log of the chance that such a string has `length` kana.
    double logLength(int length) const { return logLength_[length]; }
    // log of how often kana k is met in the list's words.
    double logUnigram(Kana k) const { return unigram_[k]; }

private:
    static constexpr int kStart = 0;             // code before a word's first kana
    static constexpr int kEnd = kKanaCodes - 1;  // code after its last (kForeign: in no word)
    double pair(int prev, int next) const { return pair_[std::size_t(prev) * kKanaCodes + next]; }

    std::vector<double> pair_;  // log P(next | previous), kKanaCodes * kKanaCodes
    std::array<double, kKanaCodes> unigram_{};
    std::vector<double> logLength_;  // per length
};

// A word the list lacks, as pieces: each a word of the list (as likely as it is common) or a
// string of the kana model; log P(string | its length).
class MissingWords {
public:
    MissingWords(const Dictionary& dict, const WordIndex& index, const KanaModel& kana,
                 const ScoreModel& model);
    double logLikelihood(const Kana* s, int length) const;

private:
    const Dictionary& dict_;
    const WordIndex& index_;
    const KanaModel& kana_;
    double logWordPiece_, logStringPiece_, logGoOn_;
    double logTotal_ = 0;            // log of the weights of every word of the list
    std::vector<double> logLength_;  // per length, log of the pieces' chance of making it
    double commonness_;
};

class Scorer {
public:
    // `fitting`: the runs' fitting words under NumTbl; a run without a list can only be a word
    // the list lacks.
    Scorer(const Problem& p, const Dictionary& dict, const RunWords& fitting,
           const WordIndex& index, const ScoreModel& model = {});

    // The log-likelihood of run r under the kana of `a`; 0 for a run with a cell whose text is no
    // number (it weighs alike in every answer), far below any string for one with a number
    // without a kana.
    double run(int r, const Assignment& a) const;
    double total(const Assignment& a) const;
    // Whether run r spells a word of the list under `a`.
    bool spells(int r, const Assignment& a) const;
    // The runs through number n.
    const std::vector<int>& runsOf(int n) const { return runsOf_[n]; }
    const KanaModel& kana() const { return kana_; }
    const ScoreModel& model() const { return model_; }

private:
    // What a string is, worked out once: the list's word it is (-1 for none) and its
    // log-likelihood as a word the list lacks, log(missing) included. 40 bytes.
    struct Known {
        std::uint64_t key = 0, check = 0;
        long word = -1;
        double missing = 0;
    };
    const Known& known(const Kana* s, int length) const;
    // log of word w's weight (10^(commonness / points per decade), to the model's power), taken
    // against the most common a word can be.
    double weightOf(int length, std::size_t w) const;

    const Problem& p_;
    const Dictionary& dict_;
    const WordIndex& index_;
    ScoreModel model_;
    KanaModel kana_;
    MissingWords missingWords_;
    std::vector<double> logWordShare_;  // per run: log((1 - missing) / the list's total weight)
    std::vector<bool> listed_;
    std::array<std::vector<int>, kMaxNumber + 1> runsOf_;
    mutable std::vector<Known> cache_;  // open addressing by the string's hash; key 0 is empty
    mutable std::size_t cached_ = 0;
};

}  // namespace vekkura::solver
