/*
 * Runs a small convolutional network forward on one square image. netForward chains two rounds of
 * convolution and pooling, then two dense layers, and leaves each layer's output in the caller's
 * NetPass, whose vectors are resized here and so can be used again for the next input. The last
 * outputs are raw logits; softmax is a separate call that turns them into probabilities.
 */
#include "import/read/glyph_net.h"

#include <algorithm>
#include <cmath>

namespace vekkura::import {

namespace {

// One 3 x 3 convolution of a `side` x `side` channel, zero beyond its edges, added into `acc`.
void convolve(const float* in, int side, const float* w, float* acc, std::vector<float>& padded) {
    const int wide = side + 2;
    // The border of zeros lets the kernel run over the edges without a test in the inner loop; a
    // side of 24 gives 26 x 26.
    padded.assign(static_cast<std::size_t>(wide * wide), 0.0f);
    for (int y = 0; y < side; ++y)
        std::copy(in + y * side, in + (y + 1) * side, padded.begin() + (y + 1) * wide + 1);
    for (int ky = 0; ky < 3; ++ky)
        for (int kx = 0; kx < 3; ++kx) {
            const float k = w[ky * 3 + kx];
            for (int y = 0; y < side; ++y) {
                // Input pixel (y, x) sits at (y + 1, x + 1) in the padded copy, so the kernel's
                // middle weight falls on the pixel itself.
                const float* row = padded.data() + (y + ky) * wide + kx;
                float* to = acc + y * side;
                for (int x = 0; x < side; ++x) to[x] += k * row[x];
            }
        }
}

// 2 x 2 max-pooling of `channels` planes of `side` x `side`, remembering where each maximum was.
void pool(const std::vector<float>& in, int side, int channels, std::vector<float>& out,
          std::vector<int>& from) {
    const int half = side / 2;
    out.resize(static_cast<std::size_t>(channels * half * half));
    from.resize(out.size());
    for (int c = 0; c < channels; ++c)
        for (int y = 0; y < half; ++y)
            for (int x = 0; x < half; ++x) {
                // With side 24, channel 1, y 2 and x 3 this is 576 + 96 + 6 = 678.
                const int corner = c * side * side + 2 * y * side + 2 * x;
                int best = corner;
                // Only a strictly greater value takes over, so a tie keeps the earlier position.
                for (const int d : {1, side, side + 1})
                    if (in[corner + d] > in[best]) best = corner + d;
                const int at = c * half * half + y * half + x;
                out[at] = in[best];
                from[at] = best;
            }
}

// A convolution layer: `outs` channels from `ins` channels of `side` x `side`, then ReLU.
void convLayer(const float* in, int side, int ins, int outs, const float* w, const float* bias,
               std::vector<float>& out) {
    const int plane = side * side;
    out.assign(static_cast<std::size_t>(outs * plane), 0.0f);
    std::vector<float> padded;
    for (int o = 0; o < outs; ++o) {
        float* acc = out.data() + o * plane;
        // The bias goes in once per output channel, before the inputs, since convolve only adds.
        std::fill(acc, acc + plane, bias[o]);
        for (int c = 0; c < ins; ++c)
            convolve(in + c * plane, side, w + (o * ins + c) * 9, acc, padded);
        // ReLU waits until all input channels are summed; clipping sooner would lose negative
        // contributions.
        for (int i = 0; i < plane; ++i) acc[i] = std::max(0.0f, acc[i]);
    }
}

}  // namespace

void dense(const float* w, const float* bias, const float* in, int rows, int cols, float* out,
           bool relu) {
    for (int r = 0; r < rows; ++r) {
        const float* row = w + r * cols;
        float s = bias[r];
        for (int i = 0; i < cols; ++i) s += row[i] * in[i];
        out[r] = relu ? std::max(0.0f, s) : s;
    }
}

void netForward(const NetShape& s, const NetWeights& w, const float* input, NetPass& p) {
    convLayer(input, s.side, 1, s.conv1, w.conv1, w.conv1Bias, p.conv1);
    pool(p.conv1, s.side, s.conv1, p.pool1, p.pool1From);
    // Pooling has halved the side, so a side of 24 is 12 here and 6 after the second pooling.
    convLayer(p.pool1.data(), s.side / 2, s.conv1, s.conv2, w.conv2, w.conv2Bias, p.conv2);
    pool(p.conv2, s.side / 2, s.conv2, p.pool2, p.pool2From);
    p.hidden.resize(static_cast<std::size_t>(s.hidden));
    p.logits.resize(static_cast<std::size_t>(s.classes));
    dense(w.hidden, w.hiddenBias, p.pool2.data(), s.hidden, s.pooled(), p.hidden.data(), true);
    dense(w.out, w.outBias, p.hidden.data(), s.classes, s.hidden, p.logits.data(), false);
}

std::vector<float> softmax(const std::vector<float>& logits, float temperature) {
    std::vector<float> p(logits.size());
    if (logits.empty()) return p;
    // Shifted by the largest, so that exp cannot overflow.
    const float top = *std::max_element(logits.begin(), logits.end());
    // For finite logits the largest adds exp(0) = 1, so the sum cannot be zero. Logits 2 and 0 at
    // temperature 2 give 1 and 0.37, hence 0.73 and 0.27.
    float sum = 0;
    for (std::size_t k = 0; k < logits.size(); ++k)
        sum += (p[k] = std::exp((logits[k] - top) / temperature));
    for (float& v : p) v /= sum;
    return p;
}

}  // namespace vekkura::import
