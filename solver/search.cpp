#include "solver/search.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <random>

#include "solver/engine.h"
#include "solver/beliefs.h"
#include "solver/improve.h"

namespace vekkura::solver {

namespace {

// Of the time limit, what the first phases may use: working out the fitting lists, the root
// beliefs and settling the propagation, and each search that takes every run as a word (when the
// answer may have words missing). The likeliest answer is looked for in the rest.
constexpr double kListShare = 0.3, kSettleShare = 0.4, kPlainShare = 0.02;

// A search for answers in which every run spells a word, the numbers with the fewest kana left
// first. With `softRuns`, a run that runs out of words under the choices made is taken to have
// its word missing: it is made soft (the propagation leaves it alone) for the rest of that branch,
// up to that many runs, and the branch's state is worked out again without it.
class Search {
public:
    Search(const Problem& p, Engine& e, const SolveOptions& o, const Deadline& deadline,
           int softRuns = 0)
        : p_(p), e_(e), o_(o), deadline_(deadline), softRuns_(softRuns) {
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

    // The state of the path's choices under the soft runs, from the start; false at a
    // contradiction (with failed() as propagate() tells it).
    bool rebuild() {
        ++epoch_;
        e_.reset();
        if (!e_.propagate(true, false)) return false;
        for (auto [n, k] : path_)
            if (!e_.assume(n, k)) return false;
        return true;
    }

    // Tries number n with kana k: on a run out of words, makes it soft and works the state out
    // again, while soft runs are left to spend.
    bool tryKana(int n, Kana k) {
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

    void dfs() {
        if (stop()) return;  // also after a propagation cut short, which proves nothing
        // Most constrained number first: fewest kana left, then most runs through it.
        int pick = -1;
        for (int n : p_.numbers) {
            const int c = e_.domains()[n].count();
            if (c <= 1 || !e_.inHardRun(n)) continue;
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
        std::vector<std::pair<double, Kana>> order;
        if (o_.relax) {
            // Looking for the likeliest answer: first the kana whose words are commonest in all
            // the runs through the number together.
            std::vector<std::array<double, kKanaCodes>> sums;
            for (int r : e_.runsOf(pick))
                if (!e_.isSoft(r)) {
                    sums.emplace_back();
                    sums.back().fill(0.0);
                    e_.addCommonness(r, pick, sums.back());
                }
            for (Kana k : e_.domains()[pick].members()) {
                double v = 0;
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

        Domains saved = e_.domains();
        std::vector<std::uint32_t> savedAlive = e_.saveAlive();
        const std::size_t savedSoft = soft_.size();
        int savedEpoch = epoch_;
        for (auto [rank, k] : order) {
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
            // A state worked out again below has moved the live words about: the counts alone
            // no longer tell this one's, so it is worked out again too.
            if (epoch_ != savedEpoch) {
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

    const Problem& p_;
    Engine& e_;
    const SolveOptions& o_;
    Deadline deadline_;
    int softRuns_;
    std::vector<std::array<Kana, kMaxNumber + 1>> found_;
    Domains best_{};
    int bestCount_ = -1;
    int solutions_ = 0;
    bool timedOut_ = false;
    std::uint64_t nodes_ = 0;
    std::vector<std::pair<int, Kana>> path_;  // the choices made, from the root
    std::vector<int> soft_;                   // the runs made soft on the path
    int epoch_ = 0;                           // how many times a state was worked out again
};

std::array<Kana, kMaxNumber + 1> kanaOf(const Problem& p, const Domains& d, const Engine& e) {
    std::array<Kana, kMaxNumber + 1> k{};
    for (int n : p.numbers) {
        if (p.given[n] != kNoKana) k[n] = p.given[n];
        else if (d[n].count() == 1 && !e.runsOf(n).empty()) k[n] = d[n].single();
    }
    return k;
}

// A number is sure when the best answer seen that gives it another kana is this much less
// likely (a factor of 160,000), in an answer that spells this share of the runs. On 13 x 13
// puzzles of the tuning word source, 0.2 % of the numbers so marked were wrong at 10, none at 15.
constexpr double kSureMargin = 12;
constexpr double kSureSpelled = 0.9;
// Respelled runs in a row that find no better answer, after which the search ends early.
constexpr int kStaleTries = 12;
// Of the runs some word fits under NumTbl, the share an answer must spell to be taken rather
// than tried again from shaken beliefs (a real puzzle misses a few words of any list, a wrong
// world far more), those tries at most, and the share of the time they may take.
constexpr double kPlausibleShare = 0.85;
constexpr unsigned kShakeTries = 6;
constexpr double kShakeShare = 0.5;
// The beliefs' passes before the root propagation, and how likely a run must be to be missing
// for it to be left soft there.
constexpr int kRootPasses = 20;
constexpr double kSoftChance = 0.5;
// Answers a search that allows for missing words gathers, and the share of the time it may take.
constexpr int kSearchAnswers = 8;
constexpr double kSoftShare = 0.1;
// Runs such a search may take as missing: a share of the runs a word fits, some at least.
constexpr double kSoftRunShare = 0.15;
constexpr int kMinSoftRuns = 3;

// The result of answer `a`: the kana that some spelled run backs, the margins and what is sure.
SolveResult resultOf(const Problem& p, const WordIndex& index, const Improver& imp,
                     const Assignment& a, double score) {
    SolveResult out;
    out.answer = a;
    out.score = score;
    for (std::size_t r = 0; r < p.runs.size(); ++r) {
        if (spelledWord(index, p.runs[r], a) < 0) {
            out.unknownRuns.push_back(int(r));
            continue;
        }
        ++out.runsFitted;
        for (int n : p.runs[r].numbers) out.kana[n] = a[n];
    }
    for (int n : p.numbers)
        if (p.given[n] != kNoKana) out.kana[n] = out.answer[n] = p.given[n];
    // An answer that leaves more runs unspelled than a real puzzle lacks words may be a wrong
    // world as a whole, however far its numbers are from the answers seen around it.
    const bool plausible = out.runsFitted >= kSureSpelled * double(p.runs.size());
    for (int n : imp.free()) {
        if (a[n] == kNoKana) continue;
        out.margin[n] = score - imp.bestOther(n, a);
        out.sure[n] = plausible && out.margin[n] >= kSureMargin;
    }
    out.numbers = int(p.numbers.size());
    for (int n : p.numbers) out.assigned += out.kana[n] != kNoKana;
    return out;
}

}  // namespace

SolveResult solve(const Problem& p, const Dictionary& dict, const SolveOptions& o) {
    const Clock::time_point start = Clock::now();
    auto after = [&](double share) {
        return Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(o.seconds * share));
    };
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    auto tell = [&](SolvePhase phase, const SolveResult* best) {
        if (o.progress) o.progress({phase, elapsed(), best});
    };
    const Deadline deadline = Deadline::after(o.seconds, o.stop);
    tell(SolvePhase::Lists, nullptr);
    const WordIndex index(dict);
    const RunWords fitting =
        fittingWordsOfRuns(dict, p, givenDomains(p), deadline.by(after(kListShare)));
    // Allowing for missing words, the runs the beliefs take for missing ones are left soft: as
    // constraints they would narrow their numbers to wrong kana.
    std::optional<Beliefs> rootBeliefs;
    if (o.relax) {
        tell(SolvePhase::Beliefs, nullptr);
        rootBeliefs.emplace(p, dict, fitting, o.model.missing, o.model.commonness);
        rootBeliefs->update(kRootPasses, 1e-4, deadline.by(after(kSettleShare)));
    }
    tell(SolvePhase::Propagation, nullptr);
    Engine e(p, dict, fitting);
    if (rootBeliefs)
        for (std::size_t r = 0; r < p.runs.size(); ++r)
            if (e.isActive(int(r)) && rootBeliefs->missingChance(int(r)) > kSoftChance)
                e.setSoft(int(r), true);
    e.setDeadline(deadline.by(after(kSettleShare)));
    std::vector<int> dropped;
    const bool settledFully = settleRoot(e, dropped, false);
    std::vector<std::pair<int, Kana>> settled;
    for (int n : settledNumbers(p, e)) settled.emplace_back(n, e.domains()[n].single());

    // First every run that fits some word taken as a word.
    SolveResult plain;
    if (settledFully) {
        tell(SolvePhase::Search, nullptr);
        Search s(p, e, o, o.relax ? deadline.by(after(kPlainShare)) : deadline);
        s.run();
        plain.solutions = s.solutions();
        plain.found = s.found();
        plain.timedOut = s.timedOut();
        plain.exhausted = !s.timedOut() && s.solutions() < o.maxSolutions;
        if (s.bestCount() >= 0) plain.kana = kanaOf(p, s.best(), e);
    } else {
        plain.timedOut = true;
        plain.kana = kanaOf(p, e.domains(), e);
    }
    if (!o.relax) {
        plain.answer = plain.kana;
        plain.unknownRuns = unknownOf(p, e);
        plain.numbers = int(p.numbers.size());
        for (int n : p.numbers) plain.assigned += plain.kana[n] != kNoKana;
        for (const Run& run : p.runs) plain.runsFitted += spelledWord(index, run, plain.kana) >= 0;
        plain.seconds = elapsed();
        tell(SolvePhase::Done, &plain);
        return plain;
    }

    const Scorer scorer(p, dict, fitting, index, o.model);
    Improver imp(p, dict, fitting, scorer);
    Assignment best{};
    double bestScore = -std::numeric_limits<double>::infinity();
    auto consider = [&](Assignment a) {
        imp.complete(a);
        const double v = imp.climb(a, deadline);
        if (v <= bestScore) return;
        best = a;
        bestScore = v;
        const SolveResult r = resultOf(p, index, imp, best, bestScore);
        tell(SolvePhase::Improving, &r);
    };
    int listed = 0;
    for (std::size_t r = 0; r < p.runs.size(); ++r)
        listed += fitting.listed(r) && !fitting[r].empty();
    for (const Assignment& a : plain.found) consider(a);
    // Without an answer, the search again, a run that runs out of words taken as missing.
    if (settledFully && plain.found.empty() && !deadline.passed()) {
        tell(SolvePhase::Search, nullptr);
        SolveOptions several = o;
        several.maxSolutions = kSearchAnswers;
        Search s(p, e, several, deadline.by(after(kSoftShare)),
                 std::max(kMinSoftRuns, int(listed * kSoftRunShare)));
        s.run();
        for (const Assignment& a : s.found()) consider(a);
        if (s.found().empty() && s.bestCount() >= 0) consider(kanaOf(p, s.best(), e));
    }
    auto spelledShare = [&] {
        int spelled = 0;
        for (std::size_t r = 0; r < p.runs.size(); ++r) spelled += scorer.spells(int(r), best);
        return listed ? double(spelled) / listed : 1.0;
    };
    tell(SolvePhase::Beliefs, nullptr);
    if (!settled.empty() && spelledShare() < kPlausibleShare && !deadline.passed()) {
        Beliefs b(p, dict, fitting, o.model.missing, o.model.commonness);
        for (auto [n, k] : settled) b.fix(n, k);
        consider(decimate(b, p, deadline));
    }
    if (spelledShare() < kPlausibleShare && !deadline.passed())
        consider(decimate(*rootBeliefs, p, deadline));
    // An answer that spells too few runs has settled into a world of its own: the beliefs start
    // again from noise.
    const Deadline shakes = deadline.by(after(kShakeShare));
    for (unsigned seed = 2;
         spelledShare() < kPlausibleShare && !shakes.passed() && seed < 2 + kShakeTries; ++seed) {
        Beliefs b(p, dict, fitting, o.model.missing, o.model.commonness);
        b.shake(seed);
        consider(decimate(b, p, shakes));
    }
    // The runs the best answer leaves unspelled are the likeliest to have their words missing:
    // without them, the search may find answers in which every other run spells a word.
    if (!deadline.passed() && spelledShare() < 1.0) {
        Engine again(p, dict, fitting);
        std::vector<int> droppedAgain;
        for (std::size_t r = 0; r < p.runs.size(); ++r)
            if (!scorer.spells(int(r), best)) again.dropRun(int(r));
        again.setDeadline(deadline.by(after(kPlainShare)));
        if (settleRoot(again, droppedAgain, false)) {
            SolveOptions several = o;
            several.maxSolutions = kSearchAnswers;
            Search s(p, again, several, deadline.by(after(kPlainShare)));
            s.run();
            for (const Assignment& a : s.found()) consider(a);
        }
    }
    if (bestScore == -std::numeric_limits<double>::infinity()) consider(plain.kana);
    tell(SolvePhase::Improving, nullptr);
    std::mt19937 rng(1);
    bestScore = imp.improve(best, kStaleTries, deadline, rng, [&](const Assignment& a, double v) {
        const SolveResult r = resultOf(p, index, imp, a, v);
        tell(SolvePhase::Improving, &r);
    });
    tell(SolvePhase::Margins, nullptr);

    SolveResult out = resultOf(p, index, imp, best, bestScore);
    // The search's solutions stand when the answer is one of them (their numbers that no run
    // taking part holds have no kana; the answer's may).
    auto isBest = [&](const Assignment& found) {
        for (int n : p.numbers)
            if (found[n] != kNoKana && found[n] != best[n]) return false;
        return true;
    };
    if (std::any_of(plain.found.begin(), plain.found.end(), isBest)) {
        out.solutions = plain.solutions;
        out.found = plain.found;
        out.exhausted = plain.exhausted && dropped.empty();
    }
    out.timedOut = deadline.passed();
    out.seconds = elapsed();
    tell(SolvePhase::Done, &out);
    return out;
}

std::vector<std::pair<int, Kana>> foundBeyondGiven(const Problem& p, const SolveResult& r) {
    std::vector<std::pair<int, Kana>> found;
    for (int n : p.numbers)
        if (p.given[n] == kNoKana && r.kana[n] != kNoKana) found.emplace_back(n, r.kana[n]);
    return found;
}

}  // namespace vekkura::solver
