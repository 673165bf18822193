// A puzzle read from a picture, and how it goes into a puzzle document: as typing it would.
// No Qt and no picture code, so the window can use it without linking the reader.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "files/puzzle_document.h"

namespace vekkura {

struct ImportedPuzzle {
    int rows = 0, cols = 0;
    std::vector<std::string> texts;   // row by row; "" for a black square or a number not read
    std::vector<bool> black;          // row by row
    std::vector<bool> lowConfidence;  // row by row
    // The givens the page prints: a number (1 to 99) and its kana (one katakana, UTF-8).
    struct Given {
        int number = 0;
        std::string kana;
        bool lowConfidence = false;
    };
    std::vector<Given> givens;
    double seconds = 0;

    int numbered() const;
    int blackSquares() const;
    int lowConfidenceCount() const;
};

// 縦 and 横 set as typed into their fields (the count handlers' effects), then every cell of
// GrdNum inside the new counts written, black squares empty; Saved := false. Cells outside the
// counts keep their texts, as when the counts are typed. Each given's kana then goes to its
// number as a click on the table would give it (taken from any other number that holds it),
// and the display and the table are drawn again.
void applyImport(const ImportedPuzzle& puzzle, PuzzleDocument& doc);

// The helper's answer to the window: a line "rows cols", then one line per cell, row by row,
// "#" for a black square, else the digits (or nothing), and " !" when read with low confidence;
// then a line "= number kana" for each given (" !" after it when read with low confidence).
void writeCells(const ImportedPuzzle& puzzle, std::ostream& out);
// Reads that answer; false when it is not of that form.
bool readCells(std::istream& in, ImportedPuzzle& puzzle);

}  // namespace vekkura
