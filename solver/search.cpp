#include "solver/search.h"

#include <algorithm>
#include <chrono>

#include "solver/engine.h"
#include "solver/guess.h"

namespace vekkura::solver {

namespace {

using Clock = std::chrono::steady_clock;

// Of the time limit, what the search that takes every run as a word may use when the result may
// instead be guessed with words missing.
constexpr double kPlainShare = 0.1;

class Search {
public:
    Search(const Problem& p, Engine& e, const SolveOptions& o, Clock::time_point deadline)
        : p_(p), e_(e), o_(o), deadline_(deadline) {}

    void run() {
        noteState();
        dfs();
    }

    bool timedOut() const { return timedOut_; }
    int solutions() const { return solutions_; }
    const Domains& best() const { return best_; }
    int bestCount() const { return bestCount_; }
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
    std::vector<std::array<Kana, kMaxNumber + 1>> found_;
    Domains best_{};
    int bestCount_ = -1;
    int solutions_ = 0;
    bool timedOut_ = false;
    std::uint64_t nodes_ = 0;
};

std::array<Kana, kMaxNumber + 1> kanaOf(const Problem& p, const Domains& d, const Engine& e) {
    std::array<Kana, kMaxNumber + 1> k{};
    for (int n : p.numbers) {
        if (p.given[n] != kNoKana) k[n] = p.given[n];
        else if (d[n].count() == 1 && !e.runsOf(n).empty()) k[n] = d[n].single();
    }
    return k;
}

// The guess, keeping a kana only for numbers that some run it spells holds: a number whose every
// run is left unspelled has no evidence for its kana.
std::array<Kana, kMaxNumber + 1> supported(const Problem& p, const Guess& g) {
    std::array<Kana, kMaxNumber + 1> k{};
    std::vector<bool> spelled(p.runs.size(), true);
    for (int r : g.unspelled) spelled[r] = false;
    for (std::size_t r = 0; r < p.runs.size(); ++r)
        if (spelled[r])
            for (int n : p.runs[r].numbers) k[n] = g.kana[n];
    for (int n : p.numbers)
        if (p.given[n] != kNoKana) k[n] = p.given[n];
    return k;
}

}  // namespace

SolveResult solve(const Problem& p, const Dictionary& dict, const SolveOptions& o) {
    const Clock::time_point start = Clock::now();
    auto after = [&](double seconds) {
        return start +
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    };
    const auto deadline = after(o.seconds);
    const RunWords fitting = fittingWordsOfRuns(dict, p, givenDomains(p));
    Engine e(p, dict, fitting);
    std::vector<int> dropped;
    settleRoot(e, dropped, false);
    std::vector<std::pair<int, Kana>> settled;
    for (int n : settledNumbers(p, e)) settled.emplace_back(n, e.domains()[n].single());

    // First every run that fits some word taken as a word; with no run left out and a solution
    // found, that is the answer.
    Search s(p, e, o, o.relax ? std::min(deadline, after(o.seconds * kPlainShare)) : deadline);
    s.run();
    SolveResult out;
    out.solutions = s.solutions();
    out.found = s.found();
    out.timedOut = s.timedOut();
    out.exhausted = !s.timedOut() && s.solutions() < o.maxSolutions;
    if (s.bestCount() >= 0) out.kana = kanaOf(p, s.best(), e);
    out.unknownRuns = unknownOf(p, e);

    if (o.relax && (s.solutions() == 0 || !dropped.empty())) {
        // Some run's word is not in the list: the likeliest assignment, unless the search's own
        // spells as many runs.
        const Guess g = guessWithMissingWords(p, dict, fitting, settled, deadline);
        const int plain = s.solutions() > 0 ? scoreOf(p, dict, fitting, out.kana).spelled : -1;
        if (g.spelled > plain) {
            out.kana = supported(p, g);
            out.unknownRuns = g.unspelled;
            out.solutions = 0;
            out.found.clear();
            out.exhausted = false;
        }
        out.timedOut = Clock::now() >= deadline;
    }
    out.numbers = int(p.numbers.size());
    for (int n : p.numbers) out.assigned += out.kana[n] != kNoKana;
    out.runsFitted = scoreOf(p, dict, fitting, out.kana).spelled;
    out.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return out;
}

}  // namespace vekkura::solver
