#include "solver/hints/hints.h"

#include <algorithm>
#include <optional>

#include "solver/search/beliefs.h"
#include "solver/fitting/engine.h"

namespace vekkura::solver {

namespace {
// How sure the beliefs must be of a forced kana, and how many passes they get. On the sparse
// generated puzzles with a tenth of their words missing no hint so kept was wrong; on dense ones
// of the tuning word source one in some 800 was, until a hint also had to outlast the loss of
// any one of its runs.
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
    std::vector<Hint> sure;
    for (Hint& h : forced) {
        const auto [kana, belief] = b.best(h.number);
        if (kana != h.kana || belief < kHintBelief) continue;
        h.belief = belief;
        sure.push_back(std::move(h));
    }
    // Nor may a hint rest on one run whose word might be missing: with any one of the runs that
    // narrowed its number left soft, the propagation must still force it. Surest first, so that
    // the hints made sure when the time runs out are the surest.
    std::sort(sure.begin(), sure.end(), [](const Hint& a, const Hint& b) {
        return a.belief != b.belief ? a.belief > b.belief : a.runs.size() > b.runs.size();
    });
    std::vector<std::optional<Domains>> without(p.runs.size());
    for (Hint& h : sure) {
        bool robust = true;
        for (int r : h.runs) {
            if (!without[r]) {
                e.setSoft(r, true);
                e.reset();
                e.propagate(true, false);
                if (!e.timedOut()) without[r] = e.domains();
                e.setSoft(r, false);
                if (!without[r]) {  // out of time: not made sure
                    robust = false;
                    break;
                }
            }
            robust &= (*without[r])[h.number].count() == 1 && (*without[r])[h.number].has(h.kana);
        }
        if (deadline.passed()) {
            out.timedOut = true;
            break;
        }
        if (robust) out.forced.push_back(std::move(h));
    }
    std::sort(out.forced.begin(), out.forced.end(),
              [](const Hint& a, const Hint& b) { return a.number < b.number; });
    return out;
}

}  // namespace vekkura::solver
