// Our own reader of one printed digit: a small neural network (one hidden layer) on the glyph
// scaled into a square of kGlyphSide pixels. Much faster than Tesseract and better on the small,
// blurred digits of the puzzles; its weights come from tools/pictures/train_digits.cpp.
#pragma once

#include <array>

#include <opencv2/core.hpp>

namespace vekkura::import {

inline constexpr int kGlyphSide = 16;
inline constexpr int kGlyphInputs = kGlyphSide * kGlyphSide;
inline constexpr int kGlyphHidden = 64;
inline constexpr int kDigitClasses = 10;

// The network's input for one glyph: `ink` is how dark each pixel is (CV_32F, 0 paper to 1 ink)
// and `box` the glyph inside it. The glyph is scaled to fill the square's height (or its width,
// when wider than tall), keeping its shape, and centred; its darkest ink becomes 1.
// Gives a 1 x kGlyphInputs CV_32F row.
cv::Mat glyphInput(const cv::Mat& ink, const cv::Rect& box);

struct GlyphGuess {
    int digit = 0;
    float probability = 0.0f;  // the network's probability of `digit`
    float runnerUp = 0.0f;     // that of the next likeliest digit
    int second = 0;            // the next likeliest digit
};

// The weights of the network, laid out as the forward pass reads them.
struct DigitWeights {
    const float* hiddenWeights;  // kGlyphHidden rows of kGlyphInputs
    const float* hiddenBias;     // kGlyphHidden
    const float* outWeights;     // kDigitClasses rows of kGlyphHidden
    const float* outBias;        // kDigitClasses
};

// The weights built into the program.
const DigitWeights& builtInDigitWeights();

// The network run on one input of kGlyphInputs values: the hidden layer's outputs
// (kGlyphHidden) and the class probabilities (kDigitClasses). The trainer reuses it.
void digitForward(const float* input, const DigitWeights& w, float* hidden, float* probabilities);

// The class probabilities of one glyph input (a row from glyphInput).
std::array<float, kDigitClasses> digitProbabilities(const cv::Mat& input,
                                                    const DigitWeights& w = builtInDigitWeights());

GlyphGuess classifyGlyph(const cv::Mat& input, const DigitWeights& w = builtInDigitWeights());

}  // namespace vekkura::import
