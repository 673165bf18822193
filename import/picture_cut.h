// The import's picture cut into cells before anything is read: the grid found and straightened,
// each cell called black or white, and the digits of each white cell cut out as glyphs for the
// digit reader. The import reads these (picture_import.cpp); the digit reader's trainer learns
// from them and the benchmark shows them.
#pragma once

#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "import/read/digit_classifier.h"
#include "import/picture_import.h"

namespace vekkura::import {

struct CellCut {
    bool black = false;
    // How sure the black-or-white call is; for a white cell without glyphs, that it holds none.
    float confidence = 0.0f;
    std::vector<cv::Mat> glyphs;   // the digit reader's inputs (glyphInput), left to right
    std::vector<cv::Rect> boxes;   // where each glyph is in the cell's picture
    std::vector<GlyphGuess> read;  // the digit reader's reading of each glyph
    // A piece of ink as tall as a digit was left out of the number: the cell is to be checked.
    bool doubtful = false;
    cv::Mat whole;  // the digits dark on white, set a little apart; empty when none
    cv::Mat ink;    // the digits' own ink (CV_32F), where the glyphs come from
};

struct GridCut {
    ImportResult::Status status = ImportResult::Status::NoGrid;
    std::string message;         // why no grid was found; empty when Ok
    int rows = 0, cols = 0;      // also of a grid refused as TooManyCells
    std::vector<CellCut> cells;  // rows * cols, row by row
    int gridsSeen = 0;           // grids seen in the picture; the largest was cut
    cv::Rect where;              // where it lies in the picture
};

// How the cells are cut. Cells are cut at their size in the picture, but at least a size small
// digits need and at most `mostCell` pixels wide: more only costs time. The benchmark sets it
// past any picture's cells, to compare the reading with one at the picture's full resolution.
struct CutOptions {
    double mostCell = 96.0;
    // Without the reader, the digit reader has no say in how a cell's ink makes glyphs, and
    // nothing is read: for a first training of a reader of another shape.
    bool withReader = true;
};

// The grid of a grey picture (8 bits), cut into cells.
GridCut cutGrid(const cv::Mat& gray, const CutOptions& options = {});

// importPictureBytes with cells cut as `options` says.
ImportResult importPictureBytes(std::span<const std::uint8_t> bytes, const CutOptions& options);

}  // namespace vekkura::import
