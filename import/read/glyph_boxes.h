// How the pieces of ink on a number's line become its glyphs: pieces that make one digit
// grouped, digits run together cut apart, and when the digit reader is unsure of the result, the
// other ways the pieces can make one or two digits tried, the likeliest kept. Private to import/.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "import/read/digit_classifier.h"

namespace vekkura::import {

struct NumberGlyphs {
    std::vector<cv::Rect> boxes;   // left to right
    std::vector<GlyphGuess> read;  // the digit reader's reading of each
    bool reshaped = false;         // the likeliest was not the first way tried
};

// `pieces` are the boxes of the ink's parts on the number's line, left to right; `mask` holds
// their pixels and `ink` how dark they are (CV_32F). Without `withReader` only the first way is
// taken, wide groups always cut, and nothing is read.
NumberGlyphs numberGlyphs(const std::vector<cv::Rect>& pieces, const cv::Mat& mask,
                          const cv::Mat& ink, bool withReader = true);

}  // namespace vekkura::import
