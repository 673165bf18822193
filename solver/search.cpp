#include "solver/search.h"

#include <algorithm>
#include <chrono>

#include "solver/engine.h"
#include "solver/guess.h"

namespace vekkura::solver {

namespace {

// Of the time limit, what the phases before the guess may use: working out the fitting lists,
// settling the propagation at the root, and the search that takes every run as a word (when the
// result may instead be guessed with words missing). The guess has the rest.
constexpr double kListShare = 0.3, kSettleShare = 0.4, kPlainShare = 0.1;

class Search {
public:
    Search(const Problem& p, Engine& e, const SolveOptions& o, const Deadline& deadline)
        : p_(p), e_(e), o_(o), deadline_(deadline) {
        e_.setDeadline(deadline);
    }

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
        if (e_.timedOut() || ((nodes_++ & 63) == 0 && deadline_.passed())) timedOut_ = true;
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
        if (stop()) return;  // also after a propagation cut short, which proves nothing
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
            if (e_.alive(r) < e_.alive(tight)) tight = r;
        std::vector<std::pair<int, Kana>> order;
        for (Kana k : e_.domains()[pick].members())
            order.emplace_back(-e_.support(tight, pick, k), k);
        std::sort(order.begin(), order.end());

        const Domains saved = e_.domains();
        const std::vector<std::uint32_t> savedAlive = e_.saveAlive();
        for (auto [negSupport, k] : order) {
            if (negSupport == 0) continue;
            if (e_.assume(pick, k)) {
                noteState();
                dfs();
            }
            e_.domains() = saved;
            e_.restoreAlive(savedAlive);
            if (stop()) return;
        }
    }

    const Problem& p_;
    Engine& e_;
    const SolveOptions& o_;
    Deadline deadline_;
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
    auto after = [&](double share) {
        return Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(o.seconds * share));
    };
    const Deadline deadline = Deadline::after(o.seconds, o.stop);
    const WordIndex index(dict);
    const RunWords fitting =
        fittingWordsOfRuns(dict, p, givenDomains(p), deadline.by(after(kListShare)));
    Engine e(p, dict, fitting);
    e.setDeadline(deadline.by(after(kSettleShare)));
    std::vector<int> dropped;
    const bool settledFully = settleRoot(e, dropped, false);
    std::vector<std::pair<int, Kana>> settled;
    for (int n : settledNumbers(p, e)) settled.emplace_back(n, e.domains()[n].single());

    // First every run that fits some word taken as a word; with no run left out and a solution
    // found, that is the answer.
    SolveResult out;
    if (settledFully) {
        Search s(p, e, o, o.relax ? deadline.by(after(kPlainShare)) : deadline);
        s.run();
        out.solutions = s.solutions();
        out.found = s.found();
        out.timedOut = s.timedOut();
        out.exhausted = !s.timedOut() && s.solutions() < o.maxSolutions;
        if (s.bestCount() >= 0) out.kana = kanaOf(p, s.best(), e);
    } else {
        out.timedOut = true;
        out.kana = kanaOf(p, e.domains(), e);
    }
    out.unknownRuns = unknownOf(p, e);

    if (o.relax && (out.solutions == 0 || !dropped.empty())) {
        // Some run's word is not in the list: the likeliest assignment, unless the search's own
        // spells as many runs.
        const Guess g = guessWithMissingWords(p, dict, fitting, index, settled, deadline);
        const int plain = out.solutions > 0 ? scoreOf(p, index, out.kana).spelled : -1;
        if (g.spelled > plain) {
            out.kana = supported(p, g);
            out.unknownRuns = g.unspelled;
            out.solutions = 0;
            out.found.clear();
            out.exhausted = false;
        }
        out.timedOut = deadline.passed();
    }
    out.numbers = int(p.numbers.size());
    for (int n : p.numbers) out.assigned += out.kana[n] != kNoKana;
    out.runsFitted = scoreOf(p, index, out.kana).spelled;
    out.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return out;
}

std::vector<std::pair<int, Kana>> foundBeyondGiven(const Problem& p, const SolveResult& r) {
    std::vector<std::pair<int, Kana>> found;
    for (int n : p.numbers)
        if (p.given[n] == kNoKana && r.kana[n] != kNoKana) found.emplace_back(n, r.kana[n]);
    return found;
}

}  // namespace vekkura::solver
