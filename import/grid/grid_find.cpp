#include "import/grid/grid_find.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <optional>
#include <span>

#include <opencv2/imgproc.hpp>

#include "import/grid/flat_grid.h"
#include "import/grid/grid_geometry.h"
#include "import/grid/lattice.h"
#include "import/grid/outlines.h"

namespace vekkura::import {

using namespace gridfind;

namespace {

// When no outline has a lattice, outlines are looked for again on up to this many finer copies.
constexpr int kFinerSearches = 1;

// Another outline with a lattice counts as a second grid when it has at least this many cells
// each way and this share of the read grid's area.
constexpr int kOtherGridCells = 5;
constexpr double kOtherGridArea = 0.25;
// A lattice inside the one found, of at least this share of its area and cells of the same size
// (within this ratio), is the grid; the outline around it is a frame its lines happen to fit.
// It must show its lines kAsStrong as clearly; one that shows them kStronger as clearly is the grid
// whatever its cells.
constexpr double kInnerGridArea = 0.3, kSameCell = 1.25, kAsStrong = 0.8, kStronger = 1.5;

bool within(const Quad& outer, const Quad& inner) {
    const std::vector<cv::Point2f> poly(outer.begin(), outer.end());
    return std::all_of(inner.begin(), inner.end(), [&](const cv::Point2f& p) {
        return cv::pointPolygonTest(poly, p, false) >= 0;
    });
}

// How clearly the weaker of its two sides shows its lines.
double strength(const Lattice& l) { return std::min(l.cols.score, l.rows.score); }

// A cell's side in the picture's pixels, on average.
double cellSide(const Lattice& l) {
    const Measure& m = l.measure;
    const cv::Point2d a = apply(m.toPicture, m.grid.tl()),
                      b = apply(m.toPicture, m.grid.tl() + cv::Point2d(m.grid.width, 0)),
                      c = apply(m.toPicture, m.grid.tl() + cv::Point2d(0, m.grid.height));
    return (cv::norm(b - a) / l.cols.count + cv::norm(c - a) / l.rows.count) / 2;
}

bool overlaps(const Quad& a, const Quad& b) {
    std::vector<cv::Point2f> pa(a.begin(), a.end()), pb(b.begin(), b.end()), both;
    return cv::intersectConvexConvex(pa, pb, both) > 0;
}

}  // namespace

FoundGrid findGrid(const cv::Mat& gray, double mostCell) {
    FoundGrid grid;
    const Pyramid pyr(gray);
    std::vector<Outline> found = outlines(pyr.level(pyr.top()), 1 / pyr.scale(pyr.top()));
    // Each outline's lattice, read once and only when needed.
    std::vector<std::optional<Lattice>> read(found.size());
    const auto lattice = [&](std::size_t i) -> const Lattice& {
        if (!read[i]) read[i] = readLattice(pyr, found[i].quad);
        return *read[i];
    };
    // The largest outline with a lattice inside; but a lattice inside it with cells of the same
    // size is the grid, and the outline around it a frame the grid's lines happen to fit.
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < found.size() && !best; ++i)
        if (lattice(i).found) best = i;
    // Hairlines of a grid small in a big picture may vanish from the copy the outlines were looked
    // for on: then they are looked for again on a finer copy.
    for (int k = pyr.top() - 1; !best && k >= std::max(0, pyr.top() - kFinerSearches); --k) {
        const std::size_t from = found.size();
        for (const Outline& o : outlines(pyr.level(k), 1 / pyr.scale(k)))
            if (std::none_of(found.begin(), found.end(),
                             [&](const Outline& f) { return same(f, o); }))
                found.push_back(o);
        read.resize(found.size());
        for (std::size_t i = from; i < found.size() && !best; ++i)
            if (lattice(i).found) best = i;
    }
    for (bool inner = best.has_value(); inner;) {
        inner = false;
        for (std::size_t i = *best + 1; i < found.size(); ++i) {
            if (found[i].area < kInnerGridArea * found[*best].area) break;
            if (!within(found[*best].quad, found[i].quad) || !lattice(i).found) continue;
            const double ratio = cellSide(lattice(i)) / cellSide(lattice(*best));
            const double better = strength(lattice(i)) / strength(lattice(*best));
            if (better >= kAsStrong &&
                ((ratio > 1 / kSameCell && ratio < kSameCell) || better >= kStronger)) {
                best = i;
                inner = true;
                break;
            }
        }
    }
    // Other grids: lattices apart from it, big enough to be puzzles.
    if (best) {
        grid.gridsSeen = 1;
        for (std::size_t i = 0; i < found.size(); ++i) {
            if (i == *best || found[i].area < kOtherGridArea * found[*best].area ||
                overlaps(found[*best].quad, found[i].quad))
                continue;
            const Lattice& l = lattice(i);
            if (l.found && l.cols.count >= kOtherGridCells && l.rows.count >= kOtherGridCells)
                ++grid.gridsSeen;
        }
    }
    if (!best) {
        grid.message = "no puzzle grid was found in the picture";
        return grid;
    }
    const Lattice& chosen = lattice(*best);
    const Quad& bestQuad = found[*best].quad;
    const int cols = chosen.cols.count, rows = chosen.rows.count;
    grid.rows = rows;
    grid.cols = cols;
    grid.where = cv::boundingRect(std::vector<cv::Point2f>(bestQuad.begin(), bestQuad.end()));
    if (rows > kMaxCells || cols > kMaxCells) {
        grid.status = ImportResult::Status::TooManyCells;
        grid.message = "the grid has more than " + std::to_string(kMaxCells) + " cells a side";
        return grid;
    }
    flatten(pyr, chosen, mostCell, grid);
    return grid;
}

}  // namespace vekkura::import
