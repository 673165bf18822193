#include "solver/engine.h"

#include <cstdint>

namespace vekkura::solver {

void settleRoot(Engine& e, std::vector<int>& dropped, bool recordPruners) {
    for (;;) {
        e.reset();
        if (e.propagate(true, recordPruners)) return;
        if (e.failed() < 0) {
            // Two numbers forced to one kana: leave out the run that last narrowed things, which
            // the queue does not tell; drop the most constrained run instead.
            int worst = -1;
            std::uint32_t least = UINT32_MAX;
            for (int r : e.active())
                if (e.alive()[r] < least) least = e.alive()[r], worst = r;
            if (worst < 0) return;
            dropped.push_back(worst);
            e.dropRun(worst);
            continue;
        }
        dropped.push_back(e.failed());
        e.dropRun(e.failed());
    }
}

std::vector<int> settledNumbers(const Problem& p, Engine& e) {
    std::vector<int> out;
    for (int n : p.numbers)
        if (p.given[n] == kNoKana && e.domains()[n].count() == 1 && !e.runsOf(n).empty())
            out.push_back(n);
    return out;
}

std::vector<int> unknownOf(const Problem& p, const Engine& e) {
    std::vector<int> out;
    for (std::size_t r = 0; r < p.runs.size(); ++r)
        if (!e.isActive(int(r))) out.push_back(int(r));
    return out;
}

}  // namespace vekkura::solver
