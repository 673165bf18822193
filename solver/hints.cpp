#include "solver/hints.h"

#include <algorithm>

#include "solver/beliefs.h"
#include "solver/engine.h"

namespace vekkura::solver {

namespace {
// How sure the beliefs must be of a forced kana, and how many passes they get: on generated
// puzzles with a tenth of their words missing, no hint so kept was wrong.
constexpr double kHintBelief = 0.999;
constexpr int kHintPasses = 12;
}  // namespace

HintResult findHints(const Problem& p, const Dictionary& dict) {
    const RunWords fitting = fittingWordsOfRuns(dict, p, givenDomains(p));
    Engine e(p, dict, fitting);
    std::vector<int> dropped;
    settleRoot(e, dropped, true);
    HintResult out;
    out.unknownRuns = unknownOf(p, e);
    std::vector<Hint> forced;
    for (int n : settledNumbers(p, e)) {
        Hint h{n, e.domains()[n].single(), e.pruners(n)};
        std::sort(h.runs.begin(), h.runs.end());
        forced.push_back(std::move(h));
    }
    if (forced.empty()) return out;
    Beliefs b(p, dict, fitting);
    b.update(kHintPasses);
    for (Hint& h : forced) {
        const auto [kana, belief] = b.best(h.number);
        if (kana == h.kana && belief >= kHintBelief) out.forced.push_back(std::move(h));
    }
    return out;
}

}  // namespace vekkura::solver
