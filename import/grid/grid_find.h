// The grid of a picture found and straightened, its line positions read and its cells boxed, each
// with the paper's brightness around it: the first half of the import. Private to import/.
#pragma once

#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "import/picture_cut.h"
#include "import/picture_import.h"

namespace vekkura::import {

struct CellBox {
    cv::Rect inner;  // the cell without its lines, in FoundGrid::flat
    int size;        // the cell's side in pixels
};

struct FoundGrid {
    ImportResult::Status status = ImportResult::Status::NoGrid;
    std::string message;  // why no grid was found; empty when Ok
    int rows = 0, cols = 0;
    cv::Mat flat;  // the grid straightened, at a size where a cell has room for digits
    std::vector<CellBox> boxes;  // rows * cols, row by row
    cv::Mat paper;               // rows x cols (CV_32F): the paper's brightness around each cell
    // Grids seen in the picture (outlines with a lattice of lines, apart from one another); the
    // largest was read. 0 when none.
    int gridsSeen = 0;
    cv::Rect where;  // the grid read, in the picture's pixels
    // Where a point of the picture lies in `flat` (3 x 3, CV_64F), as the grid's border
    // straightens it: the page around the grid, straightened alike, holds the answer strip.
    cv::Mat toFlat;
};

// The grid of a grey picture (8 bits). A grid counted above kMaxCells a side is TooManyCells,
// with its counts.
// Cells are cut at most `mostCell` pixels wide.
FoundGrid findGrid(const cv::Mat& gray, double mostCell);

}  // namespace vekkura::import
