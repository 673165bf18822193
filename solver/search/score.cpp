#include "solver/search/score.h"

#include <algorithm>
#include <cmath>

namespace vekkura::solver {

namespace {

// Added to every count of a kana pair: pairs the list never shows stay possible.
constexpr double kPairSmoothing = 0.5;
// A run with a number that has no kana (more numbers than kana): worse than any string, so that
// no answer gains by taking a kana away.
constexpr double kNoKanaScore = -1000;
// Strings remembered at most (40 bytes each); past it the memory starts afresh.
constexpr std::size_t kCacheRoom = std::size_t(1) << 20;

double logAddExp(double a, double b) {
    const double hi = std::max(a, b);
    return hi + std::log1p(std::exp(std::min(a, b) - hi));
}

}  // namespace

KanaModel::KanaModel(const Dictionary& dict) : pair_(std::size_t(kKanaCodes) * kKanaCodes, 0.0) {
    const int A = alphabetSize();
    std::vector<double> count(std::size_t(kKanaCodes) * kKanaCodes, 0.0);
    std::array<double, kKanaCodes> single{};
    for (int L = 2; L <= dict.maxLength(); ++L) {
        const Kana* w = dict.words(L);
        for (std::size_t i = 0, n = dict.count(L); i < n; ++i, w += L) {
            int prev = kStart;
            for (int j = 0; j < L; ++j) {
                count[std::size_t(prev) * kKanaCodes + w[j]] += 1;
                single[w[j]] += 1;
                prev = w[j];
            }
            count[std::size_t(prev) * kKanaCodes + kEnd] += 1;
        }
    }
    // log P(next | previous) over the kana 1 to A and the end.
    for (int prev = 0; prev <= A; ++prev) {
        double total = 0;
        for (int next = 1; next <= A; ++next)
            total += count[std::size_t(prev) * kKanaCodes + next] + kPairSmoothing;
        total += count[std::size_t(prev) * kKanaCodes + kEnd] + kPairSmoothing;
        for (int next = 1; next <= A; ++next)
            pair_[std::size_t(prev) * kKanaCodes + next] =
                std::log((count[std::size_t(prev) * kKanaCodes + next] + kPairSmoothing) / total);
        pair_[std::size_t(prev) * kKanaCodes + kEnd] =
            std::log((count[std::size_t(prev) * kKanaCodes + kEnd] + kPairSmoothing) / total);
    }
    double all = 0;
    for (int k = 1; k <= A; ++k) all += single[k] + kPairSmoothing;
    unigram_.fill(std::log(kPairSmoothing / all));
    for (int k = 1; k <= A; ++k) unigram_[k] = std::log((single[k] + kPairSmoothing) / all);

    // The chance of each length: `at` is the chance of each last kana after L kana, kept summing
    // to 1 under a running scale.
    logLength_.assign(Dictionary::kMaxLength + 1, -1e300);
    std::vector<double> at(A + 1, 0.0), next(A + 1, 0.0);
    double sum = 0;
    for (int k = 1; k <= A; ++k) sum += at[k] = std::exp(pair(kStart, k));
    for (int k = 1; k <= A; ++k) at[k] /= sum;
    double logScale = std::log(sum);
    for (int L = 1; L <= Dictionary::kMaxLength; ++L) {
        double ends = 0;
        for (int k = 1; k <= A; ++k) ends += at[k] * std::exp(pair(k, kEnd));
        logLength_[L] = logScale + std::log(std::max(ends, 1e-300));
        std::fill(next.begin(), next.end(), 0.0);
        for (int k = 1; k <= A; ++k)
            for (int j = 1; j <= A; ++j) next[j] += at[k] * std::exp(pair(k, j));
        sum = 0;
        for (int j = 1; j <= A; ++j) sum += next[j];
        for (int j = 1; j <= A; ++j) at[j] = next[j] / sum;
        logScale += std::log(sum);
    }
}

double KanaModel::logString(const Kana* s, int L) const {
    double sum = 0;
    int prev = kStart;
    for (int i = 0; i < L; ++i) {
        sum += pair(prev, s[i]);
        prev = s[i];
    }
    return sum + pair(prev, kEnd);
}

MissingWords::MissingWords(const Dictionary& dict, const WordIndex& index, const KanaModel& kana,
                           const ScoreModel& model)
    : dict_(dict), index_(index), kana_(kana), commonness_(model.commonness) {
    logWordPiece_ = std::log(model.pieceWord);
    logStringPiece_ = std::log(1 - model.pieceWord);
    logGoOn_ = std::log(1 - model.pieceEnd);
    // The weight of every word (taken against the commonest a word can be), in all and per
    // length: the chance that a piece that is a word has that length.
    const int maxL = Dictionary::kMaxLength;
    std::vector<double> byLength(maxL + 1, 0.0);
    double total = 0;
    for (int L = 2; L <= std::min(dict.maxLength(), maxL); ++L)
        for (std::size_t i = 0, n = dict.count(L); i < n; ++i) {
            const double w =
                std::exp(commonness_ * std::log(10.0) * (double(dict.commonness(L, i)) - 255.0) /
                         Dictionary::kPointsPerDecade);
            byLength[L] += w;
            total += w;
        }
    logTotal_ = std::log(std::max(total, 1e-300));
    // The chance that pieces make up exactly L kana (the ends left out: they cancel).
    std::vector<double> piece(maxL + 1, 0.0), exact(maxL + 1, 0.0);
    for (int l = 1; l <= maxL; ++l)
        piece[l] = model.pieceWord * (total > 0 ? byLength[l] / total : 0) +
                   (1 - model.pieceWord) * std::exp(kana.logLength(l));
    logLength_.assign(maxL + 1, 0.0);
    for (int L = 1; L <= maxL; ++L) {
        exact[L] = piece[L];
        for (int l = 1; l < L; ++l) exact[L] += exact[L - l] * (1 - model.pieceEnd) * piece[l];
        logLength_[L] = std::log(std::max(exact[L], 1e-300));
    }
}

double MissingWords::logLikelihood(const Kana* s, int L) const {
    // at[j]: log of the chance that pieces make up the first j kana.
    std::array<double, Dictionary::kMaxLength + 1> at;
    at.fill(-1e300);
    at[0] = 0;
    for (int j = 1; j <= L; ++j)
        for (int i = 0; i < j; ++i) {
            if (at[i] <= -1e299) continue;
            const int l = j - i;
            double p = logStringPiece_ + kana_.logString(s + i, l);
            if (l >= 2) {
                const long w = index_.find(s + i, l);
                if (w >= 0)
                    p = logAddExp(p, logWordPiece_ +
                                         commonness_ * std::log(10.0) *
                                             (double(dict_.commonness(l, std::size_t(w))) - 255.0) /
                                             Dictionary::kPointsPerDecade -
                                         logTotal_);
            }
            at[j] = logAddExp(at[j], at[i] + (i > 0 ? logGoOn_ : 0.0) + p);
        }
    return at[L] - logLength_[L];
}

Scorer::Scorer(const Problem& p, const Dictionary& dict, const RunWords& fitting,
               const WordIndex& index, const ScoreModel& model)
    : p_(p),
      dict_(dict),
      index_(index),
      model_(model),
      kana_(dict),
      missingWords_(dict, index, kana_, model_) {
    const std::size_t runs = p.runs.size();
    logWordShare_.assign(runs, 0.0);
    listed_.assign(runs, false);
    for (std::size_t r = 0; r < runs; ++r) {
        const Run& run = p.runs[r];
        std::vector<int> seen;
        for (int n : run.numbers)
            if (std::find(seen.begin(), seen.end(), n) == seen.end()) {
                seen.push_back(n);
                runsOf_[n].push_back(int(r));
            }
        if (!fitting.listed(r) || fitting[r].empty()) continue;
        const int L = int(run.numbers.size());
        double total = 0;
        for (std::uint32_t w : fitting[r]) total += std::exp(weightOf(L, w));
        listed_[r] = true;
        logWordShare_[r] = std::log(1 - model_.missing) - std::log(total);
    }
    cache_.assign(std::size_t(1) << 12, Known{});
}

double Scorer::weightOf(int L, std::size_t w) const {
    return model_.commonness * std::log(10.0) * (double(dict_.commonness(L, w)) - 255.0) /
           Dictionary::kPointsPerDecade;
}

const Scorer::Known& Scorer::known(const Kana* s, int L) const {
    // Two hashes of independent seeds: strings that share both are as good as never met.
    std::uint64_t h = 1469598103934665603ull ^ std::uint64_t(L),
                  c = 0x9E3779B97F4A7C15ull * (L + 1);
    for (int i = 0; i < L; ++i) {
        h = (h ^ s[i]) * 1099511628211ull;
        c = (c + s[i] + 1) * 0xBF58476D1CE4E5B9ull;
        c ^= c >> 27;
    }
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    if (h == 0) h = 1;  // 0 marks an empty slot
    std::size_t mask = cache_.size() - 1;
    std::size_t at = h & mask;
    while (cache_[at].key != 0 && (cache_[at].key != h || cache_[at].check != c))
        at = (at + 1) & mask;
    if (cache_[at].key == h) return cache_[at];
    if (2 * (cached_ + 1) > cache_.size()) {
        // Grow, or start afresh once the strings seen fill the room.
        std::vector<Known> old;
        if (cache_.size() < kCacheRoom) old.swap(cache_);
        cache_.assign(std::max(cache_.size(), old.size() * 2), Known{});
        if (cache_.empty()) cache_.assign(kCacheRoom, Known{});
        cached_ = 0;
        mask = cache_.size() - 1;
        for (const Known& k : old)
            if (k.key) {
                std::size_t i = k.key & mask;
                while (cache_[i].key) i = (i + 1) & mask;
                cache_[i] = k;
                ++cached_;
            }
        at = h & mask;
        while (cache_[at].key != 0) at = (at + 1) & mask;
    }
    Known& k = cache_[at];
    k.key = h;
    k.check = c;
    k.word = index_.find(s, L);
    k.missing = std::log(model_.missing) + missingWords_.logLikelihood(s, L);
    ++cached_;
    return k;
}

double Scorer::run(int r, const Assignment& a) const {
    const Run& run = p_.runs[r];
    const int L = int(run.numbers.size());
    if (L > Dictionary::kMaxLength) return 0;
    Kana s[Dictionary::kMaxLength];
    for (int i = 0; i < L; ++i) {
        const int n = run.numbers[i];
        if (n == 0) return 0;
        if (a[n] == kNoKana) return kNoKanaScore;
        s[i] = a[n];
    }
    const Known& k = known(s, L);
    if (!listed_[r] || k.word < 0) return k.missing;
    return logAddExp(logWordShare_[r] + weightOf(L, std::size_t(k.word)), k.missing);
}

bool Scorer::spells(int r, const Assignment& a) const {
    return spelledWord(index_, p_.runs[r], a) >= 0;
}

double Scorer::total(const Assignment& a) const {
    double sum = 0;
    for (std::size_t r = 0; r < p_.runs.size(); ++r) sum += run(int(r), a);
    return sum;
}

}  // namespace vekkura::solver
