// Reads a number-crossword grid from a picture: a scan or a photo of the printed page. No Qt;
// OpenCV finds and straightens the grid; our own digit reader reads the small numbers, with
// Tesseract for a second look at the unsure ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vekkura::import {

struct ImportedCell {
    bool black = false;
    std::string text;         // the digits read; "" for a black square or a white cell with none
    float confidence = 0.0f;  // 0 to 1: how sure the reading is
    bool lowConfidence = false;
};

struct ImportResult {
    enum class Status { Ok, NoGrid, Unreadable };
    Status status = Status::Unreadable;
    std::string message;  // why nothing was read; empty when Ok
    int rows = 0, cols = 0;
    std::vector<ImportedCell> cells;  // rows * cols, row by row

    const ImportedCell& cell(int col, int row) const { return cells[row * cols + col]; }
    int lowConfidenceCount() const;
};

// Below this a cell counts as read with low confidence.
inline constexpr float kLowConfidence = 0.90f;

// Reads the picture in the file at `path` (PNG, JPEG, TIFF, BMP). Never throws for a bad
// picture: Unreadable when the file cannot be read or decoded, NoGrid when no grid is found.
ImportResult importPictureFile(const std::string& path);
// The same, from the encoded bytes of a picture file.
ImportResult importPictureBytes(const std::vector<std::uint8_t>& bytes);

}  // namespace vekkura::import
