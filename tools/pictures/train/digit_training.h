// Training the digit reader (import/read/digit_classifier.h): its reading network, the plain
// network that checks it, and the measure of how unlike a glyph is to the training glyphs of its digit.
#pragma once

#include <random>
#include <vector>

#include "import/read/digit_classifier.h"
#include "tools/pictures/train/net_training.h"

namespace vekkura::bench {

struct DigitParams {
    NetParams net{import::kDigitNet};
    std::vector<float> checkHidden, checkHiddenBias, checkOut, checkOutBias;
    float temperature = 1.0f;
    std::vector<float> prototypes, unlikeLimits;

    DigitParams();  // sized, all 0 but the limits (1)
    void initialise(std::mt19937& rng);
    import::DigitModel model() const;
};

// Trains the checking network on `train`.
void trainCheck(DigitParams& p, std::vector<Sample>& train, const std::vector<Sample>& kept,
                const TrainOptions& options);

// The share of `set` the checking network reads right, in per cent.
double checkAccuracy(const DigitParams& p, const std::vector<Sample>& set);

// Each digit's prototypes, by k-means over the glyphs of `train` the reading network reads right,
// and the limits that `share` of the kept-apart glyphs of the digit read right stay within.
void fitUnlikeness(DigitParams& p, const std::vector<Sample>& train,
                   const std::vector<Sample>& kept, double share);

}  // namespace vekkura::bench
