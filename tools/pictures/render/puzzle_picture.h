// Pictures of number-crossword grids as magazines print them, and photo-like spoilings of them,
// to measure the picture import on. Cells are known, so every reading can be checked.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace vekkura::bench {

struct PrintedGrid {
    int rows = 0, cols = 0;
    std::vector<int> numbers;  // row by row; 0 for a black square
    int at(int col, int row) const { return numbers[row * cols + col]; }
};

// What a grid shows, as the tests' and the benchmark's pictures keep it beside them: "rows cols",
// then row by row each cell's number or "#" for black.
void writeContents(const std::string& path, const PrintedGrid& g);

// A grid of rows x cols with about one black square in six and numbers from 1 to 99.
PrintedGrid randomGrid(std::mt19937& rng, int rows, int cols);

struct PrintStyle {
    int dpi = 300;
    bool mincho = false;      // IPAMincho, else IPAGothic
    bool pageText = false;    // lines of page text around the grid
    double digitShare = 0.3;  // the digits' size, as a share of the cell's side
};

// The grid printed on white paper, 8-bit grey. Needs a QGuiApplication.
cv::Mat printGrid(const PrintedGrid& g, const PrintStyle& style, std::mt19937& rng);

enum class Spoil { None, Rotate, Perspective, Light, Blur, Noise, Jpeg, PageText, Photo };
const char* spoilName(Spoil s);

// The picture as a phone photo might give it: rotated up to 8 degrees, up to 10 % out of
// square, lit unevenly, blurred, noisy or saved as JPEG at quality 60; Photo does all at once.
cv::Mat spoil(const cv::Mat& printed, Spoil s, std::mt19937& rng);

// The picture encoded as a file of the kind `ext` names (".png", ".jpg" at quality 60, ...).
std::vector<std::uint8_t> encode(const cv::Mat& picture, const std::string& ext);

}  // namespace vekkura::bench
