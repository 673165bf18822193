// Grids of numbers drawn in any typeface (tools/pictures/train/typefaces.h), small in a corner or
// big in the middle of their cells, to train the digit reader on and to check it with: the numbers'
// ink has the asked height, whatever the face's proportions.
#pragma once

#include <random>
#include <vector>

#include <opencv2/core.hpp>

#include "tools/pictures/render/puzzle_picture.h"
#include "tools/pictures/train/typefaces.h"

namespace vekkura::bench {

enum class Place { TopLeft, Centre, TopRight };

struct NumberStyle {
    const Typeface* face = nullptr;
    double cellPx = 42;       // the cell's side in pixels (7 mm at 150 dpi)
    double digitShare = 0.3;  // the digits' ink height, as a share of the cell's side
    Place place = Place::TopLeft;
    double lineWidth = 1.0, borderWidth = 3.0;  // in pixels
    double tracking = 0.0;  // more room between two digits, as a share of their height
    double jitter = 0.0;    // how far each number strays from its place, as a share of the cell
    // Drawn as text is on a screen, each glyph fitted to the pixels (hinted), rather than as the
    // outline a printer would lay down.
    bool hinted = false;
    // The face changed as a printer's settings might: its strokes made bolder by `embolden` of
    // the digits' height, its digits `widen` times as wide, slanted by `slant` (the shift of the
    // top against the height). Outlines only, never hinted.
    double embolden = 0.0, widen = 1.0, slant = 0.0;
};

// A style drawn at random for `face`: any place, digits 22 to 62 % of the cell, lines from
// hairlines to bold, cells of 30 to 90 pixels.
NumberStyle randomNumberStyle(const Typeface& face, std::mt19937& rng);

// The style's face varied at random, bolder, wider or narrower, maybe slanted: faces that no
// font file holds, for training.
void varyFace(NumberStyle& style, std::mt19937& rng);

// Numbers whose kana the page prints (givens): in an answer strip under the grid, a box for
// every number from 1 to the largest, the number small in its top and a given's kana below it;
// with `inCells` also in the cells of those numbers instead of the number.
struct PrintedGiven {
    int number = 0;
    char16_t kana = 0;
};
struct Givens {
    const Typeface* face = nullptr;  // one with katakana
    std::vector<PrintedGiven> list;
    bool inCells = false;
    bool strip = true;  // the answer strip is drawn
};

// 1 to `most` numbers of the grid, each with a kana of `face`'s drawn at random.
Givens randomGivens(const PrintedGrid& g, const Typeface& face, int most, std::mt19937& rng);

// The grid printed on white paper, 8-bit grey, with a margin of paper around it; with givens
// (a face set), their kana in cells and the answer strip under it as they say.
cv::Mat drawNumberGrid(const PrintedGrid& g, const NumberStyle& style, std::mt19937& rng,
                       const Givens& givens = {});

}  // namespace vekkura::bench
