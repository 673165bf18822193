#include "import/grid_find.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include <opencv2/imgproc.hpp>

namespace vekkura::import {

namespace {

// The border. The threshold's window is this part of the picture's longer side, and a pixel is
// ink this many grey levels below the window's mean: a thin border stays whole on a dim photo.
constexpr int kBorderWindowPart = 40;
constexpr double kBorderInk = 12;
// An outline smaller than this share of the picture is a box in the page, not the grid.
constexpr double kBorderMinShare = 0.04;
// The largest outlines tried; a page has few larger than its grid.
constexpr std::size_t kBorderCandidates = 8;
// How far from straight a side may bow and still be one side: a share of the outline's length.
constexpr double kSideBow = 0.02;
// A grid fills its four-sided outline; a frame of page text around it fills less.
constexpr double kBorderFill = 0.9;

// The lines. Inside the border the window is this part of the grid's longer side, and ink this
// many grey levels below its mean: a black square's edge is ink, its inside is not.
constexpr int kLineWindowPart = 20;
constexpr double kLineInk = 15;
// A dark run of this part of the grid (and at least kShortestLine pixels) is a line or a black
// square, never a stroke of a digit.
constexpr int kLongRunPart = 50, kShortestLine = 5;
constexpr int kMinCells = 2, kMaxCells = 60;
// A cell count that leaves fewer pixels than this to a cell is not tried.
constexpr double kSmallestCell = 8;
// Where a line is looked for: this share of the axis on either side (at least kLineWindowPx).
constexpr double kLineWindowShare = 0.004, kLineWindowPx = 2;
// Counts scoring this share of the best one explain the lines too; the largest of them is taken.
constexpr double kNearBest = 0.75;
// An axis scoring less has no lattice of lines: no grid.
constexpr double kMinLineScore = 0.15;
// A line is placed within this share of a cell of where the count puts it, at the middle of the
// run around its darkest point (this share of a cell either side, at least kPeakReachPx) that is
// at least kPeakShare as dark.
constexpr double kLineSearch = 0.2, kPeakReach = 0.06, kPeakShare = 0.6;
constexpr int kPeakReachPx = 2;

// A cell is worked on at least this many pixels wide: small digits need them; pictures are
// enlarged at most kMostEnlarged times.
constexpr double kWorkCell = 56.0, kMostEnlarged = 4.0;
// A cell's own box keeps this share of its side off each line (at least kCellMarginPx).
constexpr double kCellMargin = 0.03, kCellMarginPx = 1.5;

// The paper: the brightness this share of a cell's pixels reach (most of a cell is paper), the
// brightest of the cells this far around, and no darker than kDarkestPaper.
constexpr int kPaperPercentile = 90, kPaperReach = 2;
constexpr float kDarkestPaper = 40.0f;

using Quad = std::array<cv::Point2f, 4>;  // top-left, top-right, bottom-right, bottom-left

int oddAtLeast3(int v) { return std::max(3, v | 1); }

// The corners of a four-sided outline, in the order of a Quad.
Quad corners(const std::vector<cv::Point>& poly) {
    std::array<cv::Point2f, 4> p;
    for (int k = 0; k < 4; ++k) p[k] = cv::Point2f(poly[k]);
    auto by = [&](auto key) {
        return *std::min_element(p.begin(), p.end(),
                                 [&](auto& a, auto& b) { return key(a) < key(b); });
    };
    Quad q;
    q[0] = by([](const cv::Point2f& v) { return v.x + v.y; });
    q[1] = by([](const cv::Point2f& v) { return v.y - v.x; });
    q[2] = by([](const cv::Point2f& v) { return -(v.x + v.y); });
    q[3] = by([](const cv::Point2f& v) { return v.x - v.y; });
    return q;
}

// The largest four-sided outline that covers a fair part of the picture: the grid's border.
std::optional<Quad> findBorder(const cv::Mat& gray) {
    cv::Mat smooth, bin;
    cv::GaussianBlur(gray, smooth, cv::Size(3, 3), 0);
    const int block = oddAtLeast3(std::max(gray.cols, gray.rows) / kBorderWindowPart);
    cv::adaptiveThreshold(smooth, bin, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY_INV,
                          block, kBorderInk);
    // Close small breaks in a thin border left by blur or noise.
    cv::morphologyEx(bin, bin, cv::MORPH_CLOSE,
                     cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(bin, contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    std::sort(contours.begin(), contours.end(),
              [](const auto& a, const auto& b) { return cv::contourArea(a) > cv::contourArea(b); });
    const double minArea = kBorderMinShare * gray.cols * gray.rows;
    for (std::size_t i = 0; i < std::min(contours.size(), kBorderCandidates); ++i) {
        std::vector<cv::Point> hull, poly;
        cv::convexHull(contours[i], hull);
        const double area = cv::contourArea(hull);
        if (area < minArea) break;
        cv::approxPolyDP(hull, poly, kSideBow * cv::arcLength(hull, true), true);
        if (poly.size() != 4 || !cv::isContourConvex(poly)) continue;
        // The outline must be filled by the grid: a frame of page text around it is not.
        if (cv::contourArea(poly) < kBorderFill * area) continue;
        return corners(poly);
    }
    return std::nullopt;
}

double dist(cv::Point2f a, cv::Point2f b) { return std::hypot(a.x - b.x, a.y - b.y); }

cv::Mat warpTo(const cv::Mat& gray, const Quad& q, int w, int h) {
    const std::array<cv::Point2f, 4> dst = {cv::Point2f(0, 0), cv::Point2f(w - 1.0f, 0),
                                            cv::Point2f(w - 1.0f, h - 1.0f),
                                            cv::Point2f(0, h - 1.0f)};
    const cv::Mat m = cv::getPerspectiveTransform(q.data(), dst.data());
    cv::Mat out;
    cv::warpPerspective(gray, out, m, cv::Size(w, h), cv::INTER_CUBIC, cv::BORDER_REPLICATE);
    return out;
}

// How dark each line of pixels across the grid is, counting only long dark runs (grid lines and
// black squares), not the strokes of the digits.
std::vector<double> lineProfile(const cv::Mat& ink, bool rows) {
    const int length = rows ? ink.cols : ink.rows;
    const int run = std::max(kShortestLine, length / kLongRunPart);
    const cv::Size k = rows ? cv::Size(run, 1) : cv::Size(1, run);
    cv::Mat lines;
    cv::morphologyEx(ink, lines, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, k));
    cv::Mat sum;
    cv::reduce(lines, sum, rows ? 1 : 0, cv::REDUCE_SUM, CV_64F);
    std::vector<double> p(sum.begin<double>(), sum.end<double>());
    for (double& v : p) v /= 255.0 * length;
    return p;
}

double maxIn(const std::vector<double>& p, double at, double tol) {
    const int a = std::max(0, static_cast<int>(std::floor(at - tol)));
    const int b = std::min(static_cast<int>(p.size()) - 1, static_cast<int>(std::ceil(at + tol)));
    double m = 0;
    for (int i = a; i <= b; ++i) m = std::max(m, p[i]);
    return m;
}

// The cell count along one axis: lines at every multiple of the cell size and paper between
// them. A count twice too high puts half its lines on paper; half too low finds lines where it
// expects paper; either scores lower.
struct Axis {
    int count = 0;
    double score = 0;
    std::vector<double> lines;  // count + 1 positions
};

Axis bestCount(const std::vector<double>& p) {
    const double len = static_cast<double>(p.size());
    // The same small window for every count, so that no count is favoured by a wider one.
    const double tol = std::max(kLineWindowPx, len * kLineWindowShare);
    // A count that divides the true one finds lines too, but only some of them: of the counts
    // that score near the best, the largest explains every line.
    std::vector<double> scores(kMaxCells + 1, 0.0);
    double top = 0;
    for (int n = kMinCells; n <= kMaxCells && len / n >= kSmallestCell; ++n) {
        const double cell = len / n;
        double on = 0, off = 0;
        for (int i = 0; i <= n; ++i) on += maxIn(p, i * cell, tol);
        for (int i = 0; i < n; ++i) off += maxIn(p, (i + 0.5) * cell, tol);
        scores[n] = on / (n + 1) - off / n;
        top = std::max(top, scores[n]);
    }
    Axis best;
    for (int n = kMinCells; n <= kMaxCells; ++n)
        if (top > 0 && scores[n] >= kNearBest * top) {
            best.count = n;
            best.score = scores[n];
        }
    return best;
}

// The middle of the darkest run near where a line should be (`at`): around its darkest point
// only, as black squares beside the line darken a wide run.
double linePosition(const std::vector<double>& p, double at, double cell) {
    const double tol = cell * kLineSearch;
    int a = std::max(0, static_cast<int>(at - tol));
    int b = std::min(static_cast<int>(p.size()) - 1, static_cast<int>(at + tol));
    const int darkest =
        static_cast<int>(std::max_element(p.begin() + a, p.begin() + b + 1) - p.begin());
    const double peak = p[darkest];
    const int near = std::max(kPeakReachPx, static_cast<int>(cell * kPeakReach));
    a = std::max(a, darkest - near);
    b = std::min(b, darkest + near);
    double s = 0, w = 0;
    for (int k = a; k <= b; ++k)
        if (p[k] >= kPeakShare * peak) {
            s += k * p[k];
            w += p[k];
        }
    return w > 0 ? s / w : at;
}

Axis findAxis(const std::vector<double>& p) {
    Axis best = bestCount(p);
    if (best.count == 0) return best;
    const double cell = static_cast<double>(p.size()) / best.count;
    for (int i = 0; i <= best.count; ++i) best.lines.push_back(linePosition(p, i * cell, cell));
    return best;
}

// Each cell's box inside its lines, the lines at `xs` and `ys` in a picture of `size`.
std::vector<CellBox> cellBoxes(const std::vector<double>& xs, const std::vector<double>& ys,
                               cv::Size size) {
    const int rows = static_cast<int>(ys.size()) - 1, cols = static_cast<int>(xs.size()) - 1;
    std::vector<CellBox> boxes;
    boxes.reserve(rows * cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const double cw = xs[c + 1] - xs[c], ch = ys[r + 1] - ys[r];
            const double m = std::max(kCellMarginPx, kCellMargin * std::min(cw, ch));
            const int x0 = static_cast<int>(xs[c] + m), y0 = static_cast<int>(ys[r] + m);
            const int x1 = static_cast<int>(xs[c + 1] - m), y1 = static_cast<int>(ys[r + 1] - m);
            const cv::Rect inner = cv::Rect(x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)) &
                                   cv::Rect(0, 0, size.width, size.height);
            boxes.push_back({inner.area() > 0 ? inner : cv::Rect(0, 0, 1, 1),
                             static_cast<int>(std::min(cw, ch))});
        }
    return boxes;
}

// The paper's brightness around each cell, so that uneven light neither makes black squares
// nor hides digits: a high percentile per cell, then the brightest of the neighbourhood.
cv::Mat paperLevels(const cv::Mat& gray, const std::vector<CellBox>& boxes, int rows, int cols) {
    cv::Mat own(rows, cols, CV_32F), level(rows, cols, CV_32F);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            cv::Mat roi = gray(boxes[r * cols + c].inner).clone().reshape(1, 1);
            std::vector<uchar> v(roi.begin<uchar>(), roi.end<uchar>());
            const auto at = v.begin() + v.size() * kPaperPercentile / 100;
            std::nth_element(v.begin(), at, v.end());
            own.at<float>(r, c) = *at;
        }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            float m = 0;
            for (int dr = -kPaperReach; dr <= kPaperReach; ++dr)
                for (int dc = -kPaperReach; dc <= kPaperReach; ++dc) {
                    const int rr = r + dr, cc = c + dc;
                    if (rr >= 0 && rr < rows && cc >= 0 && cc < cols)
                        m = std::max(m, own.at<float>(rr, cc));
                }
            level.at<float>(r, c) = std::max(m, kDarkestPaper);
        }
    return level;
}

}  // namespace

FoundGrid findGrid(const cv::Mat& gray) {
    FoundGrid grid;
    const auto quad = findBorder(gray);
    if (!quad) {
        grid.message = "no puzzle grid was found in the picture";
        return grid;
    }
    const Quad& q = *quad;
    const int w0 = static_cast<int>(std::max(dist(q[0], q[1]), dist(q[3], q[2])));
    const int h0 = static_cast<int>(std::max(dist(q[0], q[3]), dist(q[1], q[2])));
    cv::Mat flat = warpTo(gray, q, w0, h0);

    cv::Mat ink;
    cv::adaptiveThreshold(flat, ink, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY_INV,
                          oddAtLeast3(std::max(w0, h0) / kLineWindowPart), kLineInk);
    const Axis colAxis = findAxis(lineProfile(ink, false));
    const Axis rowAxis = findAxis(lineProfile(ink, true));
    if (colAxis.count == 0 || rowAxis.count == 0 || colAxis.score < kMinLineScore ||
        rowAxis.score < kMinLineScore) {
        grid.message = "no grid lines were found inside the outline";
        return grid;
    }
    const int cols = colAxis.count, rows = rowAxis.count;

    // Work at a resolution where a cell has enough pixels for its digits.
    const double cellPx = std::min(static_cast<double>(w0) / cols, static_cast<double>(h0) / rows);
    const double scale = std::clamp(kWorkCell / cellPx, 1.0, kMostEnlarged);
    std::vector<double> xs = colAxis.lines, ys = rowAxis.lines;
    if (scale > 1.0) {
        flat = warpTo(gray, q, static_cast<int>(w0 * scale), static_cast<int>(h0 * scale));
        for (double& x : xs) x *= scale;
        for (double& y : ys) y *= scale;
    }
    grid.boxes = cellBoxes(xs, ys, flat.size());
    grid.paper = paperLevels(flat, grid.boxes, rows, cols);
    grid.flat = flat;
    grid.status = ImportResult::Status::Ok;
    grid.rows = rows;
    grid.cols = cols;
    return grid;
}

}  // namespace vekkura::import
