/*
 * Narrows the kana each number may take by testing the runs' words against the domains until
 * nothing changes. propagate takes runs from a queue and gives them to filter, which discards
 * words and narrows domains; eliminate takes a fixed kana from the other numbers, and both queue
 * the runs they affect. assume starts the same work from one guess, and saveAlive and restoreAlive
 * let a search step back. settleRoot repeats reset and propagate, leaving out runs until a pass
 * succeeds without losing one.
 */
#include "solver/fitting/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vekkura::solver {

namespace {
// Restarts of the root propagation, one per run left out, before the rest are left out as they
// run out of words (on 13 x 13 puzzles of the tuning word source, a tenth of whose runs are
// missing from the list, half needed 10 or more; a sweep leaves out about twice as many).
constexpr int kExactRestarts = 16;
}  // namespace

Engine::Engine(const Problem& p, const Dictionary& dict, const RunWords& fitting)
    : p_(p), dict_(dict), given_(givenDomains(p)) {
    const int runs = int(p.runs.size());
    std::vector<int> order;
    for (int r = 0; r < runs; ++r)
        if (!fitting[r].empty()) order.push_back(r);
    // Runs with the fewest words come first, so that a limited room holds as many runs as
    // possible; equal ones keep their order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return fitting[a].size() < fitting[b].size(); });
    slot_.assign(runs, -1);
    std::size_t room = kMaxLiveWords;
    for (int r : order) {
        // Later runs have at least as many words, so none of them would fit either. With room 10
        // and sizes 2, 3, 6, 7 the first two are taken, as 5 is left for 6.
        if (fitting[r].size() > room) break;
        room -= fitting[r].size();
        slot_[r] = int(states_.size());
        states_.push_back({RunShape(p.runs[r]), fitting[r]});
    }
    // active_ goes by run index again, not by size.
    for (int r = 0; r < runs; ++r)
        if (slot_[r] >= 0) active_.push_back(r);
    alive_.assign(runs, 0);
    for (int r : active_) {
        alive_[r] = std::uint32_t(states_[slot_[r]].words.size());
        const RunShape& shape = states_[slot_[r]].shape;
        // Going through distinct lists a run once per number, even where the number repeats in it.
        for (std::uint8_t i : shape.distinct) runsOf_[shape.numbers[i]].push_back(r);
    }
    inQueue_.assign(runs, false);
    soft_.assign(runs, false);
    d_ = given_;
}

bool Engine::inHardRun(int n) const {
    for (int r : runsOf_[n])
        if (!soft_[r]) return true;
    return false;
}

// Raising the counts is enough to revive the words, since filter only reorders them and erases
// none. Runs left out by dropRun stay out.
void Engine::reset() {
    d_ = given_;
    for (int r : active_) alive_[r] = std::uint32_t(states_[slot_[r]].words.size());
    for (auto& v : pruners_) v.clear();
    timedOut_ = false;
}

// Does nothing for a run that is already out. Its state stays in states_, because removing it
// would shift the slots of the others.
void Engine::dropRun(int r) {
    if (slot_[r] < 0) return;
    active_.erase(std::find(active_.begin(), active_.end(), r));
    for (int i : states_[slot_[r]].shape.distinct) {
        std::vector<int>& list = runsOf_[states_[slot_[r]].shape.numbers[i]];
        list.erase(std::remove(list.begin(), list.end(), r), list.end());
    }
    slot_[r] = -1;
}

// With dropping set, a run that has no words left is dropped and the work goes on; otherwise it
// ends the propagation with false.
bool Engine::propagate(bool all, bool recordPruners, std::vector<int>* dropping) {
    if (all)
        for (int r : active_) enqueue(r);
    failed_ = -1;
    DeadlineCheck clock(deadline_, 16);
    while (!queue_.empty()) {
        if (clock.passed()) {
            // True here only means that no contradiction was met so far: the domains may be wider
            // than a full run would leave them, so callers have to ask timedOut().
            timedOut_ = true;
            clearQueue();
            return true;
        }
        const int r = queue_.back();
        queue_.pop_back();
        inQueue_[r] = false;
        if (!filter(r, recordPruners)) {
            // Only a run out of words can be dropped this way. After a failed elimination some
            // number has no kana left, and leaving the run out would not bring it back.
            if (dropping && exhausted_) {
                dropping->push_back(r);
                dropRun(r);
                continue;
            }
            failed_ = r;
            clearQueue();
            return false;
        }
    }
    return true;
}

// Overwrites the domain and keeps no copy. After a failure domains and counts are partly narrowed,
// so a search must save both beforehand.
bool Engine::assume(int n, Kana k) {
    d_[n] = KanaSet();
    d_[n].add(k);
    for (int r : runsOf_[n]) enqueue(r);
    if (!eliminate(n, k)) {
        clearQueue();
        failed_ = -1;
        return false;
    }
    return propagate(false, false);
}

// The counts suffice because filter swaps only within the live words: the first saved words are
// still the same set later on. This holds until a reset, and dropRun would shift the positions
// that restoreAlive relies on.
std::vector<std::uint32_t> Engine::saveAlive() const {
    std::vector<std::uint32_t> out;
    out.reserve(active_.size());
    for (int r : active_) out.push_back(alive_[r]);
    return out;
}

void Engine::restoreAlive(const std::vector<std::uint32_t>& saved) {
    for (std::size_t i = 0; i < active_.size() && i < saved.size(); ++i)
        alive_[active_[i]] = saved[i];
}

// Run r must be active and contain n, as the search for the cell has no other end.
int Engine::support(int r, int n, Kana k) const {
    const RunState& s = states_[slot_[r]];
    const int L = s.shape.length();
    int pos = 0;
    while (s.shape.numbers[pos] != n) ++pos;
    const Kana* words = dict_.words(L);
    int c = 0;
    for (std::uint32_t i = 0; i < alive_[r]; ++i)
        c += words[std::size_t(s.words[i]) * L + pos] == k;
    return c;
}

// Adds to sums without clearing it, so a caller can gather several runs.
void Engine::addCommonness(int r, int n, std::array<double, kKanaCodes>& sums) const {
    static const std::array<double, 256> weight = [] {
        std::array<double, 256> w{};
        // Commonness 255 weighs 1, and every kPointsPerDecade points less divide the weight by
        // ten.
        for (int c = 0; c < 256; ++c)
            w[c] = std::pow(10.0, (c - 255) / double(Dictionary::kPointsPerDecade));
        return w;
    }();
    const RunState& s = states_[slot_[r]];
    const int L = s.shape.length();
    int pos = 0;
    while (s.shape.numbers[pos] != n) ++pos;
    const Kana* words = dict_.words(L);
    for (std::uint32_t i = 0; i < alive_[r]; ++i) {
        const std::uint32_t w = s.words[i];
        sums[words[std::size_t(w) * L + pos]] += weight[dict_.commonness(L, w)];
    }
}

// A kana fixed to one number is taken from every other number.
bool Engine::eliminate(int n, Kana k) {
    // Fixing one number can settle others. With domains {a}, {a, b}, {b, c}, fixing the first to a
    // leaves the second b and then the third c.
    std::vector<std::pair<int, Kana>> todo{{n, k}};
    while (!todo.empty()) {
        // Copied out, since pop_back destroys the entry.
        auto [m, kana] = todo.back();
        todo.pop_back();
        for (int o : p_.numbers) {
            if (o == m || !d_[o].has(kana)) continue;
            d_[o].remove(kana);
            // Returns with the work half done; the queued runs are left for the caller to clear.
            if (d_[o].empty()) return false;
            for (int r : runsOf_[o]) enqueue(r);
            if (d_[o].count() == 1) todo.emplace_back(o, d_[o].single());
        }
    }
    return true;
}

bool Engine::filter(int r, bool recordPruners) {
    RunState& s = states_[slot_[r]];
    const RunShape& shape = s.shape;
    const int L = shape.length();
    const Kana* words = dict_.words(L);
    std::uint32_t n = alive_[r];
    std::array<KanaSet, Dictionary::kMaxLength + 1> seen{};
    for (std::uint32_t i = 0; i < n;) {
        const Kana* w = words + std::size_t(s.words[i]) * L;
        if (!fitsDomains(w, shape, d_)) {
            // The word swapped in has not been tested yet, so i stays where it is.
            std::swap(s.words[i], s.words[--n]);
            continue;
        }
        for (std::uint8_t j : shape.distinct) seen[j].add(w[j]);
        ++i;
    }
    alive_[r] = n;
    // Tells propagate whether the words ran out or an elimination failed further down.
    exhausted_ = n == 0;
    if (exhausted_) return false;
    for (std::uint8_t j : shape.distinct) {
        const int num = shape.numbers[j];
        // Read afresh for each cell, because eliminate may have narrowed this number a moment ago.
        const KanaSet narrowed = d_[num] & seen[j];
        if (narrowed == d_[num]) continue;
        d_[num] = narrowed;
        if (recordPruners &&
            std::find(pruners_[num].begin(), pruners_[num].end(), r) == pruners_[num].end())
            pruners_[num].push_back(r);
        // Run r need not be queued for its own narrowing: its live words all lie within seen.
        for (int o : runsOf_[num])
            if (o != r) enqueue(o);
        if (narrowed.count() == 1 && !eliminate(num, narrowed.single())) return false;
    }
    return true;
}

// Every restart follows the loss of at least one run, so the loop ends. False means that time ran
// out, with the runs dropped so far still listed.
bool settleRoot(Engine& e, std::vector<int>& dropped, bool recordPruners) {
    for (int restarts = 0;; ++restarts) {
        e.reset();
        // After a few restarts the runs that run out of words are left out as the propagation
        // goes on, and a fresh one checks the rest: a grid whose runs contradict each other
        // everywhere would take a restart for each.
        const bool sweep = restarts >= kExactRestarts;
        const std::size_t before = dropped.size();
        if (e.propagate(true, recordPruners, sweep ? &dropped : nullptr)) {
            if (e.timedOut()) return false;
            // A run dropped midway has already narrowed domains, so only a pass that dropped none
            // counts as settled.
            if (dropped.size() == before) return true;
            continue;
        }
        if (e.failed() < 0) {
            // Two numbers forced to one kana: leave out the run that last narrowed things, which
            // the queue does not tell; drop the most constrained run instead.
            int worst = -1;
            std::uint32_t least = UINT32_MAX;
            for (int r : e.active())
                if (e.alive(r) < least) least = e.alive(r), worst = r;
            if (worst < 0) return true;
            dropped.push_back(worst);
            e.dropRun(worst);
            continue;
        }
        dropped.push_back(e.failed());
        e.dropRun(e.failed());
    }
}

// A number left with one kana by elimination alone, in no active run, is not reported.
std::vector<int> settledNumbers(const Problem& p, const Engine& e) {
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
