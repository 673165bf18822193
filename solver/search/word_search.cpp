/*
 * Walks the tree of choices depth first, every step going through one Engine shared by the whole
 * search. dfs() takes a number from pickNumber(), tries its kana in the order of kanaOrder(), and
 * after each one puts the engine back before the next. Two records must stay in step with the
 * engine: path_, the choices made, and soft_, the runs set aside; rebuild() works the state out
 * again from them. run() starts from the engine's domains as they stand.
 */
#include "solver/search/word_search.h"

#include <algorithm>
#include <cmath>

namespace vekkura::solver {

Search::Search(const Problem& p, Engine& e, const SolveOptions& o, const Deadline& deadline,
               int softRuns)
    : p_(p), e_(e), o_(o), deadline_(deadline), softRuns_(softRuns) {
    e_.setDeadline(deadline);
}

void Search::run() {
    noteState();
    dfs();
}

bool Search::stop() {
    if (timedOut_ || solutions_ >= o_.maxSolutions) return true;
    // The clock is read on one call in 64, starting with the first. Once set, timedOut_ stays set,
    // so every dfs() still open returns.
    if (e_.timedOut() || ((nodes_++ & 63) == 0 && deadline_.passed())) timedOut_ = true;
    return timedOut_;
}

void Search::noteState() {
    int c = 0;
    for (int n : p_.numbers)
        if (e_.domains()[n].count() == 1 && !e_.runsOf(n).empty()) ++c;
    if (c > bestCount_) {
        bestCount_ = c;
        best_ = e_.domains();
    }
}

bool Search::rebuild() {
    // Counted even when the replay fails, since the reset has already made the live words a caller
    // saved out of date.
    ++epoch_;
    e_.reset();
    if (!e_.propagate(true, false)) return false;
    for (auto [n, k] : path_)
        if (!e_.assume(n, k)) return false;
    return true;
}

bool Search::tryKana(int n, Kana k) {
    // The choice is on the path while this runs so that rebuild() replays it too; dfs() pushes it
    // again if it holds.
    path_.emplace_back(n, k);
    bool ok = e_.assume(n, k);
    while (!ok && e_.failed() >= 0 && int(soft_.size()) < softRuns_ && !e_.timedOut()) {
        soft_.push_back(e_.failed());
        e_.setSoft(e_.failed(), true);
        ok = rebuild();
    }
    path_.pop_back();
    return ok;
}

int Search::pickNumber() const {
    int pick = -1;
    for (int n : p_.numbers) {
        const int c = e_.domains()[n].count();
        // A number passed over here may still have several kana, and a solution then gives it
        // kNoKana.
        if (c <= 1 || !e_.inHardRun(n)) continue;
        if (pick < 0 || c < e_.domains()[pick].count() ||
            (c == e_.domains()[pick].count() && e_.runsOf(n).size() > e_.runsOf(pick).size()))
            pick = n;
    }
    return pick;
}

std::vector<Kana> Search::kanaOrder(int pick) const {
    std::vector<std::pair<double, Kana>> order;
    if (o_.relax) {
        // Looking for the likeliest answer: first the kana whose words are commonest in all the
        // runs through the number together.
        std::vector<std::array<double, kKanaCodes>> sums;
        for (int r : e_.runsOf(pick))
            if (!e_.isSoft(r)) {
                sums.emplace_back();
                sums.back().fill(0.0);
                e_.addCommonness(r, pick, sums.back());
            }
        for (Kana k : e_.domains()[pick].members()) {
            double v = 0;
            // Adding logarithms ranks by the product over the runs. The 1e-30 keeps a sum of zero
            // finite, about -69, so that kana comes late but is still tried.
            for (const auto& sum : sums) v += std::log(sum[k] + 1e-30);
            order.emplace_back(-v, k);
        }
    } else {
        // Try first the kana most words of its tightest run have there.
        int tight = -1;
        for (int r : e_.runsOf(pick))
            if (!e_.isSoft(r) && (tight < 0 || e_.alive(r) < e_.alive(tight))) tight = r;
        for (Kana k : e_.domains()[pick].members()) {
            const int support = e_.support(tight, pick, k);
            if (support > 0) order.emplace_back(-support, k);
        }
    }
    std::sort(order.begin(), order.end());
    std::vector<Kana> kana;
    for (const auto& [rank, k] : order) kana.push_back(k);
    return kana;
}

void Search::dfs() {
    if (stop()) return;  // also after a propagation cut short, which proves nothing
    const int pick = pickNumber();
    if (pick < 0) {
        ++solutions_;
        std::array<Kana, kMaxNumber + 1> k{};
        for (int n : p_.numbers)
            k[n] = e_.domains()[n].count() == 1 ? e_.domains()[n].single() : kNoKana;
        found_.push_back(k);
        bestCount_ = -1;  // a solution beats any partial state
        noteState();
        return;
    }
    Domains saved = e_.domains();
    std::vector<std::uint32_t> savedAlive = e_.saveAlive();
    const std::size_t savedSoft = soft_.size();
    int savedEpoch = epoch_;
    for (Kana k : kanaOrder(pick)) {
        if (tryKana(pick, k)) {
            path_.emplace_back(pick, k);
            noteState();
            dfs();
            path_.pop_back();
        }
        while (soft_.size() > savedSoft) {
            e_.setSoft(soft_.back(), false);
            soft_.pop_back();
        }
        // A state worked out again below has moved the live words about: the counts alone no
        // longer tell this one's, so it is worked out again too.
        if (epoch_ != savedEpoch) {
            // path_ holds only the choices above `pick` by now, and the soft runs of the tried
            // branch are undone, so this gives the state the loop began with.
            rebuild();
            saved = e_.domains();
            savedAlive = e_.saveAlive();
            savedEpoch = epoch_;
        } else {
            e_.domains() = saved;
            e_.restoreAlive(savedAlive);
        }
        if (stop()) return;
    }
}

std::array<Kana, kMaxNumber + 1> kanaOf(const Problem& p, const Domains& d, const Engine& e) {
    std::array<Kana, kMaxNumber + 1> k{};
    for (int n : p.numbers) {
        if (p.given[n] != kNoKana) k[n] = p.given[n];
        else if (d[n].count() == 1 && !e.runsOf(n).empty()) k[n] = d[n].single();
    }
    return k;
}

}  // namespace vekkura::solver
