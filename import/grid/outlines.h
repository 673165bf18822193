// The four-sided outlines of ink in a picture that may hold a grid: the outer edges of connected
// ink and the holes in it, with the ink grown to join a broken lattice, and of the long lines
// alone. Private to import/grid/.
#pragma once

#include <vector>

#include <opencv2/core.hpp>

#include "import/grid/grid_geometry.h"

namespace vekkura::import::gridfind {

struct Outline {
    Quad quad;  // in the picture's pixels
    double area;
};

// Whether two outlines are the same one, nearly: the outer edge of a ring and the edge of its
// hole, or one outline found on two copies of the picture.
bool same(const Outline& a, const Outline& b);

// Every four-sided outline of ink large enough to hold a grid, largest first: the outer edges of
// connected ink, and the holes in it (a grid lying in a frame, or a page on a dark table, is a
// hole in the ink around it).
// `toPicture` scales the copy `gray` to the picture.
std::vector<Outline> outlines(const cv::Mat& gray, double toPicture);

}  // namespace vekkura::import::gridfind
