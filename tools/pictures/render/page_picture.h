// Magazine-like pages of a number-crossword: a title, body text, the grid and the answer strip
// under it, in any typeface of tools/pictures/typefaces.txt, with the numbers centred in their
// cells or small in the top-left corner and 1 to 3 kana printed as givens. The grid, the givens and
// where everything lies are known, so every reading of the page can be checked.
#pragma once

#include <random>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "tools/pictures/render/puzzle_picture.h"
#include "tools/pictures/render/typeface_pool.h"

namespace vekkura::bench {

enum class NumberPlace { TopLeft, Centred };

// A number whose kana the page prints: in the answer strip under the number, and with
// `inCells` also in every cell of that number instead of the number.
struct Given {
    int number = 0;
    std::string kana;  // one katakana, UTF-8
};

struct PageStyle {
    const PoolFace* digits = nullptr;  // the numbers in the cells and in the strip
    const PoolFace* text = nullptr;    // title, body text and the givens' kana (has katakana)
    NumberPlace place = NumberPlace::TopLeft;
    double digitShare = 0.3;  // a digit's ink height, as a share of the cell's side
    double cellMm = 7.0;      // at most: a wide grid gets smaller cells to fit the page
    double ruleMm = 0.15;     // the inner rules
    double borderMm = 0.5;    // the outer border
    double dpi = 300;
    bool page = true;    // title, body text and the strip; else the grid alone, margin 6 mm
    bool frame = false;  // a printed frame around the whole page's content
    int givens = 0;      // 0 to 3 numbers printed with their kana
    bool givensInCells = false;
};

// A style drawn at random: numbers centred or top-left as `place` says (centred 35-60 % of the
// cell high, top-left 25-36 %), hairline to medium inner rules inside a border from as thin as
// them to 1.2 mm, 1-3 givens (in the strip, half of the pages also in the cells), the digits' face
// from `group` and the text's from the same split.
PageStyle randomPageStyle(const TypefacePool& faces, const std::string& group, NumberPlace place,
                          double dpi, std::mt19937& rng);

struct PrintedPage {
    PrintedGrid grid;
    std::vector<Given> givens;
    bool givensInCells = false;
    cv::Mat picture;  // 8-bit grey, white paper
    double dpi = 300;
    cv::Rect2d gridBox;   // the grid's outer edge, in pixels of `picture`
    cv::Rect2d stripBox;  // the answer strip; empty without one
};

// The grid's numbers for a magazine page: 1 to a largest number of 40 to 99, about one black
// square in six.
PrintedGrid magazineGrid(std::mt19937& rng, int rows, int cols);

// Draws the page. Needs a QGuiApplication; safe from several threads at once.
PrintedPage printPage(const PrintedGrid& grid, const PageStyle& style, const TypefacePool& faces,
                      std::mt19937& rng);

// Where printPage puts the page's parts, in millimetres, known before it is drawn.
struct PageGeometry {
    cv::Size2d size;
    cv::Rect2d grid;
};
PageGeometry pageGeometry(const PrintedGrid& grid, const PageStyle& style);

}  // namespace vekkura::bench
