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

HintResult findHints(const Problem& p, const Dictionary& dict, const HintOptions& o) {
    const Deadline deadline = Deadline::after(o.seconds, o.stop);
    HintResult out;
    const RunWords fitting = fittingWordsOfRuns(dict, p, givenDomains(p), deadline);
    Engine e(p, dict, fitting);
    e.setDeadline(deadline);
    std::vector<int> dropped;
    // A propagation cut short has not seen every run drop out that must: nothing it narrowed is
    // sure enough for a hint.
    if (deadline.passed() || !settleRoot(e, dropped, true)) {
        out.timedOut = true;
        return out;
    }
    out.unknownRuns = unknownOf(p, e);
    std::vector<Hint> forced;
    for (int n : settledNumbers(p, e)) {
        Hint h{n, e.domains()[n].single(), e.pruners(n)};
        std::sort(h.runs.begin(), h.runs.end());
        forced.push_back(std::move(h));
    }
    if (forced.empty()) return out;
    Beliefs b(p, dict, fitting);
    if (!b.update(kHintPasses, 1e-4, deadline)) {
        out.timedOut = true;
        return out;
    }
    for (Hint& h : forced) {
        const auto [kana, belief] = b.best(h.number);
        if (kana == h.kana && belief >= kHintBelief) out.forced.push_back(std::move(h));
    }
    return out;
}

}  // namespace vekkura::solver
