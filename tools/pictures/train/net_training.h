// Training the import's glyph networks (import/read/glyph_net.h) on labelled inputs: stochastic
// gradient descent with momentum on the cross-entropy, in small batches on several threads, and
// the temperature that calibrates the probabilities, fitted on inputs kept apart.
#pragma once

#include <array>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "import/read/glyph_net.h"

namespace vekkura::bench {

struct Sample {
    std::vector<float> x;  // the network's input
    int label;
};

// A network's weights as a trainer changes them, each tensor in the order the forward pass reads.
struct NetParams {
    import::NetShape shape;
    std::vector<float> conv1, conv1Bias, conv2, conv2Bias, hidden, hiddenBias, out, outBias;

    explicit NetParams(const import::NetShape& s);  // sized, all 0
    void initialise(std::mt19937& rng);             // weights drawn at random (He), biases 0
    import::NetWeights weights() const;
    std::vector<std::vector<float>*> tensors();
};

using Grads = std::vector<std::vector<float>>;

// The gradient of the cross-entropy on one sample, added into `g` (shaped as `tensors`); gives
// the sample's loss.
using Backward = std::function<float(const Sample& s, Grads& g)>;

struct TrainOptions {
    int epochs = 10;
    unsigned seed = 1;
    float rate = 0.03f;  // the learning rate at the start; it falls to 0 along a cosine
    const char* name = "network";
};

// Trains `tensors` (weights and biases alternating) with `backward` on `train`, printing each
// epoch's loss and `kept`'s share read right by `right`.
void sgd(const std::vector<std::vector<float>*>& tensors, const Backward& backward,
         std::vector<Sample>& train, const std::vector<Sample>& kept,
         const std::function<double(const std::vector<Sample>&)>& right,
         const TrainOptions& options);

// Trains a glyph network.
void trainNet(NetParams& p, std::vector<Sample>& train, const std::vector<Sample>& kept,
              const TrainOptions& options);

// The network's logits on one input.
std::vector<float> logitsOf(const NetParams& p, const std::vector<float>& x);

// The share of `set` the network reads right (in per cent), and its confusion when asked.
double netAccuracy(const NetParams& p, const std::vector<Sample>& set,
                   std::vector<std::vector<int>>* confusion = nullptr);

// The temperature that makes the network's probabilities on `kept` likeliest.
float fitTemperature(const NetParams& p, const std::vector<Sample>& kept);

// How far the network's confidence is from its accuracy on `kept` at `temperature`: the expected
// calibration error over ten bins of confidence, in per cent.
double calibrationError(const NetParams& p, const std::vector<Sample>& kept, float temperature);

// d(in) of out = w * in for a dense layer, with the weights' gradients added into gw and gb;
// no d(in) when `dIn` is null.
void denseBack(const float* w, const float* in, const float* dOut, int rows, int cols, float* gw,
               float* gb, float* dIn);

// The softmax's gradient of the cross-entropy at `logits` for `label`, into `d`; gives the loss.
float outputGradient(const std::vector<float>& logits, int label, std::vector<float>& d);

// Writes `v` as a C++ array named `name`, each value to `digits` significant digits.
void writeArray(std::FILE* f, const char* name, const std::vector<float>& v, int digits = 5);

}  // namespace vekkura::bench
