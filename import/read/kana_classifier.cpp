/*
 * Names the katakana in a glyph image already scaled to the network's input: the logits go through
 * a softmax, and the most probable class picks its bytes out of kKatakana. The built-in model only
 * points at the compiled-in weight arrays.
 */
#include "import/read/kana_classifier.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace vekkura::import {

namespace {

// Written by tools/pictures/train/train_kana.cpp (`vekkura_train_kana import/read/kana_model.inc`).
#include "import/read/kana_model.inc"

// Weights trained for other layer sizes stop the build here instead of being misread at run time.
static_assert(std::size(kKanaConv1W) == kKanaNet.conv1 * 9);
static_assert(std::size(kKanaConv2W) == kKanaNet.conv2 * kKanaNet.conv1 * 9);
static_assert(std::size(kKanaHiddenW) == kKanaNet.hidden * kKanaNet.pooled());
static_assert(std::size(kKanaOutW) == kKanaClasses * kKanaNet.hidden);
static_assert(std::char_traits<char>::length(kKatakana) == 3 * kKanaClasses);

}  // namespace

const KanaModel& builtInKanaModel() {
    static const KanaModel m{{kKanaConv1W, kKanaConv1B, kKanaConv2W, kKanaConv2B, kKanaHiddenW,
                              kKanaHiddenB, kKanaOutW, kKanaOutB},
                             kKanaTemperature};
    return m;
}

KanaGuess classifyKana(const cv::Mat& shape, const KanaModel& m) {
    KanaGuess g;
    if (shape.empty()) return g;
    // The network reads the pixels through one bare pointer, so they must be 24 x 24 floats
    // without gaps between rows.
    CV_Assert(shape.type() == CV_32F && shape.isContinuous() &&
              shape.total() == static_cast<std::size_t>(kKanaNet.inputs()));
    NetPass pass;
    netForward(kKanaNet, m.net, shape.ptr<float>(), pass);
    const std::vector<float> p = softmax(pass.logits, m.temperature);
    g.index = static_cast<int>(std::max_element(p.begin(), p.end()) - p.begin());
    g.probability = p[g.index];
    // Index 2 takes bytes 6 to 8, ウ.
    g.kana.assign(kKatakana + 3 * g.index, 3);
    return g;
}

}  // namespace vekkura::import
