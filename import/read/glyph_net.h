// The small convolutional network the import's readers run on a glyph scaled into a square: two
// 3 x 3 convolutions (same size, ReLU, 2 x 2 max-pooling), a hidden layer (ReLU) and one output
// per class. Each layer's outputs are laid out channel by channel. The digit reader
// (digit_classifier.h) and the kana reader (kana_classifier.h) differ only in its sizes and
// weights; their trainers run it too.
#pragma once

#include <vector>

namespace vekkura::import {

struct NetShape {
    int side;          // the input is side x side, side a multiple of 4
    int conv1, conv2;  // the convolutions' channels
    int hidden, classes;
    constexpr int inputs() const { return side * side; }
    constexpr int pooled() const { return conv2 * (side / 4) * (side / 4); }
};

// The weights, laid out as the forward pass reads them.
struct NetWeights {
    const float* conv1;      // conv1 x 3 x 3
    const float* conv1Bias;  // conv1
    const float* conv2;      // conv2 x conv1 x 3 x 3
    const float* conv2Bias;  // conv2
    const float* hidden;     // hidden x pooled
    const float* hiddenBias;
    const float* out;  // classes x hidden
    const float* outBias;
};

// What the network computes on one input, layer by layer (the trainers' backward pass reads it).
struct NetPass {
    std::vector<float> conv1, pool1, conv2, pool2, hidden, logits;  // after ReLU, but the logits
    std::vector<int> pool1From, pool2From;  // where in conv1, conv2 each pooled value came from
};

void netForward(const NetShape& shape, const NetWeights& w, const float* input, NetPass& pass);

// out = w * in + bias for `rows` x `cols` weights, then ReLU when asked.
void dense(const float* w, const float* bias, const float* in, int rows, int cols, float* out,
           bool relu);

// The softmax of `logits` divided by `temperature`.
std::vector<float> softmax(const std::vector<float>& logits, float temperature = 1.0f);

}  // namespace vekkura::import
