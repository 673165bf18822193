#include "solver/search/search.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <random>

#include "solver/fitting/engine.h"
#include "solver/search/beliefs.h"
#include "solver/search/improve.h"
#include "solver/search/word_search.h"

namespace vekkura::solver {

namespace {

// Of the time limit, what the first phases may use: working out the fitting lists, the root
// beliefs and settling the propagation, and each search that takes every run as a word (when the
// answer may have words missing). The likeliest answer is looked for in the rest.
constexpr double kListShare = 0.3, kSettleShare = 0.4, kPlainShare = 0.02;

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

// One run of 解く, phase by phase.
class Solving {
public:
    Solving(const Problem& p, const Dictionary& dict, const SolveOptions& o)
        : p_(p),
          dict_(dict),
          o_(o),
          start_(Clock::now()),
          deadline_(Deadline::after(o.seconds, o.stop)) {}

    SolveResult run() {
        settle();
        searchEveryRunAWord();
        if (!o_.relax) return plainResult();
        scorer_.emplace(p_, dict_, *fitting_, *index_, o_.model);
        imp_.emplace(p_, dict_, *fitting_, *scorer_);
        for (std::size_t r = 0; r < p_.runs.size(); ++r)
            listed_ += fitting_->listed(r) && !(*fitting_)[r].empty();
        for (const Assignment& a : plain_.found) consider(a);
        if (settledFully_ && plain_.found.empty() && !deadline_.passed()) searchWithSoftRuns();
        fromBeliefs();
        if (!deadline_.passed() && spelledShare() < 1.0) searchWithoutUnspelled();
        if (bestScore_ == -std::numeric_limits<double>::infinity()) consider(plain_.kana);
        improve();
        return finish();
    }

private:
    Clock::time_point after(double share) const {
        return Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(o_.seconds * share));
    }
    double elapsed() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }
    void tell(SolvePhase phase, const SolveResult* best) const {
        if (o_.progress) o_.progress({phase, elapsed(), best});
    }

    // The fitting lists and the root propagation. Allowing for missing words, the runs the
    // beliefs take for missing ones are left soft: as constraints they would narrow their numbers
    // to wrong kana.
    void settle() {
        tell(SolvePhase::Lists, nullptr);
        index_.emplace(dict_);
        fitting_ = fittingWordsOfRuns(dict_, p_, givenDomains(p_), deadline_.by(after(kListShare)));
        if (o_.relax) {
            tell(SolvePhase::Beliefs, nullptr);
            rootBeliefs_.emplace(p_, dict_, *fitting_, o_.model.missing, o_.model.commonness);
            rootBeliefs_->update(kRootPasses, 1e-4, deadline_.by(after(kSettleShare)));
        }
        tell(SolvePhase::Propagation, nullptr);
        e_.emplace(p_, dict_, *fitting_);
        if (rootBeliefs_)
            for (std::size_t r = 0; r < p_.runs.size(); ++r)
                if (e_->isActive(int(r)) && rootBeliefs_->missingChance(int(r)) > kSoftChance)
                    e_->setSoft(int(r), true);
        e_->setDeadline(deadline_.by(after(kSettleShare)));
        settledFully_ = settleRoot(*e_, dropped_, false);
        for (int n : settledNumbers(p_, *e_)) settled_.emplace_back(n, e_->domains()[n].single());
    }

    // First every run that fits some word taken as a word.
    void searchEveryRunAWord() {
        if (!settledFully_) {
            plain_.timedOut = true;
            plain_.kana = kanaOf(p_, e_->domains(), *e_);
            return;
        }
        tell(SolvePhase::Search, nullptr);
        Search s(p_, *e_, o_, o_.relax ? deadline_.by(after(kPlainShare)) : deadline_);
        s.run();
        plain_.solutions = s.solutions();
        plain_.found = s.found();
        plain_.timedOut = s.timedOut();
        plain_.exhausted = !s.timedOut() && s.solutions() < o_.maxSolutions;
        if (s.bestCount() >= 0) plain_.kana = kanaOf(p_, s.best(), *e_);
    }

    // Without the likeliest answer looked for: the search's own result.
    SolveResult plainResult() {
        plain_.answer = plain_.kana;
        plain_.unknownRuns = unknownOf(p_, *e_);
        plain_.numbers = int(p_.numbers.size());
        for (int n : p_.numbers) plain_.assigned += plain_.kana[n] != kNoKana;
        for (const Run& run : p_.runs)
            plain_.runsFitted += spelledWord(*index_, run, plain_.kana) >= 0;
        plain_.seconds = elapsed();
        tell(SolvePhase::Done, &plain_);
        return plain_;
    }

    // Climbs from `a` and keeps the result when it is the best so far.
    void consider(Assignment a) {
        imp_->complete(a);
        const double v = imp_->climb(a, deadline_);
        if (v <= bestScore_) return;
        best_ = a;
        bestScore_ = v;
        const SolveResult r = resultOf(p_, *index_, *imp_, best_, bestScore_);
        tell(SolvePhase::Improving, &r);
    }

    double spelledShare() const {
        int spelled = 0;
        for (std::size_t r = 0; r < p_.runs.size(); ++r) spelled += scorer_->spells(int(r), best_);
        return listed_ ? double(spelled) / listed_ : 1.0;
    }

    // Without an answer, the search again, a run that runs out of words taken as missing.
    void searchWithSoftRuns() {
        tell(SolvePhase::Search, nullptr);
        SolveOptions several = o_;
        several.maxSolutions = kSearchAnswers;
        Search s(p_, *e_, several, deadline_.by(after(kSoftShare)),
                 std::max(kMinSoftRuns, int(listed_ * kSoftRunShare)));
        s.run();
        for (const Assignment& a : s.found()) consider(a);
        if (s.found().empty() && s.bestCount() >= 0) consider(kanaOf(p_, s.best(), *e_));
    }

    // While the best answer spells too few runs: the beliefs' guess from the settled numbers,
    // from the root, and then (an answer that spells too few runs has settled into a world of its
    // own) from noise.
    void fromBeliefs() {
        tell(SolvePhase::Beliefs, nullptr);
        if (!settled_.empty() && spelledShare() < kPlausibleShare && !deadline_.passed()) {
            Beliefs b(p_, dict_, *fitting_, o_.model.missing, o_.model.commonness);
            for (auto [n, k] : settled_) b.fix(n, k);
            consider(decimate(b, p_, deadline_));
        }
        if (spelledShare() < kPlausibleShare && !deadline_.passed())
            consider(decimate(*rootBeliefs_, p_, deadline_));
        const Deadline shakes = deadline_.by(after(kShakeShare));
        for (unsigned seed = 2;
             spelledShare() < kPlausibleShare && !shakes.passed() && seed < 2 + kShakeTries;
             ++seed) {
            Beliefs b(p_, dict_, *fitting_, o_.model.missing, o_.model.commonness);
            b.shake(seed);
            consider(decimate(b, p_, shakes));
        }
    }

    // The runs the best answer leaves unspelled are the likeliest to have their words missing:
    // without them, the search may find answers in which every other run spells a word.
    void searchWithoutUnspelled() {
        Engine again(p_, dict_, *fitting_);
        std::vector<int> droppedAgain;
        for (std::size_t r = 0; r < p_.runs.size(); ++r)
            if (!scorer_->spells(int(r), best_)) again.dropRun(int(r));
        again.setDeadline(deadline_.by(after(kPlainShare)));
        if (!settleRoot(again, droppedAgain, false)) return;
        SolveOptions several = o_;
        several.maxSolutions = kSearchAnswers;
        Search s(p_, again, several, deadline_.by(after(kPlainShare)));
        s.run();
        for (const Assignment& a : s.found()) consider(a);
    }

    void improve() {
        tell(SolvePhase::Improving, nullptr);
        std::mt19937 rng(1);
        bestScore_ =
            imp_->improve(best_, kStaleTries, deadline_, rng, [&](const Assignment& a, double v) {
                const SolveResult r = resultOf(p_, *index_, *imp_, a, v);
                tell(SolvePhase::Improving, &r);
            });
    }

    SolveResult finish() {
        tell(SolvePhase::Margins, nullptr);
        SolveResult out = resultOf(p_, *index_, *imp_, best_, bestScore_);
        // The search's solutions stand when the answer is one of them (their numbers that no run
        // taking part holds have no kana; the answer's may).
        auto isBest = [&](const Assignment& found) {
            for (int n : p_.numbers)
                if (found[n] != kNoKana && found[n] != best_[n]) return false;
            return true;
        };
        if (std::any_of(plain_.found.begin(), plain_.found.end(), isBest)) {
            out.solutions = plain_.solutions;
            out.found = plain_.found;
            out.exhausted = plain_.exhausted && dropped_.empty();
        }
        out.timedOut = deadline_.passed();
        out.seconds = elapsed();
        tell(SolvePhase::Done, &out);
        return out;
    }

    const Problem& p_;
    const Dictionary& dict_;
    const SolveOptions& o_;
    const Clock::time_point start_;
    const Deadline deadline_;
    std::optional<WordIndex> index_;
    std::optional<RunWords> fitting_;
    std::optional<Beliefs> rootBeliefs_;
    std::optional<Engine> e_;
    std::vector<int> dropped_;
    bool settledFully_ = false;
    std::vector<std::pair<int, Kana>> settled_;
    SolveResult plain_;
    std::optional<Scorer> scorer_;
    std::optional<Improver> imp_;
    Assignment best_{};
    double bestScore_ = -std::numeric_limits<double>::infinity();
    int listed_ = 0;  // runs with a list some word fits
};

}  // namespace

SolveResult solve(const Problem& p, const Dictionary& dict, const SolveOptions& o) {
    return Solving(p, dict, o).run();
}

std::vector<std::pair<int, Kana>> foundBeyondGiven(const Problem& p, const SolveResult& r) {
    std::vector<std::pair<int, Kana>> found;
    for (int n : p.numbers)
        if (p.given[n] == kNoKana && r.kana[n] != kNoKana) found.emplace_back(n, r.kana[n]);
    return found;
}

}  // namespace vekkura::solver
