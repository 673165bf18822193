// One cell of the straightened grid: black or white, and a white cell's digits cut out as glyphs
// (its ink against the paper, the rests of the grid lines cleared, the pieces grouped into
// digits), with the crop Tesseract reads when the digit reader is unsure. Private to import/.
#pragma once

#include <opencv2/core.hpp>

#include "import/picture_cut.h"

namespace vekkura::import {

// `roi` is the cell's picture inside the grid lines (8-bit grey), `paper` the paper's brightness
// around it, `cellSize` its side in pixels.
// Without `withReader` the ink is made glyphs without the digit reader, and `read` stays empty.
CellCut cutCell(const cv::Mat& roi, float paper, int cellSize, bool withReader = true);

}  // namespace vekkura::import
