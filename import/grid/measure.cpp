#include "import/grid/measure.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <opencv2/imgproc.hpp>

namespace vekkura::import::gridfind {

namespace {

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
constexpr int kRidgeReachPx = 2;
constexpr double kRidgeContrast = 0.07, kRidgeLevels = 6;

}  // namespace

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

}  // namespace vekkura::import::gridfind
