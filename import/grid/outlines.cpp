#include "import/grid/outlines.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "import/grid/measure.h"

namespace vekkura::import::gridfind {

namespace {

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

// The long straight lines of the ink, across and down, joined where they meet.
cv::Mat longLines(const cv::Mat& ink) {
    const int line =
        std::max(kLongLinePx, static_cast<int>(kLongLine * std::max(ink.cols, ink.rows)));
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
    return lines;
}

}  // namespace

bool same(const Outline& a, const Outline& b) {
    for (int k = 0; k < 4; ++k)
        if (dist(a.quad[k], b.quad[k]) > 0.03 * std::sqrt(a.area)) return false;
    return true;
}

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
    std::vector<std::vector<cv::Point>> straight;
    cv::findContours(longLines(ink), straight, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_SIMPLE);
    const std::size_t joinedEnd = contours.size();
    contours.insert(contours.end(), straight.begin(), straight.end());
    const double minArea = kSmallestOutline * gray.cols * gray.rows;
    // Each outline by its convex hull: a grid whose border breaks up on a faint photo still has
    // the hull of its lattice. How much the ink was grown, to take it back onto the ink. The long
    // lines' outline (a clean grid's largest) is left a few pixels outside the border: taken back
    // onto the border's very edge, the measuring picture starts on the edge itself and the lines
    // are placed a fraction of a pixel off, enough to leave a clean grid's digits less sure.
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
            hulls.push_back({area, std::move(hull), i >= plain && i < joinedEnd ? grow : 0});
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

}  // namespace vekkura::import::gridfind
