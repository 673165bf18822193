#include "solver/guess.h"

#include "solver/beliefs.h"

namespace vekkura::solver {

namespace {
// Of the runs some word fits under NumTbl alone, the share an assignment must spell to be taken
// rather than tried again: real puzzles miss a few words of any list, not a fifth of them, and a
// wrong world spells far fewer.
constexpr double kPlausibleShare = 0.82;
}  // namespace

Guess scoreOf(const Problem& p, const WordSet& words, const std::array<Kana, kMaxNumber + 1>& kana) {
    Guess g;
    g.kana = kana;
    g.spelled = 0;
    for (std::size_t r = 0; r < p.runs.size(); ++r) {
        if (words.spells(p.runs[r], kana)) ++g.spelled;
        else g.unspelled.push_back(int(r));
    }
    return g;
}

Guess guessWithMissingWords(const Problem& p, const Dictionary& dict, const WordSet& words,
                            const RunWords& fitting,
                            const std::vector<std::pair<int, Kana>>& settled,
                            std::chrono::steady_clock::time_point deadline) {
    int usable = 0;
    for (const auto& list : fitting) usable += !list.empty();
    std::vector<std::pair<int, Kana>> bans;
    Guess best;
    int attempt = settled.empty() ? 1 : 0;
    do {
        Beliefs b(p, dict, fitting);
        if (attempt++ == 0)
            for (auto [n, k] : settled) b.fix(n, k);
        for (auto [n, k] : bans) b.ban(n, k);
        std::pair<int, Kana> first{-1, kNoKana};
        Guess g = scoreOf(p, words, decimate(b, p, deadline, &first));
        if (g.spelled > best.spelled) best = std::move(g);
        if (attempt == 1) continue;  // the beliefs alone are always tried too
        if (best.spelled >= kPlausibleShare * usable || first.first < 0) break;
        bans.push_back(first);
    } while (std::chrono::steady_clock::now() < deadline);
    return best;
}

}  // namespace vekkura::solver
