#include "solver/search.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace vekkura::solver {

namespace {

using Clock = std::chrono::steady_clock;

// The runs that take part, each with its candidate words as a sparse set: the live words are the
// first `alive` entries, so a backtrack only restores the counts.
class Engine {
public:
    Engine(const Problem& p, const Dictionary& dict, const std::vector<bool>& active)
        : p_(p), dict_(dict), given_(givenDomains(p)) {
        for (std::size_t r = 0; r < p.runs.size(); ++r) {
            RunState s{RunShape(p.runs[r]), {}};
            s.words = fittingWords(dict, p.runs[r], given_);
            shapes_.push_back(std::move(s));
            if (active[r] && !shapes_.back().words.empty()) active_.push_back(int(r));
        }
        alive_.assign(p.runs.size(), 0);
        for (int r : active_) {
            alive_[r] = std::uint32_t(shapes_[r].words.size());
            for (std::uint8_t i : shapes_[r].shape.distinct)
                runsOf_[shapes_[r].shape.numbers[i]].push_back(r);
        }
        inQueue_.assign(p.runs.size(), false);
        pruners_.fill({});
        d_ = given_;
    }

    // Runs with no fitting word under NumTbl alone, and the ones left out on the way.
    bool isActive(int r) const {
        return std::find(active_.begin(), active_.end(), r) != active_.end();
    }
    const std::vector<int>& active() const { return active_; }

    // Back to NumTbl's domains with every run's words live.
    void reset() {
        d_ = given_;
        for (int r : active_) alive_[r] = std::uint32_t(shapes_[r].words.size());
        for (auto& v : pruners_) v.clear();
    }

    void dropRun(int r) {
        active_.erase(std::find(active_.begin(), active_.end(), r));
        for (auto& list : runsOf_) list.erase(std::remove(list.begin(), list.end(), r), list.end());
    }

    // Runs the queue (every active run when `all`) to its end. False at a contradiction, with
    // failed() the run that ran out of words (-1 when two numbers were forced to one kana).
    bool propagate(bool all, bool recordPruners) {
        if (all)
            for (int r : active_) enqueue(r);
        failed_ = -1;
        while (!queue_.empty()) {
            const int r = queue_.back();
            queue_.pop_back();
            inQueue_[r] = false;
            if (!filter(r, recordPruners)) {
                failed_ = r;
                clearQueue();
                return false;
            }
        }
        return true;
    }

    // Fixes number n to kana k and propagates.
    bool assume(int n, Kana k) {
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

    int failed() const { return failed_; }
    Domains& domains() { return d_; }
    std::vector<std::uint32_t>& alive() { return alive_; }
    const std::vector<int>& runsOf(int n) const { return runsOf_[n]; }
    const std::vector<int>& pruners(int n) const { return pruners_[n]; }
    const Domains& given() const { return given_; }

    // How many live words of run r have kana k where number n stands.
    int support(int r, int n, Kana k) const {
        const RunState& s = shapes_[r];
        const int L = s.shape.length();
        int pos = 0;
        while (s.shape.numbers[pos] != n) ++pos;
        const Kana* words = dict_.words(L);
        int c = 0;
        for (std::uint32_t i = 0; i < alive_[r]; ++i)
            c += words[std::size_t(s.words[i]) * L + pos] == k;
        return c;
    }

private:
    struct RunState {
        RunShape shape;
        std::vector<std::uint32_t> words;
    };

    void enqueue(int r) {
        if (!inQueue_[r]) {
            inQueue_[r] = true;
            queue_.push_back(r);
        }
    }
    void clearQueue() {
        for (int r : queue_) inQueue_[r] = false;
        queue_.clear();
    }

    // A kana fixed to one number is taken from every other number.
    bool eliminate(int n, Kana k) {
        std::vector<std::pair<int, Kana>> todo{{n, k}};
        while (!todo.empty()) {
            auto [m, kana] = todo.back();
            todo.pop_back();
            for (int o : p_.numbers) {
                if (o == m || !d_[o].has(kana)) continue;
                d_[o].remove(kana);
                if (d_[o].empty()) return false;
                for (int r : runsOf_[o]) enqueue(r);
                if (d_[o].count() == 1) todo.emplace_back(o, d_[o].single());
            }
        }
        return true;
    }

    bool filter(int r, bool recordPruners) {
        RunState& s = shapes_[r];
        const RunShape& shape = s.shape;
        const int L = shape.length();
        const Kana* words = dict_.words(L);
        std::uint32_t n = alive_[r];
        std::array<KanaSet, Dictionary::kMaxLength + 1> seen{};
        for (std::uint32_t i = 0; i < n;) {
            const Kana* w = words + std::size_t(s.words[i]) * L;
            if (!fitsDomains(w, shape, d_)) {
                std::swap(s.words[i], s.words[--n]);
                continue;
            }
            for (std::uint8_t j : shape.distinct) seen[j].add(w[j]);
            ++i;
        }
        alive_[r] = n;
        if (n == 0) return false;
        for (std::uint8_t j : shape.distinct) {
            const int num = shape.numbers[j];
            const KanaSet narrowed = d_[num] & seen[j];
            if (narrowed == d_[num]) continue;
            d_[num] = narrowed;
            if (recordPruners &&
                std::find(pruners_[num].begin(), pruners_[num].end(), r) == pruners_[num].end())
                pruners_[num].push_back(r);
            for (int o : runsOf_[num])
                if (o != r) enqueue(o);
            if (narrowed.count() == 1 && !eliminate(num, narrowed.single())) return false;
        }
        return true;
    }

    const Problem& p_;
    const Dictionary& dict_;
    Domains given_;
    Domains d_;
    std::vector<RunState> shapes_;
    std::vector<int> active_;
    std::vector<std::uint32_t> alive_;
    std::array<std::vector<int>, kMaxNumber + 1> runsOf_;
    std::array<std::vector<int>, kMaxNumber + 1> pruners_;
    std::vector<int> queue_;
    std::vector<bool> inQueue_;
    int failed_ = -1;
};

// Propagates from NumTbl; every run that runs out of words is left out and the propagation
// starts again, so a run whose word is not in the list never makes the result wrong by itself.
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

std::vector<bool> allRuns(const Problem& p) { return std::vector<bool>(p.runs.size(), true); }

std::vector<int> unknownOf(const Problem& p, const Engine& e) {
    std::vector<int> out;
    for (std::size_t r = 0; r < p.runs.size(); ++r)
        if (!e.isActive(int(r))) out.push_back(int(r));
    return out;
}

class Search {
public:
    Search(const Problem& p, Engine& e, const SolveOptions& o, Clock::time_point deadline)
        : p_(p), e_(e), o_(o), deadline_(deadline), failures_(p.runs.size(), 0) {}

    void run() {
        noteState();
        dfs();
    }

    bool timedOut() const { return timedOut_; }
    int solutions() const { return solutions_; }
    const Domains& best() const { return best_; }
    int bestCount() const { return bestCount_; }
    const std::vector<int>& failures() const { return failures_; }
    const std::vector<std::array<Kana, kMaxNumber + 1>>& found() const { return found_; }

private:
    bool stop() {
        if (timedOut_ || solutions_ >= o_.maxSolutions) return true;
        if ((nodes_++ & 63) == 0 && Clock::now() >= deadline_) timedOut_ = true;
        return timedOut_;
    }

    void noteState() {
        int c = 0;
        for (int n : p_.numbers)
            if (e_.domains()[n].count() == 1 && !e_.runsOf(n).empty()) ++c;
        if (c > bestCount_) {
            bestCount_ = c;
            best_ = e_.domains();
        }
    }

    void dfs() {
        if (stop()) return;
        // Most constrained number first: fewest kana left, then most runs through it.
        int pick = -1;
        for (int n : p_.numbers) {
            const int c = e_.domains()[n].count();
            if (c <= 1 || e_.runsOf(n).empty()) continue;
            if (pick < 0 || c < e_.domains()[pick].count() ||
                (c == e_.domains()[pick].count() && e_.runsOf(n).size() > e_.runsOf(pick).size()))
                pick = n;
        }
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
        // Try first the kana most words of its tightest run have there.
        int tight = e_.runsOf(pick).front();
        for (int r : e_.runsOf(pick))
            if (e_.alive()[r] < e_.alive()[tight]) tight = r;
        std::vector<std::pair<int, Kana>> order;
        for (Kana k : e_.domains()[pick].members())
            order.emplace_back(-e_.support(tight, pick, k), k);
        std::sort(order.begin(), order.end());

        const Domains saved = e_.domains();
        const std::vector<std::uint32_t> savedAlive = e_.alive();
        for (auto [negSupport, k] : order) {
            if (negSupport == 0) continue;
            if (e_.assume(pick, k)) {
                noteState();
                dfs();
            } else if (e_.failed() >= 0) {
                ++failures_[e_.failed()];
            }
            e_.domains() = saved;
            e_.alive() = savedAlive;
            if (stop()) return;
        }
    }

    const Problem& p_;
    Engine& e_;
    const SolveOptions& o_;
    Clock::time_point deadline_;
    std::vector<int> failures_;
    std::vector<std::array<Kana, kMaxNumber + 1>> found_;
    Domains best_{};
    int bestCount_ = -1;
    int solutions_ = 0;
    bool timedOut_ = false;
    std::uint64_t nodes_ = 0;
};

bool spells(const Problem& p, const Dictionary& dict, const Run& run,
            const std::array<Kana, kMaxNumber + 1>& kana) {
    const int L = int(run.numbers.size());
    std::vector<Kana> w;
    for (int n : run.numbers) {
        if (n == 0 || kana[n] == kNoKana) return false;
        w.push_back(kana[n]);
    }
    (void)p;
    const Kana* words = dict.words(L);
    for (std::size_t i = 0, c = dict.count(L); i < c; ++i)
        if (std::memcmp(words + i * L, w.data(), L) == 0) return true;
    return false;
}

}  // namespace

HintResult findHints(const Problem& p, const Dictionary& dict) {
    Engine e(p, dict, allRuns(p));
    std::vector<int> dropped;
    settleRoot(e, dropped, true);
    HintResult out;
    out.unknownRuns = unknownOf(p, e);
    for (int n : p.numbers) {
        if (p.given[n] != kNoKana || e.domains()[n].count() != 1 || e.runsOf(n).empty()) continue;
        Hint h{n, e.domains()[n].single(), e.pruners(n)};
        std::sort(h.runs.begin(), h.runs.end());
        out.forced.push_back(std::move(h));
    }
    return out;
}

SolveResult solve(const Problem& p, const Dictionary& dict, const SolveOptions& o) {
    const Clock::time_point start = Clock::now();
    const auto deadline = start + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(o.seconds));
    Engine e(p, dict, allRuns(p));
    SolveResult out;
    Domains best{};
    int bestCount = -1;
    for (;;) {
        std::vector<int> dropped;
        settleRoot(e, dropped, false);
        Search s(p, e, o, deadline);
        s.run();
        if (s.bestCount() > bestCount || s.solutions() > 0) {
            bestCount = s.bestCount();
            best = s.best();
        }
        out.solutions = s.solutions();
        out.found = s.found();
        out.timedOut = s.timedOut();
        out.exhausted = !s.timedOut() && s.solutions() < o.maxSolutions;
        if (s.solutions() > 0 || s.timedOut() || !o.relax || e.active().empty()) break;
        // No assignment fits every run: leave out the run that failed most and search again.
        const auto& f = s.failures();
        int worst = e.active().front();
        for (int r : e.active())
            if (f[r] > f[worst]) worst = r;
        e.dropRun(worst);
        out.exhausted = false;
    }
    for (int n : p.numbers) {
        if (p.given[n] != kNoKana) out.kana[n] = p.given[n];
        else if (bestCount >= 0 && best[n].count() == 1 && !e.runsOf(n).empty())
            out.kana[n] = best[n].single();
    }
    out.numbers = int(p.numbers.size());
    for (int n : p.numbers) out.assigned += out.kana[n] != kNoKana;
    out.unknownRuns = unknownOf(p, e);
    for (const Run& run : p.runs) out.runsFitted += spells(p, dict, run, out.kana);
    out.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return out;
}

}  // namespace vekkura::solver
