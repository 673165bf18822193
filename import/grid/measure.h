// Measuring an outline: the outline straightened with room around it, its thin dark lines found
// by their own contrast, and how much of each band the long runs of those lines cover. Private to
// import/grid/.
#pragma once

#include <span>
#include <vector>

#include <opencv2/core.hpp>

#include "import/grid/grid_geometry.h"

namespace vekkura::import::gridfind {

// The nearest paper a thin line is told from, in pixels.
inline constexpr int kRidgeNearPx = 2;

// How the measuring picture of an outline maps to the picture.
struct Measure {
    cv::Mat gray;  // the outline straightened, with room around it
    cv::Matx33d toPicture;
    cv::Rect2d grid;  // where the outline lies in `gray`
};

// The outline straightened from the copy of the picture that fits it.
Measure straighten(const Pyramid& pyr, const Quad& q);

// Where the picture is darker than the paper to both sides of it (left and right with `across`,
// else above and below), the paper being the lightest from `near` to `near + reach` pixels away,
// by kRidgeContrast of that paper and kRidgeLevels grey levels: thin dark lines, found by their
// own contrast, also with a digit's stroke close beside them; a black square, dark on both sides
// of every pixel in it, is none.
cv::Mat thinDark(const cv::Mat& gray, int near, int reach, bool across, bool bothSides);

// Thin dark lines running down the picture, widened a pixel either way and closed over breaks of
// a pixel, so that a line slanting a little, or broken by noise, still makes long runs.
cv::Mat ridges(const cv::Mat& gray);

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

}  // namespace vekkura::import::gridfind
