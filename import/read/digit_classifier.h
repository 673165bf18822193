// Our own reader of one printed digit: two small neural networks on the glyph scaled into a
// square of kGlyphSide pixels, a convolutional one that reads and a plain one that checks it, and
// a measure of how unlike the training glyphs of its digit a glyph is. Much faster than Tesseract and better
// on the small, blurred digits of the puzzles; the weights come from
// tools/pictures/train/train_digits.cpp, trained on many typefaces.
#pragma once

#include <array>
#include <vector>

#include <opencv2/core.hpp>

#include "import/read/glyph_net.h"

namespace vekkura::import {

inline constexpr int kGlyphSide = 16;
inline constexpr int kGlyphInputs = kGlyphSide * kGlyphSide;
inline constexpr int kDigitClasses = 10;
// The classes the networks tell apart: the ten digits, and what is no digit (a piece of one,
// two run together, a kana, a speck).
inline constexpr int kNoDigit = kDigitClasses;
inline constexpr int kGlyphClasses = kDigitClasses + 1;

// The reading network (glyph_net.h) and the plain one that checks it: one hidden layer on the
// input.
inline constexpr NetShape kDigitNet{kGlyphSide, 12, 24, 64, kGlyphClasses};
inline constexpr int kHidden = kDigitNet.hidden;
inline constexpr int kCheckHidden = 48;
inline constexpr int kPrototypeCount = 32;

struct DigitModel {
    NetWeights net;
    float temperature;         // the logits are divided by it: calibrated probabilities
    const float* checkHidden;  // kCheckHidden x kGlyphInputs
    const float* checkHiddenBias;
    const float* checkOut;  // kGlyphClasses x kCheckHidden
    const float* checkOutBias;
    // How unlike: kPrototypeCount inputs for each digit that stand for its training glyphs
    // (kDigitClasses x kPrototypeCount x kGlyphInputs), and for each digit the squared distance to
    // the nearest of them that few training glyphs of the digit pass (kDigitClasses).
    const float* prototypes;
    const float* unlikeLimits;
};

// The model built into the program.
const DigitModel& builtInDigitModel();

// The network's input for one glyph: `ink` is how dark each pixel is (CV_32F, 0 paper to 1 ink)
// and `box` the glyph inside it. The glyph is scaled to fill the square's height (or its width,
// when wider than tall), keeping its shape, and centred; its darkest ink becomes 1.
// Gives a 1 x kGlyphInputs CV_32F row.
cv::Mat glyphInput(const cv::Mat& ink, const cv::Rect& box);

struct CheckPass {
    std::array<float, kCheckHidden> hidden;
    std::array<float, kGlyphClasses> logits;
};
void checkForward(const float* input, const DigitModel& m, CheckPass& pass);

// The squared distance of an input to the nearest prototype of `digit`, over the digit's limit:
// above 1 the glyph is unlike the training glyphs of that digit.
float unlikeness(const float* input, int digit, const DigitModel& m);

struct GlyphGuess {
    int digit = 0;             // the likeliest digit, 0 to 9
    float probability = 0.0f;  // its calibrated probability
    int second = 0;            // the next likeliest digit
    float runnerUp = 0.0f;     // its probability
    float noDigit = 0.0f;      // the probability that the glyph is no digit
    int checkDigit = 0;        // what the checking network reads (a digit, or kNoDigit)
    float unlike = 0.0f;       // how unlike the glyph is to the training glyphs of `digit`
};

// The calibrated class probabilities of one glyph input (a row from glyphInput).
std::array<float, kGlyphClasses> digitProbabilities(const cv::Mat& input,
                                                    const DigitModel& m = builtInDigitModel());

GlyphGuess classifyGlyph(const cv::Mat& input, const DigitModel& m = builtInDigitModel());

// Whether the glyph in `box` of a cell's ink (CV_32F, 0 for paper) has what every face's 5 has:
// its stem at the left under the top bar, its bowl open to the left below the middle. A reader
// that never saw a flat-topped 3 or a 6 of some faces reads them as 5s, and surely.
bool shapedAsFive(const cv::Mat& ink, const cv::Rect& box);

}  // namespace vekkura::import
