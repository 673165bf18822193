#include "import/read/digit_classifier.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

namespace vekkura::import {

namespace {

// Written by tools/pictures/train/train_digits.cpp
// (`vekkura_train_digits import/read/digit_model.inc`).
#include "import/read/digit_model.inc"

constexpr NetShape kNet = kDigitNet;
static_assert(std::size(kConv1W) == kNet.conv1 * 9 && std::size(kConv1B) == kNet.conv1);
static_assert(std::size(kConv2W) == kNet.conv2 * kNet.conv1 * 9 &&
              std::size(kConv2B) == kNet.conv2);
static_assert(std::size(kHiddenW) == kHidden * kNet.pooled() && std::size(kHiddenB) == kHidden);
static_assert(std::size(kOutW) == kGlyphClasses * kHidden && std::size(kOutB) == kGlyphClasses);
static_assert(std::size(kCheckHiddenW) == kCheckHidden * kGlyphInputs &&
              std::size(kCheckHiddenB) == kCheckHidden);
static_assert(std::size(kCheckOutW) == kGlyphClasses * kCheckHidden &&
              std::size(kCheckOutB) == kGlyphClasses);
static_assert(std::size(kPrototypes) == kDigitClasses * kPrototypeCount * kGlyphInputs &&
              std::size(kUnlikeLimits) == kDigitClasses);

}  // namespace

const DigitModel& builtInDigitModel() {
    static const DigitModel m{
        {kConv1W, kConv1B, kConv2W, kConv2B, kHiddenW, kHiddenB, kOutW, kOutB},
        kTemperature,
        kCheckHiddenW,
        kCheckHiddenB,
        kCheckOutW,
        kCheckOutB,
        kPrototypes,
        kUnlikeLimits};
    return m;
}

cv::Mat glyphInput(const cv::Mat& ink, const cv::Rect& box) {
    cv::Mat input(1, kGlyphInputs, CV_32F, cv::Scalar(0));
    const cv::Rect b = box & cv::Rect(0, 0, ink.cols, ink.rows);
    if (b.area() == 0) return input;
    const cv::Mat glyph = ink(b);
    double peak = 0;
    cv::minMaxLoc(glyph, nullptr, &peak);
    if (peak <= 0) return input;
    // One pixel of paper around the glyph; tall glyphs fill the height, wide ones the width.
    const int room = kGlyphSide - 2;
    const double scale = static_cast<double>(room) / std::max(b.width, b.height);
    const int w = std::clamp(static_cast<int>(std::lround(b.width * scale)), 1, room);
    const int h = std::clamp(static_cast<int>(std::lround(b.height * scale)), 1, room);
    cv::Mat scaled;
    cv::resize(glyph, scaled, cv::Size(w, h), 0, 0,
               scale < 1.0 ? cv::INTER_AREA : cv::INTER_LINEAR);
    scaled *= 1.0 / peak;
    cv::Mat square = input.reshape(1, kGlyphSide);
    scaled.copyTo(square(cv::Rect((kGlyphSide - w) / 2, (kGlyphSide - h) / 2, w, h)));
    cv::min(input, 1.0, input);
    return input;
}

void checkForward(const float* input, const DigitModel& m, CheckPass& p) {
    dense(m.checkHidden, m.checkHiddenBias, input, kCheckHidden, kGlyphInputs, p.hidden.data(),
          true);
    dense(m.checkOut, m.checkOutBias, p.hidden.data(), kGlyphClasses, kCheckHidden, p.logits.data(),
          false);
}

float unlikeness(const float* input, int digit, const DigitModel& m) {
    float nearest = 1e30f;
    for (int k = 0; k < kPrototypeCount; ++k) {
        const float* p = m.prototypes + (digit * kPrototypeCount + k) * kGlyphInputs;
        float d = 0;
        for (int i = 0; i < kGlyphInputs; ++i) d += (input[i] - p[i]) * (input[i] - p[i]);
        nearest = std::min(nearest, d);
    }
    return nearest / m.unlikeLimits[digit];
}

std::array<float, kGlyphClasses> digitProbabilities(const cv::Mat& input, const DigitModel& m) {
    CV_Assert(input.type() == CV_32F && input.isContinuous() && input.total() == kGlyphInputs);
    NetPass pass;
    netForward(kDigitNet, m.net, input.ptr<float>(), pass);
    const std::vector<float> p = softmax(pass.logits, m.temperature);
    std::array<float, kGlyphClasses> out{};
    std::copy(p.begin(), p.end(), out.begin());
    return out;
}

GlyphGuess classifyGlyph(const cv::Mat& input, const DigitModel& m) {
    CV_Assert(input.type() == CV_32F && input.isContinuous() && input.total() == kGlyphInputs);
    NetPass pass;
    netForward(kDigitNet, m.net, input.ptr<float>(), pass);
    const std::vector<float> p = softmax(pass.logits, m.temperature);
    GlyphGuess g;
    g.digit = static_cast<int>(std::max_element(p.begin(), p.begin() + kDigitClasses) - p.begin());
    g.probability = p[g.digit];
    g.runnerUp = -1.0f;
    for (int k = 0; k < kDigitClasses; ++k)
        if (k != g.digit && p[k] > g.runnerUp) {
            g.runnerUp = p[k];
            g.second = k;
        }
    g.noDigit = p[kNoDigit];
    CheckPass check;
    checkForward(input.ptr<float>(), m, check);
    g.checkDigit = static_cast<int>(std::max_element(check.logits.begin(), check.logits.end()) -
                                    check.logits.begin());
    g.unlike = unlikeness(input.ptr<float>(), g.digit, m);
    return g;
}

// A 5 in every face: its top bar and stem meeting at the top left (rows kCornerRows of its
// height, the left kCornerLeft of its width: the tail of a Mincho 5's bowl may reach further
// left than its stem), and its bowl open to the left below the middle (kOpenRows, kOpenLeft). Ink counts from kShapeInk of the glyph's darkest, and a bowl closes only with ink of
// kSolidInk (a bold 5's bowl spreads faint ink to the left where it leaves the stem). A 3 whose
// flat top went with the line it touched has nothing at the top left, a 6 no opening; a reader
// that never saw such faces reads both as 5s. (The stem itself is no test: a Mincho 5's is a
// hairline that the ink may lose.)
namespace {
constexpr double kCornerRows[] = {0.0, 0.15}, kOpenRows[] = {0.6, 0.72};
constexpr double kCornerLeft = 0.5, kOpenLeft = 1.0 / 3, kShapeInk = 0.35, kSolidInk = 0.6;
}  // namespace

bool shapedAsFive(const cv::Mat& ink, const cv::Rect& box) {
    const cv::Rect within = box & cv::Rect(0, 0, ink.cols, ink.rows);
    if (within.empty()) return true;
    double peak = 0;
    cv::minMaxLoc(ink(within), nullptr, &peak);
    // The glyph's own outline: the box may hold a little paper around it.
    const cv::Mat inked = ink(within) >= kShapeInk * peak;
    const cv::Rect b = cv::boundingRect(inked) + within.tl();
    if (b.height < 2 || b.width < 2) return true;
    const auto inkIn = [&](const double (&rows)[2], double left, double share) {
        const int y0 = b.y + static_cast<int>(rows[0] * b.height);
        const int y1 = std::max(y0 + 1, b.y + static_cast<int>(rows[1] * b.height));
        const int w = std::max(1, static_cast<int>(left * b.width));
        double most = 0;
        cv::minMaxLoc(ink(cv::Rect(b.x, y0, w, y1 - y0)), nullptr, &most);
        return most >= share * peak;
    };
    return inkIn(kCornerRows, kCornerLeft, kShapeInk) && !inkIn(kOpenRows, kOpenLeft, kSolidInk);
}

}  // namespace vekkura::import
