/*
 * Treats the fill as a constraint search: each cell's set of possible kana and each run's list of
 * possible words narrow each other until nothing changes. The constructor sets up both sides,
 * fill() narrows them once over all runs, and dfs() then fixes one word at a time, narrowing again
 * after each. A run's live candidates are the first alive_ entries of its list, so undoing a pick
 * needs no copy of the lists.
 */
#include "tools/generator/word_fill.h"

#include <algorithm>
#include <utility>

namespace vekkura::bench::generator {

using solver::Kana;
using solver::KanaSet;

Filler::Filler(const solver::Dictionary& dict, std::vector<Slot> slots, int cells, int common,
               std::mt19937& rng, Clock::time_point deadline, int maxKana, long maxNodes)
    : dict_(dict), slots_(std::move(slots)), cellSlots_(cells), deadline_(deadline),
      maxKana_(maxKana), maxNodes_(maxNodes) {
    KanaSet all;
    for (int k = 1; k <= kTableKana; ++k) all.add(Kana(k));
    dom_.assign(cells, all);
    for (std::size_t s = 0; s < slots_.size(); ++s) {
        for (int c : slots_[s].cells) cellSlots_[c].push_back(int(s));
        std::vector<std::uint32_t> words;
        if (!slots_[s].free) {
            const int L = int(slots_[s].cells.size());
            const std::size_t n = std::min<std::size_t>(dict.count(L), std::size_t(common));
            for (std::uint32_t i = 0; i < n; ++i) {
                const Kana* w = dict.words(L) + std::size_t(i) * L;
                // A word with a code above 72 could never fit, as the cells start with codes 1 to
                // 72 only; it still uses up one of the first `common` places.
                if (std::all_of(w, w + L, [](Kana k) { return k <= kTableKana; }))
                    words.push_back(i);
            }
            std::shuffle(words.begin(), words.end(), rng);
        }
        // A free run gets an empty list to keep cand_ in step with slots_; filter() and dfs() skip
        // free runs, so its zero count is not taken for a dead end.
        cand_.push_back(std::move(words));
    }
    alive_.resize(slots_.size());
    for (std::size_t s = 0; s < slots_.size(); ++s) alive_[s] = std::uint32_t(cand_[s].size());
    chosen_.assign(slots_.size(), -1);
}

bool Filler::fill() {
    std::vector<int> all(slots_.size());
    for (std::size_t s = 0; s < slots_.size(); ++s) all[s] = int(s);
    return propagate(all) && withinKana() && dfs();
}

// Drops the slot's candidates that no longer fit its cells and narrows the cells to what the
// rest allow; the other slots of a narrowed cell go to `touched`. False when none is left.
bool Filler::filter(int s, std::vector<int>& touched) {
    if (slots_[s].free || chosen_[s] >= 0) return true;  // a chosen word's cells are fixed
    const int L = int(slots_[s].cells.size());
    const Kana* words = dict_.words(L);
    std::uint32_t n = alive_[s];
    std::vector<KanaSet> seen(L);
    for (std::uint32_t i = 0; i < n;) {
        const Kana* w = words + std::size_t(cand_[s][i]) * L;
        bool ok = true;  // a word already used elsewhere is refused when it is chosen
        for (int p = 0; ok && p < L; ++p) ok = dom_[slots_[s].cells[p]].has(w[p]);
        if (!ok) {
            // The rejected word goes behind the live part instead of being erased, and i stays put
            // because the word swapped in is untested. Later swaps stay inside the live part, so
            // restoring alive_[s] brings back the same set of words, perhaps in another order.
            std::swap(cand_[s][i], cand_[s][--n]);
            continue;
        }
        for (int p = 0; p < L; ++p) seen[p].add(w[p]);
        ++i;
    }
    alive_[s] = n;
    if (n == 0) return false;
    for (int p = 0; p < L; ++p) {
        const int c = slots_[s].cells[p];
        // With {1, 2, 3} in the cell and remaining words that have 1 or 3 here, the cell becomes
        // {1, 3}.
        const KanaSet narrowed = dom_[c] & seen[p];
        if (narrowed == dom_[c]) continue;
        dom_[c] = narrowed;
        for (int o : cellSlots_[c])
            if (o != s) touched.push_back(o);
    }
    return true;
}

// The kana of the settled cells stay within maxKana_; once they reach it, every other cell
// may take only those.
bool Filler::withinKana() {
    if (maxKana_ <= 0) return true;
    KanaSet used;
    for (const KanaSet& d : dom_)
        if (d.count() == 1) used = used | d;
    // With maxKana_ at 60, 61 settled kana fail, 59 leave the other cells alone, and exactly 60
    // limit them to those 60.
    if (used.count() > maxKana_) return false;
    if (used.count() < maxKana_) return true;
    std::vector<int> queue;
    for (std::size_t c = 0; c < dom_.size(); ++c) {
        if (dom_[c].count() <= 1 || cellSlots_[c].empty()) continue;
        const KanaSet narrowed = dom_[c] & used;
        if (narrowed == dom_[c]) continue;
        if (narrowed.empty()) return false;
        dom_[c] = narrowed;
        for (int o : cellSlots_[c]) queue.push_back(o);
    }
    // No second count is needed: the open cells of the runs now hold only used kana, so settling
    // them adds no new one.
    return propagate(queue);
}

// Filters the queued slots until nothing narrows; a slot queued twice is filtered once.
bool Filler::propagate(std::vector<int> queue) {
    // A call that failed may have left marks behind.
    queued_.assign(slots_.size(), false);
    std::vector<int> pending;
    for (int s : queue)
        if (!queued_[s]) queued_[s] = true, pending.push_back(s);
    std::vector<int> touched;
    while (!pending.empty()) {
        const int s = pending.back();
        pending.pop_back();
        // Unmarked before filtering, so that a later narrowing can queue it again; the sets only
        // shrink, so this ends.
        queued_[s] = false;
        touched.clear();
        if (!filter(s, touched)) return false;
        for (int o : touched)
            if (!queued_[o]) queued_[o] = true, pending.push_back(o);
    }
    return true;
}

bool Filler::dfs() {
    if (Clock::now() > deadline_ || ++nodes_ > maxNodes_) return false;
    int pick = -1;
    for (std::size_t s = 0; s < slots_.size(); ++s) {
        if (slots_[s].free || chosen_[s] >= 0) continue;
        if (pick < 0 || alive_[s] < alive_[pick]) pick = int(s);
    }
    if (pick < 0) return true;
    const int L = int(slots_[pick].cells.size());
    const std::vector<KanaSet> savedDom = dom_;
    const std::vector<std::uint32_t> savedAlive = alive_;
    const std::uint32_t tries = std::min<std::uint32_t>(alive_[pick], 8);
    // The candidates move about as others are filtered: keep the ones to try apart.
    std::vector<std::uint32_t> options(cand_[pick].begin(), cand_[pick].begin() + alive_[pick]);
    for (std::uint32_t t = 0, tried = 0; t < options.size() && tried < tries; ++t) {
        const Kana* w = dict_.words(L) + std::size_t(options[t]) * L;
        // A used word does not count as a try: of 10 candidates with 2 used, the other 8 are all
        // tried. Because of the cap of 8, false does not prove that no fill exists.
        if (used_.count(std::string(w, w + L))) continue;
        ++tried;
        for (int p = 0; p < L; ++p) {
            dom_[slots_[pick].cells[p]] = KanaSet();
            dom_[slots_[pick].cells[p]].add(w[p]);
        }
        // Set before propagate(), so that filter() leaves this run alone.
        chosen_[pick] = int(options[t]);
        const std::string word(w, w + L);
        used_.insert(word);
        std::vector<int> queue;
        for (int c : slots_[pick].cells)
            for (int o : cellSlots_[c])
                if (o != pick) queue.push_back(o);
        if (propagate(queue) && withinKana() && dfs()) return true;
        used_.erase(word);
        chosen_[pick] = -1;
        dom_ = savedDom;
        alive_ = savedAlive;
        if (Clock::now() > deadline_) return false;
    }
    return false;
}

}  // namespace vekkura::bench::generator
