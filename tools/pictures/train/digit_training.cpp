/*
 * Fits what surrounds the digit reader's convolutional network: a dense network with one hidden
 * ReLU layer, trained by gradient descent, and k-means centres with a distance limit for each
 * digit. DigitParams owns the tensors, and model() hands out pointers into them, so the forward
 * pass sees each training step without a copy. trainCheck only supplies a backward pass and an
 * accuracy measure to the shared sgd loop. fitUnlikeness picks its glyphs by what p.net reads
 * right, so that network has to be trained first; the checking network plays no part in it.
 */
#include "tools/pictures/train/digit_training.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <omp.h>

namespace vekkura::bench {

using import::kCheckHidden;
using import::kGlyphClasses;
using import::kGlyphInputs;

namespace {

// The gradients go to g in the order trainCheck lists the tensors: the hidden layer's weights and
// biases in g[0] and g[1], the output's in g[2] and g[3]. Both places must change together.
float checkBackward(const DigitParams& p, const import::DigitModel& m, const Sample& s, Grads& g) {
    import::CheckPass pass;
    import::checkForward(s.x.data(), m, pass);
    std::vector<float> dLogits, dHidden(kCheckHidden);
    const float loss = outputGradient(std::vector<float>(pass.logits.begin(), pass.logits.end()),
                                      s.label, dLogits);
    denseBack(p.checkOut.data(), pass.hidden.data(), dLogits.data(), kGlyphClasses, kCheckHidden,
              g[2].data(), g[3].data(), dHidden.data());
    // ReLU's gradient: a unit that is off passes nothing back. This has to come before the hidden
    // layer's own gradients are formed from dHidden.
    for (int j = 0; j < kCheckHidden; ++j)
        if (pass.hidden[j] <= 0) dHidden[j] = 0;
    denseBack(p.checkHidden.data(), s.x.data(), dHidden.data(), kCheckHidden, kGlyphInputs,
              g[0].data(), g[1].data(), nullptr);
    return loss;
}

}  // namespace

DigitParams::DigitParams()
    : checkHidden(kCheckHidden * kGlyphInputs),
      checkHiddenBias(kCheckHidden),
      checkOut(kGlyphClasses * kCheckHidden),
      checkOutBias(kGlyphClasses),
      prototypes(import::kDigitClasses * import::kPrototypeCount * kGlyphInputs),
      unlikeLimits(import::kDigitClasses, 1.0f) {}

void DigitParams::initialise(std::mt19937& rng) {
    net.initialise(rng);
    // Scales the spread to the number of inputs a unit sums, so that signals keep their size from
    // layer to layer: 200 inputs give sqrt(2 / 200) = 0.1.
    const auto he = [&](std::vector<float>& w, int fanIn) {
        std::normal_distribution<float> n(0.0f, std::sqrt(2.0f / fanIn));
        for (float& v : w) v = n(rng);
    };
    he(checkHidden, kGlyphInputs);
    he(checkOut, kCheckHidden);
}

import::DigitModel DigitParams::model() const {
    return {net.weights(), temperature, checkHidden.data(), checkHiddenBias.data(), checkOut.data(),
            checkOutBias.data(), prototypes.data(), unlikeLimits.data()};
}  // namespace vekkura::bench

double checkAccuracy(const DigitParams& p, const std::vector<Sample>& set) {
    const import::DigitModel m = p.model();
    long right = 0;
#pragma omp parallel for reduction(+ : right)
    for (std::size_t i = 0; i < set.size(); ++i) {
        import::CheckPass pass;
        import::checkForward(set[i].x.data(), m, pass);
        right += std::max_element(pass.logits.begin(), pass.logits.end()) - pass.logits.begin() ==
                 set[i].label;
    }
    return set.empty() ? 0 : 100.0 * right / set.size();
}

void trainCheck(DigitParams& p, std::vector<Sample>& train, const std::vector<Sample>& kept,
                const TrainOptions& options) {
    const import::DigitModel m = p.model();  // the tensors stay where they are
    // sgd takes each odd tensor for a bias and spares it the weight decay, so weights and biases
    // must alternate here.
    sgd(
        {&p.checkHidden, &p.checkHiddenBias, &p.checkOut, &p.checkOutBias},
        [&](const Sample& s, Grads& g) { return checkBackward(p, m, s, g); }, train, kept,
        [&](const std::vector<Sample>& set) { return checkAccuracy(p, set); }, options);
}

namespace {

double distance2(const float* a, const float* b) {
    double d = 0;
    for (int i = 0; i < kGlyphInputs; ++i) d += (a[i] - b[i]) * (a[i] - b[i]);
    return d;
}

int nearest(const float* x, const float* centres, int count) {
    int best = 0;
    double bestD = 1e300;
    for (int k = 0; k < count; ++k)
        if (const double d = distance2(x, centres + k * kGlyphInputs); d < bestD) {
            bestD = d;
            best = k;
        }
    return best;
}

// k-means of `glyphs` into `count` centres, drawn first from the glyphs themselves.
std::vector<float> kMeans(const std::vector<const Sample*>& glyphs, int count, std::mt19937& rng) {
    constexpr int kRounds = 12;
    std::vector<float> centres(static_cast<std::size_t>(count) * kGlyphInputs, 0.0f);
    if (glyphs.empty()) return centres;
    // Drawn with replacement, so two centres may start out equal. The later one then wins no glyph
    // in the first round, as nearest() keeps the lower index on a tie.
    for (int k = 0; k < count; ++k) {
        const Sample* s = glyphs[rng() % glyphs.size()];
        std::copy(s->x.begin(), s->x.end(), centres.begin() + k * kGlyphInputs);
    }
    std::vector<int> owner(glyphs.size());
    for (int round = 0; round < kRounds; ++round) {
#pragma omp parallel for
        for (std::size_t i = 0; i < glyphs.size(); ++i)
            owner[i] = nearest(glyphs[i]->x.data(), centres.data(), count);
        std::vector<double> sum(centres.size(), 0.0);
        std::vector<long> members(count, 0);
        // Summed on one thread, so the centres do not depend on the number of threads.
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            ++members[owner[i]];
            for (int j = 0; j < kGlyphInputs; ++j)
                sum[owner[i] * kGlyphInputs + j] += glyphs[i]->x[j];
        }
        // A centre with no glyphs stays where it is, which also avoids dividing by 0.
        for (int k = 0; k < count; ++k)
            if (members[k] > 0)
                for (int j = 0; j < kGlyphInputs; ++j)
                    centres[k * kGlyphInputs + j] =
                        static_cast<float>(sum[k * kGlyphInputs + j] / members[k]);
    }
    return centres;
}

}  // namespace

void fitUnlikeness(DigitParams& p, const std::vector<Sample>& train,
                   const std::vector<Sample>& kept, double share) {
    constexpr int digits = import::kDigitClasses, count = import::kPrototypeCount;
    std::mt19937 rng(7);
    const auto readRight = [&](const std::vector<Sample>& set, int digit) {
        // -1 matches no digit, so glyphs with other labels drop out. The parallel loop fills slots
        // by index and the list is built afterwards in the set's order, which keeps the k-means
        // draws repeatable.
        std::vector<int> got(set.size(), -1);
#pragma omp parallel for
        for (std::size_t i = 0; i < set.size(); ++i)
            if (set[i].label == digit) {
                const std::vector<float> l = logitsOf(p.net, set[i].x);
                got[i] = static_cast<int>(std::max_element(l.begin(), l.end()) - l.begin());
            }
        std::vector<const Sample*> right;
        for (std::size_t i = 0; i < set.size(); ++i)
            if (got[i] == digit) right.push_back(&set[i]);
        return right;
    };
    for (int d = 0; d < digits; ++d) {
        const std::vector<float> centres = kMeans(readRight(train, d), count, rng);
        std::copy(centres.begin(), centres.end(),
                  p.prototypes.begin() + static_cast<std::ptrdiff_t>(d) * count * kGlyphInputs);
        std::vector<float> distances;
        for (const Sample* s : readRight(kept, d)) {
            const int k = nearest(s->x.data(), centres.data(), count);
            distances.push_back(
                static_cast<float>(distance2(s->x.data(), centres.data() + k * kGlyphInputs)));
        }
        // With no kept-apart glyph read right, the digit's limit stays as it was, which is 1 from
        // the constructor.
        if (distances.empty()) continue;
        // With a share of 0.9 and 12 distances, 0.9 * 11 = 9.9 is cut to 9, so the limit is the
        // tenth smallest distance, squared like the rest.
        const auto at =
            distances.begin() + static_cast<std::ptrdiff_t>(share * (distances.size() - 1));
        std::nth_element(distances.begin(), at, distances.end());
        p.unlikeLimits[d] = std::max(*at, 1e-3f);
    }
}

}  // namespace vekkura::bench
