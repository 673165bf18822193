#include "import/grid/grid_find.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <optional>
#include <span>

#include <opencv2/imgproc.hpp>

namespace vekkura::import {

namespace {

// The picture is halved until its longer side is at most this: outlines are looked for on that
// copy, each found grid is measured on the copy that fits it, and cells are cut from the copy
// that gives them the pixels they need, so a big photo costs little more than a small one.
constexpr int kSearchSide = 3072;

// Outlines. The threshold's window is this part of the copy's longer side, and a pixel is ink
// this many grey levels below the window's mean: a thin border stays whole on a dim photo.
constexpr int kOutlineWindowPart = 40;
// The paper's brightness is taken as the lightest within this share of the picture's side: wider
// than a black square or a line of text, narrower than a shadow's soft edge.
constexpr double kPaperReach = 0.04;
constexpr double kOutlineInk = 10;
// An outline smaller than this share of the picture is too small to hold a grid of cells that
// can be read; the largest kMostOutlines are tried.
constexpr double kSmallestOutline = 0.003;
constexpr std::size_t kMostOutlines = 24;
// How far from straight a side may bow and still be one side: a share of the outline's length.
constexpr double kSideBow = 0.02;
// Broken lines are joined by growing the ink this share of the picture's longer side.
constexpr double kOutlineGrow = 0.004;
// A line of ink at least this share of the picture's side (and kLongLinePx) long is a long line.
constexpr double kLongLine = 0.01;
constexpr int kLongLinePx = 12;
// Four sides that follow an outline's hull this closely (a share of its area) make an outline.
constexpr double kOutlineFill = 0.9;

// When no outline has a lattice, outlines are looked for again on up to this many finer copies.
constexpr int kFinerSearches = 1;

// Measuring. An outline is straightened with this much room around it (a share of its side)
// from the smallest copy that gives its longer side kMeasureSide pixels (or from the picture).
constexpr double kMeasureMargin = 0.04;
constexpr int kMeasureSide = 1000;
// A pixel lies on a thin line when the paper on both sides of it, the lightest from kRidgeNear
// to kRidgeNear + kRidgeReach of the measuring side away (at least kRidgeNearPx and
// kRidgeReachPx pixels), is lighter than it by kRidgeContrast of the paper's brightness and
// kRidgeLevels grey levels: a hairline is found by its own contrast, a line with a digit close
// beside it too, and a black square, dark on both sides of every pixel in it, is no line.
constexpr double kRidgeNear = 0.0015, kRidgeReach = 0.003;
constexpr int kRidgeNearPx = 2, kRidgeReachPx = 2;
constexpr double kRidgeContrast = 0.07, kRidgeLevels = 6;
// The measured side is cut into this many bands across the lines: in each a line bowed by a
// page's curl is nearly straight, and where it lies is measured band by band.
constexpr int kBands = 8;
// Counts tried: kMinCells to kMostCounted, as long as a cell keeps kSmallestCell pixels. A grid
// counted above kMaxCells is refused, never read as a smaller one.
constexpr int kMinCells = 2, kMostCounted = 120;
constexpr double kSmallestCell = 7;
// Only dark runs along a line longer than this share of a cell count for the cell count being
// tried: the strokes of a digit, at most some 60 % of a cell high, do not.
constexpr double kLongRun = 0.72;
// Where a line is looked for: this share of a cell on either side of where the count puts it (at
// least kLineWindowPx), and never more than kLineWindowShare of the side.
constexpr double kLineWindowCell = 0.1, kLineWindowPx = 1.5, kLineWindowShare = 0.006;
// Where a count puts no line: a cell but this share of it at either end.
constexpr double kCellEdge = 0.15;
// Counts tried, best first, down to this share of the best one, until one has all its lines. A
// multiple of a count is taken instead when the lines it adds are kAddedLines as strong.
constexpr double kNearBest = 0.75, kAddedLines = 0.6;
// Only a count of this few cells is checked so: its one or two lines can run unbroken by chance,
// where with more the chance is gone (and the strokes of big centred digits can look like the
// lines a multiple adds).
constexpr int kFewLines = 3;
// A side scoring less has no lattice of lines inside: no grid; nor has one where fewer than
// kLinesSeen of the lines inside are seen, a line being seen along at least kSeenLine of the
// typical line's length and kFaintestLine of the side.
constexpr double kMinLineScore = 0.12, kLinesSeen = 0.85, kSeenLine = 0.2, kFaintestLine = 0.06;
constexpr double kLinesHidden = 2;
// The outer border is looked for from kBorderOutside of the side outside where the outline puts
// it to kBorderInside inside, as a line along at least kBorderRun of the band.
constexpr double kBorderOutside = 0.01, kBorderInside = 0.06, kBorderRun = 0.4;
constexpr double kBorderThickness = 0.015;
// Ink, for the border (too thick for a thin line's test): this many grey levels below the mean
// of a window of this part of the measuring side.
constexpr int kInkWindowPart = 20;
constexpr double kInk = 10;
// A line is placed within kLineSearch of a cell of where the count puts it.
constexpr double kLineSearch = 0.3;
// A line found this far (a share of a cell) off the smooth course of its neighbours is not
// believed.
constexpr double kLineStray = 0.12;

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

// Another outline with a lattice counts as a second grid when it has at least this many cells
// each way and this share of the read grid's area.
constexpr int kOtherGridCells = 5;
constexpr double kOtherGridArea = 0.25;
// A lattice inside the one found, of at least this share of its area and cells of the same size
// (within this ratio), is the grid; the outline around it is a frame its lines happen to fit.
// It must show its lines kAsStrong as clearly; one that shows them kStronger as clearly is the grid
// whatever its cells.
constexpr double kInnerGridArea = 0.3, kSameCell = 1.25, kAsStrong = 0.8, kStronger = 1.5;

using Quad = std::array<cv::Point2f, 4>;  // top-left, top-right, bottom-right, bottom-left

int oddAtLeast3(int v) { return std::max(3, v | 1); }

// The picture halved again and again: level k is 2^k times smaller.
class Pyramid {
public:
    explicit Pyramid(const cv::Mat& gray) {
        levels_.push_back(gray);
        while (std::max(levels_.back().cols, levels_.back().rows) > kSearchSide) {
            cv::Mat half;
            cv::resize(levels_.back(), half,
                       cv::Size(levels_.back().cols / 2, levels_.back().rows / 2), 0, 0,
                       cv::INTER_AREA);
            levels_.push_back(half);
        }
    }
    int top() const { return static_cast<int>(levels_.size()) - 1; }
    const cv::Mat& level(int k) const { return levels_[k]; }
    double scale(int k) const { return std::ldexp(1.0, -k); }
    // The smallest level on which `side` pixels of the picture still span `need` pixels.
    int levelFor(double side, double need) const {
        int k = 0;
        while (k < top() && side * scale(k + 1) >= need) ++k;
        return k;
    }

private:
    std::vector<cv::Mat> levels_;
};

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

double dist(cv::Point2f a, cv::Point2f b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A four-sided outline with each side moved `by` pixels inwards.
Quad shrunk(const Quad& q, double by) {
    Quad out;
    for (int i = 0; i < 4; ++i) {
        const cv::Point2f a = q[(i + 3) % 4], c = q[i], b = q[(i + 1) % 4];
        // Towards the inside, along each side's neighbour: for corners near a right angle, the
        // corner where both sides moved in meet.
        const cv::Point2f toB = (b - c) / dist(b, c), toA = (a - c) / dist(a, c);
        out[i] = c + (toA + toB) * static_cast<float>(by);
    }
    return out;
}

struct Outline {
    Quad quad;  // in the picture's pixels
    double area;
};

// Whether two outlines are the same one, nearly: the outer edge of a ring and the edge of its
// hole, or one outline found on two copies of the picture.
bool same(const Outline& a, const Outline& b) {
    for (int k = 0; k < 4; ++k)
        if (dist(a.quad[k], b.quad[k]) > 0.03 * std::sqrt(a.area)) return false;
    return true;
}

cv::Mat thinDark(const cv::Mat& gray, int near, int reach, bool across, bool bothSides);

// The picture as if evenly lit: each pixel against the paper around it (the lightest within
// kPaperReach of the longer side, smoothed), so that the soft edge of a shadow is no ink.
cv::Mat evenlyLit(const cv::Mat& gray) {
    const int r = std::max(2, static_cast<int>(kPaperReach * std::max(gray.cols, gray.rows)));
    cv::Mat paper, out;
    cv::dilate(gray, paper,
               cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * r + 1, 2 * r + 1)));
    cv::blur(paper, paper, cv::Size(2 * r + 1, 2 * r + 1));
    cv::max(paper, 1, paper);
    cv::divide(gray, paper, out, 255.0);
    return out;
}

// Every four-sided outline of ink large enough to hold a grid, largest first: the outer edges of
// connected ink, and the holes in it (a grid lying in a frame, or a page on a dark table, is a
// hole in the ink around it).
std::vector<Outline> outlines(const cv::Mat& gray, double toPicture) {
    cv::Mat smooth, bin;
    cv::GaussianBlur(evenlyLit(gray), smooth, cv::Size(3, 3), 0);
    const int block = oddAtLeast3(std::max(gray.cols, gray.rows) / kOutlineWindowPart);
    cv::adaptiveThreshold(smooth, bin, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY_INV,
                          block, kOutlineInk);
    // Hairlines too faint for the threshold, by their own contrast.
    bin |= thinDark(smooth, kRidgeNearPx, 0, true, true) |
           thinDark(smooth, kRidgeNearPx, 0, false, true);
    // Close small breaks in a thin border left by blur or noise.
    cv::morphologyEx(bin, bin, cv::MORPH_CLOSE,
                     cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    std::vector<std::vector<cv::Point>> contours, joined;
    cv::findContours(bin, contours, cv::RETR_LIST, cv::CHAIN_APPROX_SIMPLE);
    const cv::Mat ink = bin.clone();
    // The same with the ink grown a little: the pieces of a lattice whose faint lines broke up
    // join again (a grid set close to text may join the text too, so both are tried).
    const int grow = std::max(1, static_cast<int>(kOutlineGrow * std::max(gray.cols, gray.rows)));
    cv::dilate(bin, bin,
               cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * grow + 1, 2 * grow + 1)));
    cv::findContours(bin, joined, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    const std::size_t plain = contours.size();
    contours.insert(contours.end(), joined.begin(), joined.end());
    // And the long straight lines alone: a grid whose border page text runs into stands apart in
    // them.
    const int line =
        std::max(kLongLinePx, static_cast<int>(kLongLine * std::max(gray.cols, gray.rows)));
    // Thickened across first, so that a thin line turned a few degrees still runs unbroken.
    cv::Mat across, down, lines;
    cv::dilate(ink, across, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(1, 5)));
    cv::morphologyEx(across, across, cv::MORPH_OPEN,
                     cv::getStructuringElement(cv::MORPH_RECT, cv::Size(line, 1)));
    cv::dilate(ink, down, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 1)));
    cv::morphologyEx(down, down, cv::MORPH_OPEN,
                     cv::getStructuringElement(cv::MORPH_RECT, cv::Size(1, line)));
    cv::bitwise_or(across, down, lines);
    cv::dilate(lines, lines, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    std::vector<std::vector<cv::Point>> straight;
    cv::findContours(lines, straight, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    const std::size_t joinedEnd = contours.size();
    contours.insert(contours.end(), straight.begin(), straight.end());
    const double minArea = kSmallestOutline * gray.cols * gray.rows;
    // Each outline by its convex hull: a grid whose border breaks up on a faint photo still has
    // the hull of its lattice. How much the ink was grown, to take it back.
    struct Hull {
        double area;
        std::vector<cv::Point> points;
        int grown;
    };
    std::vector<Hull> hulls;
    for (std::size_t i = 0; i < contours.size(); ++i) {
        if (cv::boundingRect(contours[i]).area() < minArea) continue;
        std::vector<cv::Point> hull;
        cv::convexHull(contours[i], hull);
        const double area = cv::contourArea(hull);
        if (area >= minArea)
            hulls.push_back({area, std::move(hull), i < plain ? 0 : i < joinedEnd ? grow : 1});
    }
    std::sort(hulls.begin(), hulls.end(),
              [](const Hull& a, const Hull& b) { return a.area > b.area; });
    std::vector<Outline> out;
    for (const auto& [area, hull, grown] : hulls) {
        if (out.size() >= kMostOutlines) break;
        std::vector<cv::Point> poly;
        cv::approxPolyDP(hull, poly, kSideBow * cv::arcLength(hull, true), true);
        if (poly.size() != 4 || !cv::isContourConvex(poly)) continue;
        // Four sides that follow the hull: a ragged block of text is no outline.
        if (cv::contourArea(poly) < kOutlineFill * area) continue;
        Quad q = corners(poly);
        if (grown > 0) q = shrunk(q, grown);
        for (cv::Point2f& p : q) p *= static_cast<float>(toPicture);
        // The outer edge of a ring and the edge of its hole are the same outline, nearly.
        const Outline outline{q, area * toPicture * toPicture};
        if (std::none_of(out.begin(), out.end(),
                         [&](const Outline& o) { return same(o, outline); }))
            out.push_back(outline);
    }
    return out;
}

// How the measuring picture of an outline maps to the picture.
struct Measure {
    cv::Mat gray;  // the outline straightened, with room around it
    cv::Matx33d toPicture;
    cv::Rect2d grid;  // where the outline lies in `gray`
};

cv::Point2d apply(const cv::Matx33d& h, cv::Point2d p) {
    const cv::Vec3d v = h * cv::Vec3d(p.x, p.y, 1);
    return {v[0] / v[2], v[1] / v[2]};
}

Measure straighten(const Pyramid& pyr, const Quad& q) {
    const double w0 = std::max(dist(q[0], q[1]), dist(q[3], q[2]));
    const double h0 = std::max(dist(q[0], q[3]), dist(q[1], q[2]));
    const double side = std::max(w0, h0) * (1 + 2 * kMeasureMargin);
    // At the scale of the copy it is taken from: shrunk further, a hairline could fall between
    // the pixels kept.
    const int k = pyr.levelFor(side, kMeasureSide);
    const double s = pyr.scale(k);
    Measure m;
    const double mx = w0 * kMeasureMargin * s, my = h0 * kMeasureMargin * s;
    m.grid = cv::Rect2d(mx, my, w0 * s, h0 * s);
    const cv::Size size(static_cast<int>(std::ceil(w0 * s + 2 * mx)),
                        static_cast<int>(std::ceil(h0 * s + 2 * my)));
    std::array<cv::Point2f, 4> src, dst;
    const double ks = pyr.scale(k);
    for (int i = 0; i < 4; ++i) src[i] = q[i] * static_cast<float>(ks);
    dst[0] = cv::Point2f(static_cast<float>(mx), static_cast<float>(my));
    dst[1] = cv::Point2f(static_cast<float>(mx + w0 * s), static_cast<float>(my));
    dst[2] = cv::Point2f(static_cast<float>(mx + w0 * s), static_cast<float>(my + h0 * s));
    dst[3] = cv::Point2f(static_cast<float>(mx), static_cast<float>(my + h0 * s));
    const cv::Matx33d toMeasure(cv::getPerspectiveTransform(src.data(), dst.data()));
    cv::warpPerspective(pyr.level(k), m.gray, cv::Mat(toMeasure), size, cv::INTER_LINEAR,
                        cv::BORDER_REPLICATE);
    const cv::Matx33d fromLevel(1 / ks, 0, 0, 0, 1 / ks, 0, 0, 0, 1);
    m.toPicture = fromLevel * toMeasure.inv();
    return m;
}

// Where the picture is darker than the paper to both sides of it (left and right with `across`,
// else above and below), the paper being the lightest from `near` to `near + reach` pixels away,
// by kRidgeContrast of that paper and kRidgeLevels grey levels: thin dark lines, found by their
// own contrast, also with a digit's stroke close beside them; a black square, dark on both sides
// of every pixel in it, is none.
cv::Mat thinDark(const cv::Mat& gray, int near, int reach, bool across, bool bothSides) {
    cv::Mat out(gray.size(), CV_8U, cv::Scalar(0));
    const int half = (reach + 1) / 2, d = near + half;
    const cv::Rect mid = across ? cv::Rect(d, 0, gray.cols - 2 * d, gray.rows)
                                : cv::Rect(0, d, gray.cols, gray.rows - 2 * d);
    if (mid.width <= 0 || mid.height <= 0) return out;
    const cv::Point step = across ? cv::Point(d, 0) : cv::Point(0, d);
    // The least depth that counts, for each brightness of the paper beside.
    static const cv::Mat least = [] {
        cv::Mat t(1, 256, CV_8U);
        for (int v = 0; v < 256; ++v)
            t.at<uchar>(v) = cv::saturate_cast<uchar>(std::max(kRidgeLevels, kRidgeContrast * v));
        return t;
    }();
    cv::Mat lightest;  // a picture of its own: the grey picture must stay as it is
    if (half > 0)
        cv::dilate(gray, lightest,
                   cv::getStructuringElement(cv::MORPH_RECT, across ? cv::Size(2 * half + 1, 1)
                                                                    : cv::Size(1, 2 * half + 1)));
    else lightest = gray;
    cv::Mat side, depth, need;
    if (bothSides) cv::min(lightest(mid - step), lightest(mid + step), side);
    else cv::max(lightest(mid - step), lightest(mid + step), side);
    cv::subtract(side, gray(mid), depth);  // no lower than 0
    cv::LUT(side, least, need);
    cv::Mat deep = out(mid);
    cv::compare(depth, need, deep, cv::CMP_GT);
    return out;
}

// Thin dark lines running down the picture, widened a pixel either way and closed over breaks of
// a pixel, so that a line slanting a little, or broken by noise, still makes long runs.
cv::Mat ridges(const cv::Mat& gray) {
    const double side = std::max(gray.cols, gray.rows);
    const int near = std::max(kRidgeNearPx, static_cast<int>(std::lround(kRidgeNear * side)));
    const int reach = std::max(kRidgeReachPx, static_cast<int>(std::lround(kRidgeReach * side)));
    cv::Mat out = thinDark(gray, near, reach, true, false);
    cv::dilate(out, out, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 1)));
    cv::morphologyEx(out, out, cv::MORPH_CLOSE,
                     cv::getStructuringElement(cv::MORPH_RECT, cv::Size(1, 3)));
    return out;
}

// For each band of rows and each column: how much of the band the runs of set pixels down that
// column cover, counting only runs of at least a given length. Lengths are kept in classes 25 %
// apart, so that a profile for any shortest run is a sum over classes.
class RunProfiles {
public:
    RunProfiles(const cv::Mat& mask, int bands) : bands_(bands), cols_(mask.cols) {
        for (double len = 3; len < mask.rows; len *= 1.25) limits_.push_back(len);
        limits_.push_back(mask.rows + 1.0);
        const int classes = static_cast<int>(limits_.size());
        // The class of every run length, looked up once.
        std::vector<int> classOf(mask.rows + 2, -1);
        for (int len = 1; len < static_cast<int>(classOf.size()); ++len)
            classOf[len] = static_cast<int>(std::upper_bound(limits_.begin(), limits_.end(), len) -
                                            limits_.begin()) -
                           1;
        sums_.assign(static_cast<std::size_t>(bands) * classes * cols_, 0.0f);
        std::vector<int> edges(bands + 1);
        for (int b = 0; b <= bands; ++b) edges[b] = mask.rows * b / bands;
        for (int b = 0; b < bands; ++b) heights_.push_back(std::max(1, edges[b + 1] - edges[b]));
        // A run counts by its whole length, and covers each band it passes through by its part
        // there: a band shorter than a cell still sees the cell's lines.
        std::vector<int> run(cols_, 0);
        const auto end = [&](int x, int stop) {
            const int length = run[x], start = stop - length, c = classOf[length];
            run[x] = 0;
            if (c < 0) return;
            for (int b = 0; b < bands; ++b) {
                const int part = std::min(stop, edges[b + 1]) - std::max(start, edges[b]);
                if (part > 0)
                    sums_[(static_cast<std::size_t>(b) * classes + c) * cols_ + x] +=
                        static_cast<float>(part);
            }
        };
        for (int y = 0; y < mask.rows; ++y) {
            const uchar* m = mask.ptr<uchar>(y);
            for (int x = 0; x < cols_; ++x) {
                if (m[x]) ++run[x];
                else if (run[x] > 0) end(x, y);
            }
        }
        for (int x = 0; x < cols_; ++x)
            if (run[x] > 0) end(x, mask.rows);
        // Sums over the classes of longer runs, as shares of the band, so that a profile is read
        // off directly.
        for (int b = 0; b < bands; ++b) {
            float* band = &sums_[static_cast<std::size_t>(b) * classes * cols_];
            for (int c = classes - 2; c >= 0; --c)
                for (int x = 0; x < cols_; ++x)
                    band[static_cast<std::size_t>(c) * cols_ + x] +=
                        band[static_cast<std::size_t>(c + 1) * cols_ + x];
            const float height = static_cast<float>(heights_[b]);
            for (float& v : std::span<float>(band, static_cast<std::size_t>(classes) * cols_))
                v /= height;
        }
    }
    int bands() const { return bands_; }
    int height(int b) const { return heights_[b]; }
    int width() const { return cols_; }
    // For band b and each column: the share of the band covered by runs of at least `shortest`.
    const float* profile(int b, double shortest) const {
        const int c = std::min<int>(
            static_cast<int>(std::lower_bound(limits_.begin(), limits_.end(), shortest) -
                             limits_.begin()),
            static_cast<int>(limits_.size()) - 1);
        return &sums_[(static_cast<std::size_t>(b) * limits_.size() + c) * cols_];
    }

private:
    int bands_, cols_;
    std::vector<double> limits_;
    std::vector<float> sums_;
    std::vector<int> heights_;
};

// The lines across one side of the measured outline (the columns' lines when reading along x).
struct Axis {
    int count = 0;
    double score = 0, on = 0;
    double present = 0;  // the share of the lines inside that are seen along much of the side
    // lines[b][i]: where line i (0 to count) crosses the middle of band b.
    std::vector<std::vector<double>> lines;
};

// How far from where a count puts a line it is looked for.
double lineWindow(double cell, double side) {
    return std::max(kLineWindowPx, std::min(kLineWindowCell * cell, kLineWindowShare * side));
}

// The strongest of a profile `width` long from `at - tol` to `at + tol`.
double coverMax(const float* profile, int width, double at, double tol) {
    const int a = std::max(0, static_cast<int>(std::floor(at - tol)));
    const int e = std::min(width - 1, static_cast<int>(std::ceil(at + tol)));
    float m = 0;
    for (int x = a; x <= e; ++x) m = std::max(m, profile[x]);
    return m;
}

// The outer border in band b near `expected`: the outermost line of ink along much of the band,
// from a little outside the outline to a little inside it (`inward` +1 or -1), at most
// kBorderThickness of the side thick (a black square beside it is no part of it).
double borderIn(const RunProfiles& p, int b, double expected, int inward, double side) {
    const double shortest = kBorderRun * p.height(b);
    const int thickest = std::max(2, static_cast<int>(kBorderThickness * side));
    const int from = static_cast<int>(expected - inward * kBorderOutside * side);
    const int to = static_cast<int>(expected + inward * kBorderInside * side);
    const float* cover = p.profile(b, shortest);
    double best = 0;
    for (int x = std::min(from, to); x <= std::max(from, to); ++x)
        if (x >= 0 && x < p.width()) best = std::max<double>(best, cover[x]);
    if (best <= 0) return expected;
    for (int x = from; inward > 0 ? x <= to : x >= to; x += inward) {
        if (x < 0 || x >= p.width() || cover[x] < 0.6 * best) continue;
        // The middle of the run of strong columns that starts here.
        int end = x;
        while (end + inward >= 0 && end + inward < p.width() && std::abs(end - x) < thickest &&
               cover[end + inward] >= 0.6 * best)
            end += inward;
        return (x + end) / 2.0;
    }
    return expected;
}

// Where each line of `n` cells crosses each band: where it is darkest near where the count puts
// it (the borders `b0` and `b1` as found).
std::vector<std::vector<double>> placeLines(const RunProfiles& p, const std::vector<double>& b0,
                                            const std::vector<double>& b1, int n) {
    const int bands = p.bands();
    std::vector<std::vector<double>> lines(bands, std::vector<double>(n + 1));
    for (int b = 0; b < bands; ++b) {
        const double cell = (b1[b] - b0[b]) / n;
        const float* cover = p.profile(b, kLongRun * cell);
        lines[b][0] = b0[b];
        lines[b][n] = b1[b];
        for (int i = 1; i < n; ++i) {
            const double at = b0[b] + i * cell;
            const int a = std::max(0, static_cast<int>(at - kLineSearch * cell));
            const int e = std::min(p.width() - 1, static_cast<int>(at + kLineSearch * cell));
            double best = 0, sum = 0, weight = 0;
            for (int x = a; x <= e; ++x) best = std::max<double>(best, cover[x]);
            for (int x = a; x <= e; ++x) {
                const double c = cover[x];
                if (best > 0 && c >= 0.7 * best) {
                    sum += x * c;
                    weight += c;
                }
            }
            lines[b][i] = weight > 0 ? sum / weight : at;
        }
    }
    return lines;
}

// The share of the lines inside that are seen: a lattice has every line, where a count that fits
// only part of the outline (a grid in a frame of text, every other line of a finer grid) leaves
// lines unseen.
double linesSeen(const RunProfiles& p, const std::vector<std::vector<double>>& lines, int n,
                 double side) {
    if (n < 2) return 1.0;
    const int bands = p.bands();
    std::vector<double> cover(n - 1, 0.0);
    for (int b = 0; b < bands; ++b) {
        const double cell = (lines[b][n] - lines[b][0]) / n;
        const double tol = lineWindow(cell, side);
        const float* profile = p.profile(b, kLongRun * cell);
        for (int i = 1; i < n; ++i)
            cover[i - 1] += coverMax(profile, p.width(), lines[b][i], tol) / bands;
    }
    std::vector<double> sorted = cover;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const double typical = sorted[sorted.size() / 2];
    const auto seen = std::count_if(cover.begin(), cover.end(), [&](double c) {
        return c >= kSeenLine * typical && c >= kFaintestLine;
    });
    return static_cast<double>(seen) / (n - 1);
}

// A line or two may hide behind black squares; a tenth of them in a big grid.
bool enoughSeen(double seen, int n) {
    const int inside = n - 1;
    return inside <= 0 ||
           seen * inside >= inside - std::max(kLinesHidden, (1 - kLinesSeen) * inside) - 1e-9;
}

// How well `n` cells between the borders explain a band's profile: the lines where the count
// puts them, less the strongest line inside each cell. A count that divides the true one finds
// lines inside its cells; a multiple of it puts half its lines where there are none.
double countScore(const RunProfiles& p, int b, double b0, double b1, int n, double side,
                  double* on) {
    const double cell = (b1 - b0) / n;
    const double tol = lineWindow(cell, side);
    const double keepOff = std::max(2 * tol + 1, kCellEdge * cell);
    // A cell with no room between its lines cannot show that none is missing: not counted so.
    if (cell < 2 * keepOff + 1) return -1;
    const float* profile = p.profile(b, kLongRun * cell);
    double lines = 0, inside = 0;
    for (int i = 1; i < n; ++i) lines += coverMax(profile, p.width(), b0 + i * cell, tol);
    for (int i = 0; i < n; ++i) {
        const double from = b0 + i * cell + keepOff, to = b0 + (i + 1) * cell - keepOff;
        inside += to > from ? coverMax(profile, p.width(), (from + to) / 2, (to - from) / 2) : 0;
    }
    if (on) *on = n > 1 ? lines / (n - 1) : 0;
    return (n > 1 ? lines / (n - 1) : 0) - inside / n;
}

// How strong the lines a count `m` (a multiple of `n`) adds are against the lines of `n`, each
// looked for as a line of `m` cells: a count that divides the true one can score best by chance
// (its few lines happen to run unbroken) while the true count's other lines are as strong.
double addedLines(const RunProfiles& p, const std::vector<double>& b0,
                  const std::vector<double>& b1, int n, int m, double side) {
    const int k = m / n;
    double base = 0, added = 0;
    for (int b = 0; b < p.bands(); ++b) {
        const double cell = (b1[b] - b0[b]) / m;
        const float* profile = p.profile(b, kLongRun * cell);
        for (int i = 1; i < m; ++i) {
            const double c = coverMax(profile, p.width(), b0[b] + i * cell, lineWindow(cell, side));
            (i % k == 0 ? base : added) += c;
        }
    }
    const int bases = n - 1, adds = m - 1 - bases;
    return bases > 0 && adds > 0 && base > 0 ? (added / adds) / (base / bases) : 0;
}

// The count of cells between the borders, its score, and where each line crosses each band: the
// best scoring count whose lines are all there, or the largest multiple of it whose added lines
// are as strong as its own.
Axis readAxis(const RunProfiles& p, const cv::Mat& ink, double lo, double hi) {
    Axis axis;
    const int bands = p.bands();
    const double side = hi - lo;
    std::vector<double> b0(bands), b1(bands);
    // The ink only where the borders are looked for.
    const auto strip = [&](double at) {
        const int a = std::clamp(static_cast<int>(at - kBorderInside * side) - 1, 0, ink.cols - 1);
        const int e = std::clamp(static_cast<int>(at + kBorderInside * side) + 2, a + 1, ink.cols);
        return std::pair{a, RunProfiles(ink.colRange(a, e), bands)};
    };
    const auto [loAt, loInk] = strip(lo);
    const auto [hiAt, hiInk] = strip(hi);
    for (int b = 0; b < bands; ++b) {
        b0[b] = loAt + borderIn(loInk, b, lo - loAt, +1, side);
        b1[b] = hiAt + borderIn(hiInk, b, hi - hiAt, -1, side);
    }
    std::vector<double> scores(kMostCounted + 1, 0.0), ons(kMostCounted + 1, 0.0);
    std::vector<int> order;
    for (int n = kMinCells; n <= kMostCounted && side / n >= kSmallestCell; ++n) {
        double total = 0, on = 0;
        for (int b = 0; b < bands; ++b) {
            total += countScore(p, b, b0[b], b1[b], n, side, &on);
            ons[n] += on / bands;
        }
        scores[n] = total / bands;
        order.push_back(n);
    }
    std::sort(order.begin(), order.end(), [&](int a, int c) { return scores[a] > scores[c]; });
    for (int n : order) {
        if (scores[n] < kNearBest * scores[order.front()] || scores[n] <= 0) break;
        for (int m = kMostCounted / n * n; n <= kFewLines && m > n; m -= n)
            if (side / m >= kSmallestCell && scores[m] > 0 &&
                addedLines(p, b0, b1, n, m, side) >= kAddedLines) {
                n = m;
                break;
            }
        std::vector<std::vector<double>> lines = placeLines(p, b0, b1, n);
        const double seen = linesSeen(p, lines, n, side);
        if (!enoughSeen(seen, n)) continue;
        axis.count = n;
        axis.score = scores[n];
        axis.on = ons[n];
        axis.present = seen;
        axis.lines = std::move(lines);
        break;
    }
    return axis;
}

// A line's crossings with the bands that stray from the smooth course of the others are put back
// on it; so is a crossing where no line was seen.
void smoothLines(Axis& axis) {
    const int bands = static_cast<int>(axis.lines.size());
    if (bands < 3) return;
    for (int i = 0; i <= axis.count; ++i) {
        const double cell =
            (axis.lines[bands / 2].back() - axis.lines[bands / 2].front()) / axis.count;
        std::vector<double> v(bands);
        for (int b = 0; b < bands; ++b) v[b] = axis.lines[b][i];
        for (int b = 0; b < bands; ++b) {
            // The course of the others: a straight line through the neighbours either side.
            double expect;
            if (b == 0) expect = 2 * v[1] - v[2];
            else if (b == bands - 1) expect = 2 * v[b - 1] - v[b - 2];
            else expect = (v[b - 1] + v[b + 1]) / 2;
            if (std::abs(v[b] - expect) > kLineStray * cell) {
                // Believe the neighbours only when they agree with each other.
                std::vector<double> around;
                for (int k = std::max(0, b - 2); k <= std::min(bands - 1, b + 2); ++k)
                    if (k != b) around.push_back(v[k]);
                std::nth_element(around.begin(), around.begin() + around.size() / 2, around.end());
                axis.lines[b][i] = around[around.size() / 2];
            }
        }
    }
}

// Where the lines of a measured outline lie, or no lattice.
struct Lattice {
    bool found = false;
    Axis cols, rows;  // cols: the vertical lines, along x; rows: the horizontal ones, along y
    Measure measure;
};

Lattice readLattice(const Pyramid& pyr, const Quad& q) {
    Lattice l;
    l.measure = straighten(pyr, q);
    const cv::Mat& g = l.measure.gray;
    const cv::Rect2d& r = l.measure.grid;
    cv::Mat ink, inkAcross, across;
    cv::adaptiveThreshold(g, ink, 255, cv::ADAPTIVE_THRESH_MEAN_C, cv::THRESH_BINARY_INV,
                          oddAtLeast3(std::max(g.cols, g.rows) / kInkWindowPart), kInk);
    l.cols = readAxis(RunProfiles(ridges(g), kBands), ink, r.x, r.x + r.width);
    // The rows only of an outline whose columns have lines.
    if (l.cols.count == 0 || l.cols.score < kMinLineScore) return l;
    cv::transpose(g, across);
    cv::transpose(ink, inkAcross);
    l.rows = readAxis(RunProfiles(ridges(across), kBands), inkAcross, r.y, r.y + r.height);
    l.found = l.rows.count > 0 && l.rows.score >= kMinLineScore;
    if (l.found) {
        smoothLines(l.cols);
        smoothLines(l.rows);
    }
    return l;
}

// Where line i of an axis crosses the other axis at `t` (a position across the bands).
double lineAt(const Axis& a, int i, double t, double length) {
    const int bands = static_cast<int>(a.lines.size());
    const double f = t / length * bands - 0.5;
    const int b = std::clamp(static_cast<int>(std::floor(f)), 0, bands - 2);
    const double w = f - b;
    return a.lines[b][i] * (1 - w) + a.lines[b + 1][i] * w;
}

// The crossing of column line c with row line r, in the measuring picture.
cv::Point2d crossing(const Lattice& l, int c, int r) {
    const cv::Size size = l.measure.gray.size();
    cv::Point2d p(lineAt(l.cols, c, size.height / 2.0, size.height),
                  lineAt(l.rows, r, size.width / 2.0, size.width));
    for (int k = 0; k < 4; ++k) {
        p.x = lineAt(l.cols, c, p.y, size.height);
        p.y = lineAt(l.rows, r, p.x, size.width);
    }
    return p;
}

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

// The crossings of the lattice's lines, in the picture's pixels: (rows + 1) x (cols + 1).
std::vector<cv::Point2d> crossings(const Lattice& l) {
    const int cols = l.cols.count, rows = l.rows.count;
    std::vector<cv::Point2d> at((rows + 1) * (cols + 1));
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c)
            at[r * (cols + 1) + c] = apply(l.measure.toPicture, crossing(l, c, r));
    return at;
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
    return grid;
}

}  // namespace vekkura::import
