/*
 * Trains a network of two convolutions and two dense layers with hand-written gradients, then
 * measures and calibrates it. sgd is the common loop: it shuffles, lets a Backward callback add
 * each sample's gradient into the running thread's own buffers, sums those and changes the tensors
 * in place. trainNet plugs netBackward into it, and other networks can pass their own callback.
 * The order of tensors() ties the parts together, since the gradient buffers and the telling of
 * weights from biases both go by position. fitTemperature and calibrationError leave the weights
 * alone and work on the logits of inputs kept out of training.
 */
#include "tools/pictures/train/net_training.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include <omp.h>

namespace vekkura::bench {

namespace {

// The gradients of a 3 x 3 same-size convolution of one `side` x `side` channel `in` to one
// output channel with gradient `dOut`: into the kernel's gw, and into dIn when asked.
void convBack(const float* in, int side, const float* w, const float* dOut, float* gw, float* dIn,
              std::vector<float>& padded, std::vector<float>& dPadded) {
    // A frame of zeros one cell wide lets the 3 x 3 kernel sit on the edge cells: a side of 4
    // becomes 6. The caller's buffers are reused between calls, so both are cleared here.
    const int wide = side + 2;
    padded.assign(static_cast<std::size_t>(wide * wide), 0.0f);
    dPadded.assign(padded.size(), 0.0f);
    for (int y = 0; y < side; ++y)
        std::copy(in + y * side, in + (y + 1) * side, padded.begin() + (y + 1) * wide + 1);
    for (int ky = 0; ky < 3; ++ky)
        for (int kx = 0; kx < 3; ++kx) {
            // Works on one kernel weight at a time. Output (y, x) reads padded cell (y + ky, x +
            // kx), so the weight gathers that cell times d, and the cell gathers d times the
            // weight. Weight (1, 1) is the middle one and reads input (y, x) itself.
            const float k = w[ky * 3 + kx];
            float s = 0;
            for (int y = 0; y < side; ++y) {
                const float* row = padded.data() + (y + ky) * wide + kx;
                float* drow = dPadded.data() + (y + ky) * wide + kx;
                const float* d = dOut + y * side;
                for (int x = 0; x < side; ++x) {
                    s += d[x] * row[x];
                    drow[x] += d[x] * k;
                }
            }
            gw[ky * 3 + kx] += s;
        }
    // Gradients that fell on the frame are dropped. The rest is added, not set, because each
    // output channel contributes to the same input channel.
    if (dIn)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) dIn[y * side + x] += dPadded[(y + 1) * wide + x + 1];
}

// The gradients of a convolution layer (`outs` channels from `ins`, then ReLU) whose output
// `out` has gradient `dOut`: the weights' into gw and gb, the input's into dIn when asked.
void convLayerBack(const float* in, int side, int ins, int outs, const float* w,
                   const std::vector<float>& out, std::vector<float>& dOut, float* gw, float* gb,
                   float* dIn) {
    const int plane = side * side;
    // Changes dOut in place and must come first, since the bias, weight and input gradients below
    // all read it.
    for (std::size_t i = 0; i < dOut.size(); ++i)
        if (out[i] <= 0) dOut[i] = 0;
    std::vector<float> padded, dPadded;
    for (int o = 0; o < outs; ++o) {
        const float* d = dOut.data() + o * plane;
        gb[o] += std::accumulate(d, d + plane, 0.0f);
        // Kernels lie by output channel, then input channel: with 8 inputs, the kernel from input
        // 3 to output 2 starts at (2 * 8 + 3) * 9 = 171.
        for (int c = 0; c < ins; ++c)
            convBack(in + c * plane, side, w + (o * ins + c) * 9, d, gw + (o * ins + c) * 9,
                     dIn ? dIn + c * plane : nullptr, padded, dPadded);
    }
}

// Goes from the last layer to the first, as each needs the gradient that the one after it leaves.
// The indices of g follow tensors(): 0 to 3 for the convolutions, 4 to 7 for the dense layers.
float netBackward(const NetParams& p, const import::NetWeights& w, const Sample& s, Grads& g) {
    const import::NetShape& n = p.shape;
    import::NetPass pass;
    import::netForward(n, w, s.x.data(), pass);
    std::vector<float> dLogits, dHidden(n.hidden), dPool2(n.pooled());
    const float loss = outputGradient(pass.logits, s.label, dLogits);
    denseBack(w.out, pass.hidden.data(), dLogits.data(), n.classes, n.hidden, g[6].data(),
              g[7].data(), dHidden.data());
    for (int j = 0; j < n.hidden; ++j)
        if (pass.hidden[j] <= 0) dHidden[j] = 0;
    denseBack(w.hidden, pass.pool2.data(), dHidden.data(), n.hidden, n.pooled(), g[4].data(),
              g[5].data(), dPool2.data());
    const int side1 = n.side / 2;
    std::vector<float> dConv2(pass.conv2.size(), 0.0f), dPool1(pass.pool1.size(), 0.0f);
    // Only the cell that a pooled value was taken from gets its gradient; the others in its window
    // stay at 0.
    for (std::size_t i = 0; i < dPool2.size(); ++i) dConv2[pass.pool2From[i]] += dPool2[i];
    convLayerBack(pass.pool1.data(), side1, n.conv1, n.conv2, w.conv2, pass.conv2, dConv2,
                  g[2].data(), g[3].data(), dPool1.data());
    std::vector<float> dConv1(pass.conv1.size(), 0.0f);
    for (std::size_t i = 0; i < dPool1.size(); ++i) dConv1[pass.pool1From[i]] += dPool1[i];
    convLayerBack(s.x.data(), n.side, 1, n.conv1, w.conv1, pass.conv1, dConv1, g[0].data(),
                  g[1].data(), nullptr);
    return loss;
}

int argmax(const std::vector<float>& v) {
    return static_cast<int>(std::max_element(v.begin(), v.end()) - v.begin());
}

}  // namespace

NetParams::NetParams(const import::NetShape& s)
    : shape(s),
      conv1(s.conv1 * 9),
      conv1Bias(s.conv1),
      conv2(s.conv2 * s.conv1 * 9),
      conv2Bias(s.conv2),
      hidden(s.hidden * s.pooled()),
      hiddenBias(s.hidden),
      out(s.classes * s.hidden),
      outBias(s.classes) {}

void NetParams::initialise(std::mt19937& rng) {
    const auto he = [&](std::vector<float>& w, int fanIn) {
        std::normal_distribution<float> n(0.0f, std::sqrt(2.0f / fanIn));
        for (float& v : w) v = n(rng);
    };
    he(conv1, 9);
    he(conv2, shape.conv1 * 9);
    he(hidden, shape.pooled());
    he(out, shape.hidden);
}

import::NetWeights NetParams::weights() const {
    return {conv1.data(), conv1Bias.data(), conv2.data(), conv2Bias.data(), hidden.data(),
            hiddenBias.data(), out.data(), outBias.data()};
}  // namespace vekkura::bench

std::vector<std::vector<float>*> NetParams::tensors() {
    return {&conv1, &conv1Bias, &conv2, &conv2Bias, &hidden, &hiddenBias, &out, &outBias};
}

void denseBack(const float* w, const float* in, const float* dOut, int rows, int cols, float* gw,
               float* gb, float* dIn) {
    // dIn is set afresh while gw and gb are added to, so that the samples of a batch pile up in
    // them.
    if (dIn) std::fill(dIn, dIn + cols, 0.0f);
    for (int r = 0; r < rows; ++r) {
        const float d = dOut[r];
        if (d == 0.0f) continue;
        gb[r] += d;
        float* grow = gw + r * cols;
        for (int i = 0; i < cols; ++i) grow[i] += d * in[i];
        if (dIn) {
            const float* wrow = w + r * cols;
            for (int i = 0; i < cols; ++i) dIn[i] += d * wrow[i];
        }
    }
}

float outputGradient(const std::vector<float>& logits, int label, std::vector<float>& d) {
    d = import::softmax(logits);
    const float loss = -std::log(std::max(d[label], 1e-12f));
    d[label] -= 1.0f;
    return loss;
}

void sgd(const std::vector<std::vector<float>*>& tensors, const Backward& backward,
         std::vector<Sample>& train, const std::vector<Sample>& kept,
         const std::function<double(const std::vector<Sample>&)>& right,
         const TrainOptions& options) {
    std::mt19937 rng(options.seed);
    Grads velocity, zero;
    for (const auto* t : tensors) zero.emplace_back(t->size(), 0.0f);
    velocity = zero;
    const int threads = std::max(1, omp_get_max_threads());
    std::vector<Grads> grads(threads, zero);
    constexpr int kBatch = 64;
    constexpr float kMomentum = 0.9f, kDecay = 1e-4f;
    for (int epoch = 0; epoch < options.epochs; ++epoch) {
        std::shuffle(train.begin(), train.end(), rng);
        // With 10 epochs the factor on the starting rate is 1 in the first, 0.5 in the sixth and
        // about 0.024 in the last.
        const float rate =
            options.rate * 0.5f * (1.0f + std::cos(3.14159265f * epoch / options.epochs));
        double loss = 0;
        for (std::size_t start = 0; start < train.size(); start += kBatch) {
            const std::size_t end = std::min(train.size(), start + kBatch);
#pragma omp parallel reduction(+ : loss)
            {
                Grads& g = grads[omp_get_thread_num()];
                for (auto& v : g) std::fill(v.begin(), v.end(), 0.0f);
#pragma omp for
                for (std::size_t n = start; n < end; ++n) loss += backward(train[n], g);
            }
            // Divides by the real batch size, as the last batch may be short: 130 samples make
            // batches of 64, 64 and 2.
            const float step = rate / static_cast<float>(end - start);
            for (std::size_t t = 0; t < tensors.size(); ++t) {
                std::vector<float>& w = *tensors[t];
                std::vector<float>& v = velocity[t];
                const bool bias = t % 2 == 1;
                for (std::size_t i = 0; i < w.size(); ++i) {
                    float gi = 0;
                    for (int k = 0; k < threads; ++k) gi += grads[k][t][i];
                    // Under a steady gradient the velocity grows towards ten times a single step,
                    // 1 / (1 - 0.9). The decay pulls weights towards 0 and leaves biases alone.
                    v[i] = kMomentum * v[i] - step * gi - (bias ? 0.0f : rate * kDecay * w[i]);
                    w[i] += v[i];
                }
            }
        }
        // The loss is the mean over the epoch, taken while the weights were changing; the
        // kept-apart share is measured afterwards, with the weights as they now stand.
        std::printf("%s, epoch %2d: loss %.4f, %.2f %% of the kept-apart inputs right\n",
                    options.name, epoch + 1, loss / std::max<std::size_t>(1, train.size()),
                    right(kept));
        std::fflush(stdout);
    }
}

void trainNet(NetParams& p, std::vector<Sample>& train, const std::vector<Sample>& kept,
              const TrainOptions& options) {
    const import::NetWeights w = p.weights();  // the tensors stay where they are
    sgd(
        p.tensors(), [&](const Sample& s, Grads& g) { return netBackward(p, w, s, g); }, train,
        kept, [&](const std::vector<Sample>& set) { return netAccuracy(p, set); }, options);
}

std::vector<float> logitsOf(const NetParams& p, const std::vector<float>& x) {
    import::NetPass pass;
    import::netForward(p.shape, p.weights(), x.data(), pass);
    return pass.logits;
}

double netAccuracy(const NetParams& p, const std::vector<Sample>& set,
                   std::vector<std::vector<int>>* confusion) {
    std::vector<int> got(set.size());
#pragma omp parallel for
    for (std::size_t i = 0; i < set.size(); ++i) got[i] = argmax(logitsOf(p, set[i].x));
    long right = 0;
    if (confusion) confusion->assign(p.shape.classes, std::vector<int>(p.shape.classes, 0));
    for (std::size_t i = 0; i < set.size(); ++i) {
        right += got[i] == set[i].label;
        // Rows are the true class, columns the class read. Counted outside the parallel loop,
        // where two threads could hit the same cell.
        if (confusion) ++(*confusion)[set[i].label][got[i]];
    }
    return set.empty() ? 0 : 100.0 * right / set.size();
}

float fitTemperature(const NetParams& p, const std::vector<Sample>& kept) {
    std::vector<std::vector<float>> logits(kept.size());
#pragma omp parallel for
    for (std::size_t i = 0; i < kept.size(); ++i) logits[i] = logitsOf(p, kept[i].x);
    float best = 1.0f;
    double bestLoss = 1e300;
    for (float t = 0.5f; t <= 6.0f; t += 0.05f) {
        double loss = 0;
        for (std::size_t i = 0; i < kept.size(); ++i)
            loss -= std::log(std::max(import::softmax(logits[i], t)[kept[i].label], 1e-12f));
        if (loss < bestLoss) {
            bestLoss = loss;
            best = t;
        }
    }
    return best;
}

double calibrationError(const NetParams& p, const std::vector<Sample>& kept, float temperature) {
    constexpr int kBins = 10;
    std::array<double, kBins> sure{}, right{};
    for (const Sample& s : kept) {
        const std::vector<float> prob = import::softmax(logitsOf(p, s.x), temperature);
        const int got = argmax(prob);
        // A confidence of 0.87 goes into bin 8; 1.0 would give 10 and is held to bin 9.
        const int bin = std::min(kBins - 1, static_cast<int>(prob[got] * kBins));
        sure[bin] += prob[got];
        right[bin] += got == s.label;
    }
    double error = 0;
    // The bins hold sums, not averages, which weights each by its number of inputs: four inputs at
    // 0.9 with three read right leave |3.6 - 3| = 0.6, and if they are all there is, the error is
    // 100 * 0.6 / 4 = 15 %.
    for (int b = 0; b < kBins; ++b) error += std::abs(sure[b] - right[b]);
    return kept.empty() ? 0 : 100.0 * error / kept.size();
}

void writeArray(std::FILE* f, const char* name, const std::vector<float>& v, int digits) {
    std::fprintf(f, "constexpr float %s[] = {", name);
    // Breaks the line before values 0, 12, 24 and so on. The %g form rounds, so the array holds
    // the weights only to `digits` significant digits.
    for (std::size_t i = 0; i < v.size(); ++i)
        std::fprintf(f, "%s%.*g,", i % 12 == 0 ? "\n" : "", digits, static_cast<double>(v[i]));
    std::fprintf(f, "\n};\n");
}

}  // namespace vekkura::bench
