// Reads a number-crossword grid from a picture: a scan or a photo of the printed page. No Qt;
// OpenCV finds and straightens the grid; our own digit reader reads the small numbers, with
// Tesseract for a second look at the unsure ones.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "import/picture/picture_header.h"

namespace vekkura::import {

struct ImportedCell {
    bool black = false;
    std::string text;         // the digits read; "" for a black square or a white cell with none
    float confidence = 0.0f;  // 0 to 1: how sure the reading is
    bool lowConfidence = false;
    // The kana the cell shows instead of its number (UTF-8), when it does: `text` is then the
    // number the answer strip gives that kana, or "" when the strip says none.
    std::string kana;
};

// A number whose kana the page prints (a given), read from the answer strip under the grid.
struct ImportedGiven {
    int number = 0;
    std::string kana;  // one katakana, UTF-8
    float confidence = 0.0f;
    bool lowConfidence = false;
};

struct ImportResult {
    // TooLarge: more pixels than the import decodes (picture_decode.h); Damaged: the decoder
    // found the file cut off or corrupt; TooManyCells: a grid of more than kMaxCells a side
    // (rows and cols say how many were counted), refused rather than read as a smaller one.
    enum class Status { Ok, NoGrid, Unreadable, TooLarge, Damaged, TooManyCells };
    Status status = Status::Unreadable;
    std::string message;    // why nothing was read; empty when Ok
    PictureHeader picture;  // as its header gives it, once that was read (its size, its pages)
    int rows = 0, cols = 0;
    std::vector<ImportedCell> cells;    // rows * cols, row by row
    std::vector<ImportedGiven> givens;  // by number; empty when the page prints none
    // Puzzle grids seen in the picture, apart from one another; the largest was read, and its
    // middle lies at (gridX, gridY), as shares of the picture's width and height.
    int gridsSeen = 0;
    float gridX = 0.5f, gridY = 0.5f;

    const ImportedCell& cell(int col, int row) const { return cells[row * cols + col]; }
    int lowConfidenceCount() const;
};

// The most cells a side of a grid that is read.
inline constexpr int kMaxCells = 60;

// Below this a cell counts as read with low confidence.
inline constexpr float kLowConfidence = 0.90f;

// Reads the picture from the encoded bytes of its file (PNG, JPEG, TIFF, BMP; of a TIFF, the first
// page). Never throws for a bad picture: Unreadable when it cannot be decoded, TooLarge or
// Damaged as said above, NoGrid when no grid is found. The file itself is read by the caller,
// through the program's one reader of files (files/io/posix_file.h).
ImportResult importPictureBytes(std::span<const std::uint8_t> bytes);

}  // namespace vekkura::import
