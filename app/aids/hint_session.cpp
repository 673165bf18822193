/*
 * Keeps found hints usable while the puzzle moves on. A caller asks holdsFor() first; while that
 * is true, next() gives the hints out one by one, recording each in shown_, and open() lists those
 * whose numbers still lack a kana without recording anything.
 */
#include "app/aids/hint_session.h"

#include <algorithm>

namespace vekkura {

std::unordered_map<int, RunPlace> placesOf(const solver::Problem& p, const std::vector<int>& runs) {
    std::unordered_map<int, RunPlace> out;
    for (int r : runs)
        if (r >= 0 && r < int(p.runs.size()))
            out.emplace(r, RunPlace{p.runs[r].across, p.runs[r].col, p.runs[r].row});
    return out;
}

bool HintSession::holdsFor(const solver::Problem& now, std::uint64_t gridChanges) const {
    if (gridChanges != found_.gridChanges || !(now.offered == found_.offered)) return false;
    for (int n = 1; n <= solver::kMaxNumber; ++n) {
        // If number 5 had no kana and a hint forces カ, the hints survive 5 becoming カ; any other
        // kana there, or changing or clearing a kana it already had, ends them.
        const solver::Kana then = found_.given[n];
        if (now.given[n] == then) continue;
        const auto& forced = found_.result.forced;
        const bool hinted =
            then == solver::kNoKana && std::any_of(forced.begin(), forced.end(), [&](const auto& h) {
                return h.number == n && h.kana == now.given[n];
            });
        if (!hinted) return false;
    }
    return true;
}

const solver::Hint* HintSession::next(const solver::Problem& now) {
    const solver::Hint* best = nullptr;
    for (const solver::Hint& h : found_.result.forced) {
        if (now.given[h.number] != solver::kNoKana) continue;
        if (std::find(shown_.begin(), shown_.end(), h.number) != shown_.end()) continue;
        // `forced` is ascending by number, so a tie keeps the lower one.
        if (!best || h.belief > best->belief ||
            (h.belief == best->belief && h.runs.size() > best->runs.size()))
            best = &h;
    }
    // The mark is the number, so a hint given once is not repeated even if its number stays empty.
    if (best) shown_.push_back(best->number);
    return best;
}

std::vector<const solver::Hint*> HintSession::open(const solver::Problem& now) const {
    std::vector<const solver::Hint*> out;
    for (const solver::Hint& h : found_.result.forced)
        if (now.given[h.number] == solver::kNoKana) out.push_back(&h);
    return out;
}

}  // namespace vekkura
