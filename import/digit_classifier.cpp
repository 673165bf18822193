/*
 * Turns the ink of one glyph into a fixed-size row of values and runs it through a network with
 * one hidden layer to name the likeliest digit and the next. A row from glyphInput goes to
 * classifyGlyph, which gets the probabilities through digitProbabilities and digitForward. The
 * weights are only read, and the results go into the caller's buffers or return values.
 */
#include "import/digit_classifier.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

namespace vekkura::import {

namespace {

// Written by tools/pictures/train_digits.cpp (`vekkura_train_digits import/digit_model.inc`).
#include "import/digit_model.inc"

// digitForward walks the weights by raw pointer with no bounds check, so a changed layer size must
// fail here until the tables match it.
static_assert(std::size(kHiddenWeights) == kGlyphHidden * kGlyphInputs);
static_assert(std::size(kHiddenBias) == kGlyphHidden);
static_assert(std::size(kOutWeights) == kDigitClasses * kGlyphHidden);
static_assert(std::size(kOutBias) == kDigitClasses);

}  // namespace

cv::Mat glyphInput(const cv::Mat& ink, const cv::Rect& box) {
    cv::Mat input(1, kGlyphInputs, CV_32F, cv::Scalar(0));
    // Clipped first, because taking a region outside the matrix would throw.
    const cv::Rect b = box & cv::Rect(0, 0, ink.cols, ink.rows);
    if (b.area() == 0) return input;
    const cv::Mat glyph = ink(b);
    double peak = 0;
    cv::minMaxLoc(glyph, nullptr, &peak);
    if (peak <= 0) return input;
    // One pixel of paper around the glyph; tall glyphs fill the height, wide ones the width.
    const int room = kGlyphSide - 2;
    // A 6 x 12 box gets scale 14 / 12, becomes 7 x 14 and lands at column 4, row 1 of the square.
    const double scale = static_cast<double>(room) / std::max(b.width, b.height);
    // A very thin stroke could round to width 0, which resize rejects; hence at least 1.
    const int w = std::clamp(static_cast<int>(std::lround(b.width * scale)), 1, room);
    const int h = std::clamp(static_cast<int>(std::lround(b.height * scale)), 1, room);
    cv::Mat scaled;
    cv::resize(glyph, scaled, cv::Size(w, h), 0, 0,
               scale < 1.0 ? cv::INTER_AREA : cv::INTER_LINEAR);
    scaled *= 1.0 / peak;
    // The reshaped square shares its pixels with the row, so copying into it fills the input.
    cv::Mat square = input.reshape(1, kGlyphSide);
    scaled.copyTo(square(cv::Rect((kGlyphSide - w) / 2, (kGlyphSide - h) / 2, w, h)));
    cv::min(input, 1.0, input);
    return input;
}

const DigitWeights& builtInDigitWeights() {
    static const DigitWeights w{kHiddenWeights, kHiddenBias, kOutWeights, kOutBias};
    return w;
}

void digitForward(const float* x, const DigitWeights& w, float* hidden, float* out) {
    for (int j = 0; j < kGlyphHidden; ++j) {
        const float* row = w.hiddenWeights + j * kGlyphInputs;
        float s = w.hiddenBias[j];
        for (int i = 0; i < kGlyphInputs; ++i) s += row[i] * x[i];
        // Negative sums become 0 (ReLU).
        hidden[j] = std::max(0.0f, s);
    }
    float top = -1e30f;
    for (int k = 0; k < kDigitClasses; ++k) {
        const float* row = w.outWeights + k * kGlyphHidden;
        float s = w.outBias[k];
        for (int j = 0; j < kGlyphHidden; ++j) s += row[j] * hidden[j];
        out[k] = s;
        top = std::max(top, s);
    }
    // Softmax, shifted by the largest so that exp cannot overflow.
    float sum = 0;
    // The largest term is exp(0) = 1, so the sum is never 0.
    for (int k = 0; k < kDigitClasses; ++k) sum += (out[k] = std::exp(out[k] - top));
    for (int k = 0; k < kDigitClasses; ++k) out[k] /= sum;
}

std::array<float, kDigitClasses> digitProbabilities(const cv::Mat& input, const DigitWeights& w) {
    // The forward pass reads the row through a bare pointer, so type, layout and length must be
    // right.
    CV_Assert(input.type() == CV_32F && input.isContinuous() && input.total() == kGlyphInputs);
    std::array<float, kGlyphHidden> hidden{};
    std::array<float, kDigitClasses> out{};
    digitForward(input.ptr<float>(), w, hidden.data(), out.data());
    return out;
}

GlyphGuess classifyGlyph(const cv::Mat& input, const DigitWeights& w) {
    const std::array<float, kDigitClasses> p = digitProbabilities(input, w);
    GlyphGuess g;
    g.digit = static_cast<int>(std::max_element(p.begin(), p.end()) - p.begin());
    g.probability = p[g.digit];
    // Below any probability, so the first other digit is taken even at probability 0.
    g.runnerUp = -1.0f;
    for (int k = 0; k < kDigitClasses; ++k)
        if (k != g.digit && p[k] > g.runnerUp) {
            g.runnerUp = p[k];
            g.second = k;
        }
    return g;
}

}  // namespace vekkura::import
