// How likely each kana is for each number, when any run's real word may be missing from the list:
// each run is taken as a word of the list (each fitting word alike) or, with a small share, as
// any string of kana; the runs' evidence is combined by belief propagation over the grid.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "solver/fitting/fit.h"

namespace vekkura::solver {

class Beliefs {
public:
    // `fitting`: the words of each run under NumTbl (fittingWordsOfRuns over givenDomains); runs
    // that no word fits take no part, nor, tightest first, those past kMaxBeliefBytes.
    // `missingShare`: how many runs are taken to be missing; each fitting word weighs as often
    // as it is met to the power `commonness` (0: all alike).
    Beliefs(const Problem& p, const Dictionary& dict, const RunWords& fitting,
            double missingShare = 0.1, double commonness = 0.5);

    // Passes of message updates; stops early once no belief moves by more than `tolerance`, or
    // once `deadline` passes (within a pass: the runs not reached keep their messages). False
    // when the deadline cut the passes short.
    bool update(int passes, double tolerance = 1e-4, const Deadline& deadline = {});
    // Number n has kana k from now on (and no other number has it).
    void fix(int n, Kana k);
    // Starts the messages from noise instead of evenly, so that the passes may settle elsewhere.
    void shake(unsigned seed);

    // The most likely kana of number n and its probability; kNoKana for a number that no run
    // takes part in.
    std::pair<Kana, double> best(int n) const { return best(n, KanaSet()); }
    // The same among the kana not in `excluded`.
    std::pair<Kana, double> best(int n, const KanaSet& excluded) const;
    bool inSomeRun(int n) const { return !places_[n].empty(); }
    // How likely it is, by the last pass, that run r's word is missing from the list; 1 for a
    // run that takes no part.
    double missingChance(int r) const;
    bool isFixed(int n) const { return fixed_[n]; }

private:
    struct RunModel {
        std::vector<int> numbers;  // the run's distinct numbers
        // Per fitting word still possible, the kana index of each distinct number.
        std::vector<std::uint8_t> words;
        std::vector<float> weight;  // per word, how common it is
        double wordWeight = 0;      // (1 - share) / the words fitting under NumTbl
        double stringWeight = 0;    // share / every string of kana its free numbers can make
        std::vector<std::vector<double>> toNumber;  // per distinct number, the run's message
        int run = 0;                                // its index in Problem::runs
        double missing = 0;  // the last pass's chance that its word is missing from the list
    };
    struct Place {
        int run;
        int slot;
    };

    void weighOthers();
    void recompute(int n);
    void send(RunModel& m, double& moved);

    int K_ = 0;                 // kana in play
    std::vector<Kana> kanaOf_;  // index -> kana code
    std::array<int, kKanaCodes> indexOf_{};
    std::array<std::vector<double>, kMaxNumber + 1> prior_, belief_, exclusion_;
    std::array<std::vector<Place>, kMaxNumber + 1> places_;
    std::array<bool, kMaxNumber + 1> fixed_{};
    std::vector<RunModel> runs_;
    std::vector<int> runOf_;  // per run of the problem, its model; -1 for none
    std::vector<int> numbers_;
    std::vector<float> in_, sums_, prefix_, suffix_;  // scratch of send()
};

// A complete assignment by decimation: the surest number gets its likeliest kana, the beliefs
// are worked out again, and so on; numbers that no run takes part in stay kNoKana. Past
// `deadline` the numbers left take, surest first, their likeliest kana that no number has yet,
// without further passes.
std::array<Kana, kMaxNumber + 1> decimate(Beliefs& b, const Problem& p, const Deadline& deadline);

}  // namespace vekkura::solver
