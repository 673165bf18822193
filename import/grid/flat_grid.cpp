#include "import/grid/flat_grid.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <opencv2/imgproc.hpp>

namespace vekkura::import::gridfind {

namespace {

// Cells are cut at their size in the picture, but at least kWorkCell pixels (small digits need
// them; the picture is enlarged at most kMostEnlarged times) and at most as many as asked.
constexpr double kWorkCell = 56.0, kMostEnlarged = 4.0;
// A grid whose lines bow more than this share of a cell (a page's curl) is straightened cell by
// cell; else as a whole, by its outline.
constexpr double kBowed = 0.08;
// The outer edge of the border, where the straightened grid ends: this share of a cell outside
// the middle of the border line.
constexpr double kFlatEdge = 0.03;
// A cell's own box keeps this share of its side off each line (at least kCellMarginPx).
constexpr double kCellMargin = 0.03, kCellMarginPx = 1.5;

// The paper: the brightness this share of a cell's pixels reach (most of a cell is paper). A cell
// far darker than the lightest of its neighbours (kDarkCell of it) is a black square, or lies in
// a cluster of them, and takes its paper from the white cells around instead.
constexpr int kPaperPercentile = 90;
constexpr float kDarkCell = 0.6f, kDarkestPaper = 40.0f;

// The paper's brightness around each cell, so that uneven light and shadows neither make black
// squares nor hide digits: a high percentile per cell; a cell much darker than its lightest
// neighbour takes the paper of the white cells around it.
cv::Mat paperLevels(const cv::Mat& gray, const std::vector<CellBox>& boxes, int rows, int cols) {
    cv::Mat own(rows, cols, CV_32F);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            cv::Mat roi = gray(boxes[r * cols + c].inner).clone().reshape(1, 1);
            std::vector<uchar> v(roi.begin<uchar>(), roi.end<uchar>());
            const auto at = v.begin() + v.size() * kPaperPercentile / 100;
            std::nth_element(v.begin(), at, v.end());
            own.at<float>(r, c) = *at;
        }
    const auto inside = [&](int r, int c) { return r >= 0 && r < rows && c >= 0 && c < cols; };
    cv::Mat dark(rows, cols, CV_8U, cv::Scalar(0));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            float lightest = own.at<float>(r, c);
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    if (inside(r + dr, c + dc))
                        lightest = std::max(lightest, own.at<float>(r + dr, c + dc));
            dark.at<uchar>(r, c) = own.at<float>(r, c) < kDarkCell * lightest;
        }
    // The white cells keep their own paper; the dark ones take the mean of their white
    // neighbours', spreading inwards through clusters of black squares.
    cv::Mat level = own.clone();
    cv::Mat known = 1 - dark;
    for (bool changed = true; changed;) {
        changed = false;
        cv::Mat next = known.clone();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                if (known.at<uchar>(r, c)) continue;
                float sum = 0;
                int n = 0;
                for (int dr = -1; dr <= 1; ++dr)
                    for (int dc = -1; dc <= 1; ++dc)
                        if (inside(r + dr, c + dc) && known.at<uchar>(r + dr, c + dc)) {
                            sum += level.at<float>(r + dr, c + dc);
                            ++n;
                        }
                if (n > 0) {
                    level.at<float>(r, c) = sum / n;
                    next.at<uchar>(r, c) = 1;
                    changed = true;
                }
            }
        known = next;
    }
    cv::max(level, kDarkestPaper, level);
    return level;
}

// The grid straightened cell by cell from the copy of the picture that gives a cell `cell`
// pixels: each cell's corners are where its lines cross, so lines bowed by a curl come out
// straight.
cv::Mat cutFlat(const Pyramid& pyr, const std::vector<cv::Point2d>& at, int rows, int cols,
                double pictureCell, double cell, int pad) {
    const auto corner = [&](int r, int c) { return at[r * (cols + 1) + c]; };
    const int k = pyr.levelFor(pictureCell, cell);
    const double s = pyr.scale(k);
    const cv::Size size(static_cast<int>(std::ceil(cols * cell)) + 2 * pad,
                        static_cast<int>(std::ceil(rows * cell)) + 2 * pad);
    cv::Mat mapX(size, CV_32F), mapY(size, CV_32F);
    for (int y = 0; y < size.height; ++y) {
        const double fy = static_cast<double>(y - pad) / cell;
        const int r = std::clamp(static_cast<int>(std::floor(fy)), 0, rows - 1);
        const double v = fy - r;
        float* mx = mapX.ptr<float>(y);
        float* my = mapY.ptr<float>(y);
        for (int x = 0; x < size.width; ++x) {
            const double fx = static_cast<double>(x - pad) / cell;
            const int c = std::clamp(static_cast<int>(std::floor(fx)), 0, cols - 1);
            const double u = fx - c;
            const cv::Point2d p = (corner(r, c) * (1 - u) + corner(r, c + 1) * u) * (1 - v) +
                                  (corner(r + 1, c) * (1 - u) + corner(r + 1, c + 1) * u) * v;
            mx[x] = static_cast<float>(p.x * s);
            my[x] = static_cast<float>(p.y * s);
        }
    }
    cv::Mat flat;
    cv::remap(pyr.level(k), flat, mapX, mapY, cv::INTER_CUBIC, cv::BORDER_REPLICATE);
    return flat;
}

// Whether a line of the lattice bows (a page's curl) by more than kBowed of a cell from the
// straight line between its ends, in the picture straightened by `toFlat`.
bool bowed(const std::vector<cv::Point2d>& at, int rows, int cols, const cv::Matx33d& toFlat,
           double cell) {
    const auto p = [&](int r, int c) { return apply(toFlat, at[r * (cols + 1) + c]); };
    for (int c = 0; c <= cols; ++c)
        for (int r = 1; r < rows; ++r) {
            const cv::Point2d a = p(0, c), b = p(rows, c), q = p(r, c);
            const double t = static_cast<double>(r) / rows;
            if (std::abs(q.x - (a.x + (b.x - a.x) * t)) > kBowed * cell) return true;
        }
    for (int r = 0; r <= rows; ++r)
        for (int c = 1; c < cols; ++c) {
            const cv::Point2d a = p(r, 0), b = p(r, cols), q = p(r, c);
            const double t = static_cast<double>(c) / cols;
            if (std::abs(q.y - (a.y + (b.y - a.y) * t)) > kBowed * cell) return true;
        }
    return false;
}

// Each cell's box inside its lines, the lines `cell` pixels apart from `pad`.
std::vector<CellBox> cellBoxes(int rows, int cols, double cell, int pad, cv::Size size) {
    std::vector<CellBox> boxes;
    boxes.reserve(rows * cols);
    const double m = std::max(kCellMarginPx, kCellMargin * cell);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const int x0 = static_cast<int>(pad + c * cell + m),
                      y0 = static_cast<int>(pad + r * cell + m);
            const int x1 = static_cast<int>(pad + (c + 1) * cell - m),
                      y1 = static_cast<int>(pad + (r + 1) * cell - m);
            const cv::Rect inner = cv::Rect(x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)) &
                                   cv::Rect(0, 0, size.width, size.height);
            boxes.push_back(
                {inner.area() > 0 ? inner : cv::Rect(0, 0, 1, 1), static_cast<int>(cell)});
        }
    return boxes;
}

// Each cell's box inside its lines, the lines crossing at `at` in a flat picture of `size`.
std::vector<CellBox> cellBoxes(const std::vector<cv::Point2d>& at, int rows, int cols,
                               cv::Size size) {
    std::vector<CellBox> boxes;
    boxes.reserve(rows * cols);
    const auto p = [&](int r, int c) { return at[r * (cols + 1) + c]; };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const double x0 = (p(r, c).x + p(r + 1, c).x) / 2,
                         x1 = (p(r, c + 1).x + p(r + 1, c + 1).x) / 2;
            const double y0 = (p(r, c).y + p(r, c + 1).y) / 2,
                         y1 = (p(r + 1, c).y + p(r + 1, c + 1).y) / 2;
            const double cw = x1 - x0, ch = y1 - y0;
            const double m = std::max(kCellMarginPx, kCellMargin * std::min(cw, ch));
            const cv::Rect inner =
                cv::Rect(static_cast<int>(x0 + m), static_cast<int>(y0 + m),
                         std::max(1, static_cast<int>(x1 - m) - static_cast<int>(x0 + m)),
                         std::max(1, static_cast<int>(y1 - m) - static_cast<int>(y0 + m))) &
                cv::Rect(0, 0, size.width, size.height);
            boxes.push_back({inner.area() > 0 ? inner : cv::Rect(0, 0, 1, 1),
                             static_cast<int>(std::min(cw, ch))});
        }
    return boxes;
}

}  // namespace

void flatten(const Pyramid& pyr, const Lattice& chosen, double mostCell, FoundGrid& grid) {
    const int cols = grid.cols, rows = grid.rows;
    const double sideCells =
        std::min(chosen.measure.grid.width / cols, chosen.measure.grid.height / rows);
    // The measuring picture's scale against the picture's, along the grid.
    const cv::Point2d a = apply(chosen.measure.toPicture, chosen.measure.grid.tl());
    const cv::Point2d b =
        apply(chosen.measure.toPicture,
              chosen.measure.grid.tl() + cv::Point2d(chosen.measure.grid.width, 0));
    const double pictureCell = sideCells * cv::norm(b - a) / chosen.measure.grid.width;
    const std::vector<cv::Point2d> at = crossings(chosen);
    // The outer edge of the border: its corners' crossings, a little outwards.
    Quad edge;
    {
        const std::array<cv::Point2d, 4> c = {at[0], at[cols], at[(rows + 1) * (cols + 1) - 1],
                                              at[rows * (cols + 1)]};
        const double e = kFlatEdge * pictureCell;
        for (int i = 0; i < 4; ++i) {
            const cv::Point2d u = c[i] - c[(i + 1) % 4], v = c[i] - c[(i + 3) % 4];
            edge[i] = cv::Point2f(c[i] + u * (e / cv::norm(u)) + v * (e / cv::norm(v)));
        }
    }
    const double edgeW = std::max(dist(edge[0], edge[1]), dist(edge[3], edge[2]));
    const double edgeH = std::max(dist(edge[0], edge[3]), dist(edge[1], edge[2]));
    // Small cells are enlarged as their border's edge gives them (the digit reader learnt them
    // so), big ones cut down to what a digit needs.
    const double edgeCell = std::min(edgeW / cols, edgeH / rows);
    const double scale =
        std::min(std::clamp(kWorkCell / edgeCell, 1.0, kMostEnlarged), mostCell / pictureCell);
    const double cell = pictureCell * scale;
    // The whole grid straightened by its border, from the copy that has the pixels its cells
    // need.
    const int k = pyr.levelFor(pictureCell, cell);
    const double ks = pyr.scale(k);
    const int w = static_cast<int>(edgeW * scale), h = static_cast<int>(edgeH * scale);
    const std::array<cv::Point2f, 4> dst = {cv::Point2f(0, 0), cv::Point2f(w - 1.0f, 0),
                                            cv::Point2f(w - 1.0f, h - 1.0f),
                                            cv::Point2f(0, h - 1.0f)};
    const cv::Matx33d toFlat(cv::getPerspectiveTransform(edge.data(), dst.data()));
    grid.toFlat = cv::Mat(toFlat);
    if (!bowed(at, rows, cols, toFlat, cell)) {
        const cv::Matx33d fromLevel(1 / ks, 0, 0, 0, 1 / ks, 0, 0, 0, 1);
        cv::warpPerspective(pyr.level(k), grid.flat, cv::Mat(toFlat * fromLevel), cv::Size(w, h),
                            cv::INTER_CUBIC, cv::BORDER_REPLICATE);
        std::vector<cv::Point2d> flatAt(at.size());
        for (std::size_t i = 0; i < at.size(); ++i) flatAt[i] = apply(toFlat, at[i]);
        grid.boxes = cellBoxes(flatAt, rows, cols, grid.flat.size());
    } else {
        const int pad = static_cast<int>(cell / 4);
        grid.flat = cutFlat(pyr, at, rows, cols, pictureCell, cell, pad);
        grid.boxes = cellBoxes(rows, cols, cell, pad, grid.flat.size());
    }
    grid.paper = paperLevels(grid.flat, grid.boxes, rows, cols);
    grid.status = ImportResult::Status::Ok;
}

}  // namespace vekkura::import::gridfind
