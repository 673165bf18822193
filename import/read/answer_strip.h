// The answer strip a puzzle page prints under its grid: a box for every number in order, the
// number small in the top of its box, and in the boxes of the givens their kana below it. Found
// in the page straightened like the grid, its kana read (kana_classifier.h). Private to import/.
#pragma once

#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace vekkura::import {

struct StripGiven {
    int number = 0;
    std::string kana;  // UTF-8; "" when the kana could not be read
    float confidence = 0.0f;
    cv::Mat shape;  // the kana's ink scaled into a square (cell_cut.h's inkShape)
};

// `gray` is the picture, `toFlat` takes it to the straightened grid of `gridSize` pixels,
// `cols` its columns. Empty when no strip with givens is found under the grid.
std::vector<StripGiven> readAnswerStrip(const cv::Mat& gray, const cv::Mat& toFlat,
                                        cv::Size gridSize, int cols);

}  // namespace vekkura::import
