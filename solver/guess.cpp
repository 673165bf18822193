#include "solver/guess.h"

#include "solver/beliefs.h"

namespace vekkura::solver {

namespace {
// Of the runs some word fits under NumTbl alone, the share an assignment must spell to be taken
// rather than tried again: real puzzles miss a few words of any list, not a fifth of them, and a
// wrong world spells far fewer.
constexpr double kPlausibleShare = 0.82;
// Tries from noise that spell no more than the best so far, after which more are not worth it.
constexpr int kStaleTries = 4;
}  // namespace

Guess scoreOf(const Problem& p, const WordIndex& index,
              const std::array<Kana, kMaxNumber + 1>& kana) {
    Guess g;
    g.kana = kana;
    g.spelled = 0;
    for (std::size_t r = 0; r < p.runs.size(); ++r) {
        if (spelledWord(index, p.runs[r], kana) >= 0) ++g.spelled;
        else g.unspelled.push_back(int(r));
    }
    return g;
}

Guess guessWithMissingWords(const Problem& p, const Dictionary& dict, const RunWords& fitting,
                            const WordIndex& index,
                            const std::vector<std::pair<int, Kana>>& settled,
                            const Deadline& deadline) {
    int usable = 0;
    for (std::size_t r = 0; r < fitting.size(); ++r) usable += !fitting[r].empty();
    Guess best;
    int stale = 0;  // tries in a row that spelled no more than the best
    for (int attempt = settled.empty() ? 1 : 0;; ++attempt) {
        Beliefs b(p, dict, fitting);
        if (attempt == 0)
            for (auto [n, k] : settled) b.fix(n, k);
        if (attempt >= 2) b.shake(unsigned(attempt));
        Guess g = scoreOf(p, index, decimate(b, p, deadline));
        if (g.spelled > best.spelled) {
            best = std::move(g);
            stale = 0;
        } else {
            ++stale;
        }
        // The beliefs alone are always tried, even after a plausible start from `settled`.
        const bool plausible = best.spelled >= kPlausibleShare * usable;
        if (attempt >= 1 && (plausible || stale >= kStaleTries)) break;
        if (deadline.passed()) break;
    }
    return best;
}

}  // namespace vekkura::solver
