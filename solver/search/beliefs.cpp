/*
 * Estimates a kana for each number by passing messages between numbers and runs. A number's belief
 * is its prior times the exclusion weight times the messages of its runs; send divides a run's own
 * message back out of that belief, so beliefs and messages must be kept in step by recompute.
 * update repeats the passes, and fix narrows the priors and drops words that became impossible.
 * decimate drives it all, alternating fix and update until each number that a run can speak for is
 * settled or time runs out.
 */
#include "solver/search/beliefs.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace vekkura::solver {

Beliefs::Beliefs(const Problem& p, const Dictionary& dict, const RunWords& fitting, double share,
                 double commonness)
    : numbers_(p.numbers) {
    const Domains d = givenDomains(p);
    // Only kana that some number may still take get an index, which keeps each vector K_ entries
    // long. Other kana stay at -1.
    KanaSet all;
    for (int n : p.numbers) all = all | d[n];
    indexOf_.fill(-1);
    for (Kana k : all.members()) {
        indexOf_[k] = K_++;
        kanaOf_.push_back(k);
    }
    for (int n : p.numbers) {
        // Priors are plain 1 or 0 for allowed or not; recompute does the scaling.
        prior_[n].assign(K_, 0.0);
        for (Kana k : d[n].members()) prior_[n][indexOf_[k]] = 1.0;
        fixed_[n] = p.given[n] != kNoKana;
    }
    // A free number may take any kana left to it: that many strings of kana make a run.
    double freeKana = 0;
    for (int n : p.numbers)
        if (!fixed_[n]) freeKana = std::max(freeKana, double(d[n].count()));
    // The runs that take part, tightest first, while their words and messages fit the room.
    std::vector<std::size_t> order;
    for (std::size_t r = 0; r < p.runs.size(); ++r)
        if (!fitting[r].empty()) order.push_back(r);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return fitting[a].size() < fitting[b].size();
    });
    std::size_t room = kMaxBeliefBytes;
    std::vector<bool> takes(p.runs.size(), false);
    runOf_.assign(p.runs.size(), -1);
    for (std::size_t r : order) {
        const std::size_t D = RunShape(p.runs[r]).distinct.size();
        // One byte per distinct number of each word, plus one message of K_ doubles per distinct
        // number. With 1000 words, 4 distinct numbers and 46 kana that is 4000 + 1472 bytes.
        const std::size_t bytes = fitting[r].size() * D + D * std::size_t(K_) * sizeof(double);
        if (bytes > room) break;
        room -= bytes;
        takes[r] = true;
    }
    for (std::size_t r = 0; r < p.runs.size(); ++r) {
        if (!takes[r]) continue;
        const RunShape shape(p.runs[r]);
        const std::vector<std::uint32_t>& fit = fitting[r];
        RunModel m;
        for (std::uint8_t j : shape.distinct) m.numbers.push_back(shape.numbers[j]);
        const int L = shape.length();
        const Kana* words = dict.words(L);
        m.words.reserve(fit.size() * m.numbers.size());
        m.weight.reserve(fit.size());
        // Each word weighs as often as it is met, relative to the run's commonest.
        int top = 0;
        for (std::uint32_t w : fit) top = std::max(top, int(dict.commonness(L, w)));
        double total = 0;
        for (std::uint32_t w : fit) {
            // A number repeated in the run is stored once. The words must come from the same
            // domains as the priors: a kana outside them has index -1, which would turn into 255
            // here.
            for (std::uint8_t j : shape.distinct)
                m.words.push_back(std::uint8_t(indexOf_[words[std::size_t(w) * L + j]]));
            // The commonest word weighs 1. At commonness 0.5, a word kPointsPerDecade points below
            // it weighs 10 to the power -0.5, about 0.32.
            const double pi = std::pow(10.0, commonness * (int(dict.commonness(L, w)) - top) /
                                                 double(Dictionary::kPointsPerDecade));
            m.weight.push_back(float(pi));
            total += pi;
        }
        int freeCount = 0;
        for (int n : m.numbers) freeCount += !fixed_[n];
        // All words together weigh 1 - share and all strings together weigh share. With share 0.1
        // and three free numbers of up to 40 kana, one string weighs 0.1 / 64000.
        m.wordWeight = (1 - share) / total;
        m.stringWeight = share / std::pow(std::max(1.0, freeKana), freeCount);
        // Messages start even and above zero; send divides by them.
        m.toNumber.assign(m.numbers.size(), std::vector<double>(K_, 1.0 / K_));
        const int at = int(runs_.size());
        m.run = int(r);
        runOf_[r] = at;
        for (std::size_t s = 0; s < m.numbers.size(); ++s)
            places_[m.numbers[s]].push_back({at, int(s)});
        runs_.push_back(std::move(m));
    }
    // weighOthers reads the beliefs at the start of the first pass, so they have to exist by then.
    for (int n : p.numbers) recompute(n);
}

void Beliefs::weighOthers() {
    // No two numbers share a kana: each number's belief in k is weighed by how likely it is that
    // no other number has k (taking the others apart, as the runs' messages are).
    std::vector<double> none(K_, 0.0);
    // The floor keeps a belief of 1 from giving minus infinity, which could not be subtracted out
    // again below.
    auto logFree = [](double b) { return std::log(std::max(1e-12, 1.0 - b)); };
    for (int n : numbers_)
        for (int k = 0; k < K_; ++k) none[k] += logFree(belief_[n][k]);
    // Taking a number's own term out of the full sum leaves the product over the others. Beliefs
    // 0.5, 0.2 and 0 in one kana give the weights 0.8, 0.5 and 0.4.
    for (int n : numbers_) {
        exclusion_[n].resize(K_);
        for (int k = 0; k < K_; ++k) exclusion_[n][k] = std::exp(none[k] - logFree(belief_[n][k]));
    }
}

void Beliefs::recompute(int n) {
    std::vector<double>& b = belief_[n];
    b = prior_[n];
    // Empty until the first weighOthers, when there is nothing to weigh by yet.
    if (!exclusion_[n].empty())
        for (int k = 0; k < K_; ++k) b[k] *= exclusion_[n][k];
    for (const Place& at : places_[n]) {
        const std::vector<double>& m = runs_[at.run].toNumber[at.slot];
        for (int k = 0; k < K_; ++k) b[k] *= m[k];
    }
    double sum = 0;
    for (double v : b) sum += v;
    // If no kana is left, the belief stays all zero, and best reports kNoKana for it.
    if (sum > 0)
        for (double& v : b) v /= sum;
}

void Beliefs::send(RunModel& m, double& moved) {
    const std::size_t D = m.numbers.size();
    std::vector<float>& in = in_;
    std::vector<float>& sums = sums_;
    // What each number says to this run: its belief without this run's own message.
    in.assign(D * K_, 0.0f);
    for (std::size_t s = 0; s < D; ++s) {
        const std::vector<double>& b = belief_[m.numbers[s]];
        const std::vector<double>& mine = m.toNumber[s];
        double total = 0;
        // Without this division the run would hear its own message back as if it were fresh
        // evidence.
        for (int k = 0; k < K_; ++k) total += in[s * K_ + k] = float(b[k] / mine[k]);
        if (total > 0)
            for (int k = 0; k < K_; ++k) in[s * K_ + k] = float(in[s * K_ + k] / total);
    }
    sums.assign(D * K_, 0.0f);
    prefix_.resize(D + 1);
    suffix_.resize(D + 1);
    double spelled = 0;
    for (std::size_t w = 0, i = 0; w < m.words.size(); w += D, ++i) {
        const std::uint8_t* k = &m.words[w];
        // The word's weight enters through prefix_[0] alone, so each product below holds it
        // exactly once.
        prefix_[0] = m.weight[i];
        for (std::size_t s = 0; s < D; ++s) prefix_[s + 1] = prefix_[s] * in[s * K_ + k[s]];
        suffix_[D] = 1;
        for (std::size_t s = D; s-- > 0;) suffix_[s] = suffix_[s + 1] * in[s * K_ + k[s]];
        // Prefix times suffix is the product over all slots but s, found without dividing by an
        // input that may be 0. For inputs 0.5, 0.2, 0.1 and weight 1, slot 1 gets 0.5 * 0.1 =
        // 0.05.
        for (std::size_t s = 0; s < D; ++s) sums[s * K_ + k[s]] += prefix_[s] * suffix_[s + 1];
        spelled += prefix_[D];
    }
    // The messages in are each a distribution: the strings together weigh stringWeight.
    m.missing = m.stringWeight / (m.stringWeight + m.wordWeight * spelled);
    for (std::size_t s = 0; s < D; ++s) {
        std::vector<double>& old = m.toNumber[s];
        double total = 0;
        for (int k = 0; k < K_; ++k) total += m.wordWeight * sums[s * K_ + k] + m.stringWeight;
        for (int k = 0; k < K_; ++k) {
            const double fresh = (m.wordWeight * sums[s * K_ + k] + m.stringWeight) / total;
            // Moving only halfway damps swings between passes: old 0.2 and fresh 0.6 give 0.4. The
            // largest such step is what update compares with its tolerance.
            const double v = 0.5 * old[k] + 0.5 * fresh;
            moved = std::max(moved, std::abs(v - old[k]));
            old[k] = v;
        }
    }
}

bool Beliefs::update(int passes, double tolerance, const Deadline& deadline) {
    DeadlineCheck clock(deadline, 8);
    for (int pass = 0; pass < passes; ++pass) {
        weighOthers();
        double moved = 0;
        bool cut = false;
        // Beliefs stay unchanged while the runs send, so the order of the runs does not affect a
        // full pass.
        for (RunModel& m : runs_) {
            if (clock.passed()) {
                cut = true;
                break;
            }
            send(m, moved);
        }
        // Needed even after a cut: some messages have already changed, and the next send divides
        // them out of these beliefs.
        for (int n : numbers_) recompute(n);
        if (cut) return false;
        if (moved < tolerance) break;
    }
    return true;
}

void Beliefs::fix(int n, Kana k) {
    // A kana not in play gives -1; number n then has an all-zero prior, and no other number loses
    // anything.
    const int i = indexOf_[k];
    for (int o : numbers_) {
        if (o == n) {
            std::fill(prior_[o].begin(), prior_[o].end(), 0.0);
            if (i >= 0) prior_[o][i] = 1.0;
        } else if (i >= 0 && !fixed_[o]) {
            prior_[o][i] = 0.0;
        }
    }
    fixed_[n] = true;
    // Words that now hold a kana some number cannot take weigh nothing: leave them out.
    for (RunModel& m : runs_) {
        const std::size_t D = m.numbers.size();
        std::size_t kept = 0;
        for (std::size_t w = 0, i = 0; w < m.words.size(); w += D, ++i) {
            bool possible = true;
            for (std::size_t s = 0; s < D && possible; ++s)
                possible = prior_[m.numbers[s]][m.words[w + s]] > 0;
            if (!possible) continue;
            // Packs the kept words in place; kept never runs ahead of w, so words still to be
            // tested stay intact. The weights are packed alongside, while wordWeight keeps its
            // value.
            std::copy_n(&m.words[w], D, &m.words[kept]);
            m.weight[kept / D] = m.weight[i];
            kept += D;
        }
        m.words.resize(kept);
        m.weight.resize(kept / std::max<std::size_t>(D, 1));
    }
    // The messages are still those from before the fix; the next update brings them in line.
    for (int o : numbers_) recompute(o);
}

void Beliefs::shake(unsigned seed) {
    std::mt19937 rng(seed);
    // Skewed noise, so that each message leans hard towards a few kana: mild noise settles back
    // into the same world.
    std::uniform_real_distribution<double> noise(0.0, 1.0);
    for (RunModel& m : runs_)
        for (auto& msg : m.toNumber) {
            double total = 0;
            // The fourth power turns 0.5 into 0.06 and 0.9 into 0.66. The small addend keeps each
            // entry above zero for the division in send.
            for (double& v : msg) total += v = std::pow(noise(rng), 4.0) + 1e-6;
            for (double& v : msg) v /= total;
        }
    for (int n : numbers_) recompute(n);
}

// For a run that takes part, this is 0 until the first pass has reached it.
double Beliefs::missingChance(int r) const {
    return runOf_[r] < 0 ? 1.0 : runs_[std::size_t(runOf_[r])].missing;
}

std::pair<Kana, double> Beliefs::best(int n, const KanaSet& excluded) const {
    if (places_[n].empty() || belief_[n].empty()) return {kNoKana, 0.0};
    int pick = -1;
    // On equal beliefs the kana with the lower index wins.
    for (int k = 0; k < K_; ++k)
        if (!excluded.has(kanaOf_[k]) && (pick < 0 || belief_[n][k] > belief_[n][pick])) pick = k;
    if (pick < 0 || belief_[n][pick] <= 0) return {kNoKana, 0.0};
    return {kanaOf_[pick], belief_[n][pick]};
}

}  // namespace vekkura::solver

namespace vekkura::solver {

namespace {
// Beliefs this sure are taken all at once: they are as good as certain, and it saves passes.
constexpr double kSure = 0.999;
constexpr int kRootPasses = 50, kStepPasses = 10;
}  // namespace

std::array<Kana, kMaxNumber + 1> decimate(Beliefs& b, const Problem& p, const Deadline& deadline) {
    b.update(kRootPasses, 1e-4, deadline);
    for (;;) {
        if (deadline.passed()) break;
        int pick = -1;
        double surest = -1;
        Kana kana = kNoKana;
        for (int n : p.numbers) {
            if (b.isFixed(n) || !b.inSomeRun(n)) continue;
            const auto [k, pr] = b.best(n);
            if (k != kNoKana && pr > surest) surest = pr, pick = n, kana = k;
        }
        if (pick < 0) break;
        b.fix(pick, kana);
        KanaSet taken;
        taken.add(kana);
        // Each fix recomputes the beliefs, so numbers later in this loop are judged with the
        // earlier ones already settled.
        for (int n : p.numbers) {
            if (b.isFixed(n) || !b.inSomeRun(n)) continue;
            const auto [k, pr] = b.best(n);
            if (k != kNoKana && pr >= kSure && !taken.has(k)) {
                b.fix(n, k);
                taken.add(k);
            }
        }
        // Messages carry over from the round before, so fewer passes are used than at the root.
        // Each round fixes at least one number, which ends the loop.
        b.update(kStepPasses, 1e-4, deadline);
    }
    std::array<Kana, kMaxNumber + 1> out{};
    KanaSet taken;
    for (int n : p.numbers)
        if (b.isFixed(n)) {
            // A fixed number has a single kana left in its prior, so best returns that one, or
            // kNoKana if the number is in no run that takes part.
            out[n] = b.best(n).first;
            if (out[n] != kNoKana) taken.add(out[n]);
        }
    // Out of time: the numbers left, surest first, each its likeliest kana still free.
    for (;;) {
        int pick = -1;
        double surest = -1;
        Kana kana = kNoKana;
        for (int n : p.numbers) {
            if (b.isFixed(n) || !b.inSomeRun(n) || out[n] != kNoKana) continue;
            // Beliefs are no longer updated here, so the excluded set alone keeps a kana from
            // being handed out twice. A number with no free kana of positive belief is left at
            // kNoKana.
            const auto [k, pr] = b.best(n, taken);
            if (k != kNoKana && pr > surest) surest = pr, pick = n, kana = k;
        }
        if (pick < 0) break;
        out[pick] = kana;
        taken.add(kana);
    }
    return out;
}

}  // namespace vekkura::solver
