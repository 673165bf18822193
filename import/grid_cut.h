// The first half of the import: the grid found, straightened and cut into cells, each cell called
// black or white, and the digits of each white cell cut out as glyphs. Reading the glyphs comes
// after (picture_import.cpp); bench/train_digits.cpp trains the digit reader on these glyphs.
#pragma once

#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "import/picture_import.h"

namespace vekkura::import {

struct CellCut {
    bool black = false;
    // How sure the black-or-white call is; for a white cell without glyphs, that it holds none.
    float confidence = 0.0f;
    std::vector<cv::Mat> glyphs;  // the digit reader's inputs (glyphInput), left to right
    std::vector<cv::Rect> boxes;  // where each glyph is in the cell's picture
    cv::Mat whole;                // the digits dark on white, set a little apart; empty when none
};

// One cell: `roi` its picture inside the grid lines (8-bit grey), `paper` the paper's brightness
// around it, `cellSize` its side in pixels.
CellCut cutCell(const cv::Mat& roi, float paper, int cellSize);

struct GridCut {
    ImportResult::Status status = ImportResult::Status::NoGrid;
    std::string message;  // why no grid was found; empty when Ok
    int rows = 0, cols = 0;
    std::vector<CellCut> cells;  // rows * cols, row by row
};

// The grid of a grey picture, cut into cells.
GridCut cutGrid(const cv::Mat& gray);

}  // namespace vekkura::import
