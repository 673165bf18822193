// Our own reader of one printed katakana, the givens of a page: the network of glyph_net.h on
// the kana's ink scaled into a square (inkShape), one class for each katakana of the puzzle's
// table. Its weights come from tools/pictures/train/train_kana.cpp, trained on the typefaces with
// katakana among the training ones.
#pragma once

#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "import/read/glyph_net.h"

namespace vekkura::import {

// The katakana read, in the table's order, UTF-8 (three bytes each).
inline constexpr const char* kKatakana =
    "アイウエオカキクケコガギグゲゴサシスセソザジズゼゾタチツテトダヂヅデドナニヌネノ"
    "ハヒフヘホバビブベボパピプペポマミムメモヤユヨラリルレロワヲンー";
inline constexpr int kKanaClasses = 72;
inline constexpr int kShapeSide = 24;
inline constexpr NetShape kKanaNet{kShapeSide, 12, 24, 96, kKanaClasses};

// All the ink of `roi` (a cell, or a box of the answer strip) against paper of `paper`'s
// brightness, what is left of lines cleared, scaled into a square of kShapeSide pixels keeping
// its proportions, its darkest ink 1 (CV_32F, continuous); empty without ink. `cellSize` is the
// side of a cell in pixels. Two prints of one kana give nearly the same shape.
cv::Mat inkShape(const cv::Mat& roi, float paper, int cellSize);

// How alike two shapes are: their correlation, -1 to 1 (-1 when either is empty).
double shapeLikeness(const cv::Mat& a, const cv::Mat& b);

struct KanaModel {
    NetWeights net;
    float temperature;
};
const KanaModel& builtInKanaModel();

struct KanaGuess {
    int index = -1;            // in kKatakana
    std::string kana;          // UTF-8; "" for an empty shape
    float probability = 0.0f;  // calibrated
};

KanaGuess classifyKana(const cv::Mat& shape, const KanaModel& m = builtInKanaModel());

}  // namespace vekkura::import
