// The lattice of lines inside an outline: how many cells each way and where each line runs, band
// by band, so that lines bowed by a page's curl are followed. Private to import/grid/.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "import/grid/grid_geometry.h"
#include "import/grid/measure.h"

namespace vekkura::import::gridfind {

// The lines across one side of the measured outline (the columns' lines when reading along x).
struct Axis {
    int count = 0;
    double score = 0, on = 0;
    double present = 0;  // the share of the lines inside that are seen along much of the side
    // lines[b][i]: where line i (0 to count) crosses the middle of band b.
    std::vector<std::vector<double>> lines;
};

// Where the lines of a measured outline lie, or no lattice.
struct Lattice {
    bool found = false;
    Axis cols, rows;  // cols: the vertical lines, along x; rows: the horizontal ones, along y
    Measure measure;
};

// The lattice inside an outline of the picture, read on the copy that fits it.
Lattice readLattice(const Pyramid& pyr, const Quad& q);

// The crossings of the lattice's lines, in the picture's pixels: (rows + 1) x (cols + 1).
std::vector<cv::Point2d> crossings(const Lattice& l);

}  // namespace vekkura::import::gridfind
