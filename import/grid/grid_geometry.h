// What the steps of finding a grid share: a four-sided outline, the picture halved again and
// again, and the plain geometry between them. Private to import/grid/.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace vekkura::import::gridfind {

// The picture is halved until its longer side is at most this: outlines are looked for on that
// copy, each found grid is measured on the copy that fits it, and cells are cut from the copy
// that gives them the pixels they need, so a big photo costs little more than a small one.
inline constexpr int kSearchSide = 3072;

using Quad = std::array<cv::Point2f, 4>;  // top-left, top-right, bottom-right, bottom-left

inline int oddAtLeast3(int v) { return std::max(3, v | 1); }

inline double dist(cv::Point2f a, cv::Point2f b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A point through a perspective transform.
inline cv::Point2d apply(const cv::Matx33d& h, cv::Point2d p) {
    const cv::Vec3d v = h * cv::Vec3d(p.x, p.y, 1);
    return {v[0] / v[2], v[1] / v[2]};
}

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

}  // namespace vekkura::import::gridfind
