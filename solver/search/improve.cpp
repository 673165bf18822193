/*
 * Hill climbing over whole answers, with trials made in place on one State: give() swaps kana and
 * logs it, delta() rescores the runs touched, then commit() books those scores or undo() rolls the
 * log back. commit() reads what the last delta() left behind, so no other delta() may come between
 * the two. climb() alternates word moves on unspelled runs with kana moves until a round gains
 * nothing, and improve() restarts it from respelled copies of the best answer. seen_ outlives the
 * single climbs and collects the scores that the margins are told from.
 */
#include "solver/search/improve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vekkura::solver {

namespace {

// A move is taken when it raises the score by more than this (rounding is no improvement).
constexpr double kGain = 1e-9;
// A run is respelled with another word when that changes at most this many of its numbers: more
// would rarely be better before the crossing runs follow, which the tries from a respelled run
// are for.
constexpr int kMaxWordChange = 3;
// Of those, the commonest this many are tried (the list is in that order): rarer ones are seldom
// the better answer and would take most of the time.
constexpr int kWordsTried = 48;

}  // namespace

// The arguments are kept by reference and must outlive the Improver. Which runs can be respelled
// is settled here once, so the fitting lists must not change afterwards.
Improver::Improver(const Problem& p, const Dictionary& dict, const RunWords& fitting,
                   const Scorer& s)
    : p_(p), dict_(dict), fitting_(fitting), score_(s) {
    const Domains d = givenDomains(p);
    for (int n : p.numbers)
        if (p.given[n] == kNoKana && !s.runsOf(n).empty() && !d[n].empty()) {
            free_.push_back(n);
            freeKana_ = freeKana_ | d[n];
        }
    for (std::size_t r = 0; r < p.runs.size(); ++r) {
        // Every run gets a shape, listed or not, so that shapes_ can be indexed by run.
        shapes_.emplace_back(p.runs[r]);
        if (fitting.listed(r) && !fitting[r].empty()) listedRuns_.push_back(int(r));
    }
    seen_.assign(std::size_t(kMaxNumber + 1) * kKanaCodes,
                 -std::numeric_limits<double>::infinity());
    stamp_.assign(p.runs.size(), 0);
}

// Scores every run from scratch; from here on total and runScore move only by the differences that
// commit() books.
void Improver::load(State& s, const Assignment& a) const {
    s.a = a;
    s.holder.fill(0);
    for (int n : p_.numbers)
        if (a[n] != kNoKana) s.holder[a[n]] = n;
    s.runScore.assign(p_.runs.size(), 0.0);
    s.total = 0;
    for (std::size_t r = 0; r < p_.runs.size(); ++r)
        s.total += s.runScore[r] = score_.run(int(r), a);
}

// Swapping keeps a kana from having two holders. With number 5 holding A and 9 holding B, giving B
// to 5 logs (5, A) and (9, B) and leaves 9 with A; had 5 held none, 9 would end up without a kana.
void Improver::give(State& s, int n, Kana k, std::vector<std::pair<int, Kana>>& log) const {
    const Kana old = s.a[n];
    if (old == k) return;
    const int y = s.holder[k];
    log.emplace_back(n, old);
    s.a[n] = k;
    s.holder[k] = n;
    if (y) {
        log.emplace_back(y, k);
        s.a[y] = old;
        if (old != kNoKana) s.holder[old] = y;
    } else if (old != kNoKana) {
        s.holder[old] = 0;
    }
}

// Leaves s as it is: the new scores wait in touched_ and fresh_ for commit(). A new tick makes all
// older stamps stale without clearing them, so a run through several logged numbers is scored
// once.
double Improver::delta(State& s, const std::vector<std::pair<int, Kana>>& log) {
    ++tick_;
    touched_.clear();
    fresh_.clear();
    double d = 0;
    for (const auto& [n, old] : log)
        for (int r : score_.runsOf(n)) {
            if (stamp_[r] == tick_) continue;
            stamp_[r] = tick_;
            const double v = score_.run(r, s.a);
            touched_.push_back(r);
            fresh_.push_back(v);
            d += v - s.runScore[r];
        }
    return d;
}

void Improver::commit(State& s) {
    for (std::size_t i = 0; i < touched_.size(); ++i) {
        // The old run score must be subtracted before the next line overwrites it.
        s.total += fresh_[i] - s.runScore[touched_[i]];
        s.runScore[touched_[i]] = fresh_[i];
    }
}

void Improver::undo(State& s, std::vector<std::pair<int, Kana>>& log) const {
    // Only the numbers logged held the kana that moved, before and after.
    for (const auto& entry : log)
        if (s.a[entry.first] != kNoKana && s.holder[s.a[entry.first]] == entry.first)
            s.holder[s.a[entry.first]] = 0;
    // A number can be logged twice, so its oldest entry must be written last. Respelling 4, 6, 8
    // from A, B, C to B, C, A logs (4, A), (6, B), (6, A), (8, C); backwards, 6 gets A and then
    // its first kana B.
    for (auto it = log.rbegin(); it != log.rend(); ++it) s.a[it->first] = it->second;
    for (const auto& entry : log)
        if (s.a[entry.first] != kNoKana) s.holder[s.a[entry.first]] = entry.first;
    log.clear();
}

// Reads the kana from s.a, so a trial must be remembered before undo(). Rejected trials count too,
// as they are the rivals a margin is measured against.
void Improver::remember(const State& s, double total) {
    for (int n : free_) {
        double& v = seen_[std::size_t(n) * kKanaCodes + s.a[n]];
        v = std::max(v, total);
    }
}

// Stays at -infinity when no answer seen gave n another kana, which makes a margin taken against
// it infinite.
double Improver::bestOther(int n, const Assignment& a) const {
    double best = -std::numeric_limits<double>::infinity();
    for (int k = 0; k < kKanaCodes; ++k)
        if (k != a[n]) best = std::max(best, seen_[std::size_t(n) * kKanaCodes + k]);
    return best;
}

void Improver::candidates(const State& s) {
    for (KanaSet& c : candidates_) c = KanaSet();
    for (int r : listedRuns_) {
        const RunShape& shape = shapes_[r];
        const int L = shape.length();
        const Kana* words = dict_.words(L);
        const std::size_t D = shape.distinct.size();
        for (std::uint32_t w : fitting_[r]) {
            const Kana* word = words + std::size_t(w) * L;
            int off = -1, diff = 0;
            // Counting stops at the second difference, since only words one number away matter.
            // For a run at A, B, C the word A, B, D adds D to the third number, while A, E, D adds
            // nothing.
            for (std::size_t j = 0; j < D && diff < 2; ++j)
                if (word[shape.distinct[j]] != s.a[shape.numbers[shape.distinct[j]]]) {
                    off = int(j);
                    ++diff;
                }
            if (diff == 1) {
                const std::uint8_t at = shape.distinct[std::size_t(off)];
                candidates_[shape.numbers[at]].add(word[at]);
            }
        }
    }
}

// The candidates are worked out once per sweep, though accepted moves change the runs under them.
// A stale one is still scored against the current state, so it is taken only for a real gain.
bool Improver::bestKanaMove(State& s) {
    bool improved = false;
    std::vector<std::pair<int, Kana>> log;
    candidates(s);
    for (int n : free_) {
        double best = kGain;
        Kana pick = kNoKana;
        for (Kana k : (candidates_[n] & freeKana_).members()) {
            if (k == s.a[n]) continue;
            give(s, n, k, log);
            const double d = delta(s, log);
            remember(s, s.total + d);
            if (d > best) best = d, pick = k;
            undo(s, log);
        }
        if (pick == kNoKana) continue;
        // delta() last scored the final kana tried, not the best one, so the pick is made and
        // scored again before commit().
        give(s, n, pick, log);
        delta(s, log);
        commit(s);
        // Entries left here would be rolled back by the next number's first undo().
        log.clear();
        improved = true;
    }
    return improved;
}

bool Improver::bestWordMove(State& s, int r) {
    const RunShape& shape = shapes_[r];
    const int L = shape.length();
    const Kana* words = dict_.words(L);
    std::vector<std::pair<int, Kana>> log;
    double best = kGain;
    std::uint32_t pick = 0;
    bool found = false;
    // Some number of the run keeps its kana: a word that changes every one is a guess for the
    // tries from a respelled run, not a step.
    const int most = std::min<int>(kMaxWordChange, int(shape.distinct.size()) - 1);
    // With five distinct numbers up to three may change, with three only two, and with two the
    // limit of one leaves nothing to try.
    if (most < 2) return false;  // one number changed is a kana move
    int tried = 0;
    for (std::uint32_t w : fitting_[r]) {
        if (tried == kWordsTried) break;
        const Kana* word = words + std::size_t(w) * L;
        int diff = 0;
        for (std::uint8_t j : shape.distinct)
            if (word[j] != s.a[shape.numbers[j]] && ++diff > most) break;
        if (diff < 2 || diff > most) continue;
        // Words skipped above do not count against the limit.
        ++tried;
        for (std::uint8_t j : shape.distinct) give(s, shape.numbers[j], word[j], log);
        const double d = delta(s, log);
        remember(s, s.total + d);
        if (d > best) best = d, pick = w, found = true;
        undo(s, log);
    }
    if (!found) return false;
    const Kana* word = words + std::size_t(pick) * L;
    for (std::uint8_t j : shape.distinct) give(s, shape.numbers[j], word[j], log);
    delta(s, log);
    commit(s);
    return true;
}

// Each accepted move raises the total by more than kGain, so the rounds end even without a
// deadline. Moves are committed or undone before the clock is looked at, so stopping early still
// leaves a whole answer.
double Improver::climb(Assignment& a, const Deadline& deadline) {
    State s;
    load(s, a);
    remember(s, s.total);
    DeadlineCheck clock(deadline, 4);
    for (bool improved = true; improved && !clock.passedNow();) {
        improved = false;
        // Runs that spell no word are respelled; a run that spells one changes with its
        // crossings, by kana moves.
        for (int r : listedRuns_) {
            if (clock.passed()) break;
            if (!score_.spells(r, s.a)) improved |= bestWordMove(s, r);
        }
        if (!clock.passed()) improved |= bestKanaMove(s);
    }
    a = s.a;
    return s.total;
}

void Improver::complete(Assignment& a) const {
    KanaSet used;
    // Used kana are gathered over all numbers before a gap is filled, so that none is handed out
    // twice.
    for (int n : p_.numbers) {
        if (p_.given[n] != kNoKana) a[n] = p_.given[n];
        if (a[n] != kNoKana) used.add(a[n]);
    }
    std::vector<Kana> order = freeKana_.members();
    std::stable_sort(order.begin(), order.end(), [&](Kana x, Kana y) {
        return score_.kana().logUnigram(x) > score_.kana().logUnigram(y);
    });
    // Numbers earlier in free_ get the likelier kana; once the kana run out, the rest stay without
    // one.
    for (int n : free_) {
        if (a[n] != kNoKana) continue;
        for (Kana k : order)
            if (!used.has(k)) {
                a[n] = k;
                used.add(k);
                break;
            }
    }
}

double Improver::improve(Assignment& best, int stale, const Deadline& deadline, std::mt19937& rng,
                         const std::function<void(const Assignment&, double)>& better) {
    double bestScore = climb(best, deadline);
    if (listedRuns_.empty()) return bestScore;
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int tries = 0; tries < stale && !deadline.passed(); ++tries) {
        // Each try starts from the best answer again, so a failed one leaves its trace only in
        // seen_.
        State s;
        load(s, best);
        // A run that spells no word is the likelier place of a wrong turn.
        std::vector<int> unspelled;
        for (int r : listedRuns_)
            if (!score_.spells(r, best)) unspelled.push_back(r);
        const std::vector<int>& from = !unspelled.empty() && u(rng) < 0.7 ? unspelled : listedRuns_;
        const int r = from[std::size_t(u(rng) * double(from.size())) % from.size()];
        // The cube below pulls the draw to the front: among 1000 words a draw of 0.5 gives index
        // 125, so half the tries use the first eighth of the list.
        const std::vector<std::uint32_t>& list = fitting_[r];
        // Commoner words first: the list is in that order.
        const std::size_t at =
            std::min(list.size() - 1, std::size_t(std::pow(u(rng), 3.0) * double(list.size())));
        const RunShape& shape = shapes_[r];
        const Kana* word = dict_.words(shape.length()) + std::size_t(list[at]) * shape.length();
        std::vector<std::pair<int, Kana>> log;
        // Unlike in bestWordMove(), every number of the run may change here; climb() then works on
        // the crossings.
        for (std::uint8_t j : shape.distinct) give(s, shape.numbers[j], word[j], log);
        Assignment a = s.a;
        const double v = climb(a, deadline);
        if (v > bestScore + kGain) {
            best = a;
            bestScore = v;
            // The loop's increment turns this into 0, so the full count of stale tries starts
            // over.
            tries = -1;
            if (better) better(best, bestScore);
        }
    }
    return bestScore;
}

}  // namespace vekkura::solver
