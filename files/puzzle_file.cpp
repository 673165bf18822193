#include "files/puzzle_file.h"

#include <cstdint>
#include <algorithm>
#include <string_view>

#include "core/errors.h"
#include "files/posix_file.h"
#include "puzzle/board.h"
#include "core/text_to_int.h"

namespace vekkura {

namespace {


// A count the number section may be built on. Below 1 the section is empty; above the fields'
// maximum it would mean a grid nobody can show (32768 x 32768 is a billion cells).
int checkedCount(std::int32_t v) {
    if (v > kMaxCount || v < -32767) throw RangeError();
    return v;
}

// A count line above the maximum is refused before the field sees it, so nothing changes.
void refuseHugeCount(const Text& line) {
    if (const auto v = tryTextToInt(line); v && *v > kMaxCount) throw RangeError();
}

}  // namespace

void writePuzzle(const PuzzleDocument& doc, const ByteSink& out) {
    const Text rowText = doc.rowCntText();
    const Text colText = doc.colCntText();
    // Both before the first byte, so that a bad count never costs the old file.
    const int rows = checkedCount(textToInt(rowText));
    const int cols = checkedCount(textToInt(colText));
    const Board& b = doc.board();

    const auto line = [&out](std::string_view v) {
        out(v);
        out("\r\n");
    };
    line(rowText);
    line(colText);
    for (int i = 0; i < cols; ++i)
        for (int j = 0; j < rows; ++j) line(b.GrdNum.cell(i, j));
    for (int i = 0; i < kUsrCols; ++i)
        for (int j = 0; j < kUsrRows; ++j) line(b.GrdUsr.cell(i, j));
    for (int n = 1; n <= NumberTable::kSize; ++n) line(b.state.NumTbl.at(n));
}

void readPuzzle(LineSource& lines, PuzzleDocument& doc) {
    Board& b = doc.board();

    // A count line: into its field (with the field's own effects), then into both grids.
    auto readCount = [&](void (PuzzleDocument::*setField)(const Text&), void (TextGrid::*setCount)(int)) {
        const Text line = lines.next();
        refuseHugeCount(line);
        (doc.*setField)(line);
        const std::int32_t value = textToInt(line);
        (b.GrdNum.*setCount)(value);
        (b.GrdDsp.*setCount)(value);
    };
    readCount(&PuzzleDocument::setRowCntText, &TextGrid::setRowCount);
    readCount(&PuzzleDocument::setColCntText, &TextGrid::setColCount);

    // The section is as large as the fields now say, which may differ from the lines read.
    const int rows = checkedCount(textToInt(doc.rowCntText()));
    const int cols = checkedCount(textToInt(doc.colCntText()));
    for (int i = 0; i < cols; ++i) {
        for (int j = 0; j < rows; ++j) {
            if (lines.ended()) {
                // The rest is empty; clearing it costs what the grid holds, not rows x cols.
                b.GrdNum.clearBlock(i, j, i + 1, rows);
                b.GrdNum.clearBlock(i + 1, 0, cols, rows);
                i = cols;
                break;
            }
            b.GrdNum.setCell(i, j, lines.next());
        }
    }
    for (int i = 0; i < kUsrCols; ++i)
        for (int j = 0; j < kUsrRows; ++j) b.GrdUsr.setCell(i, j, lines.next());
    for (int n = 1; n <= NumberTable::kSize; ++n) b.state.NumTbl.set(n, lines.next());
}

void writePuzzleFile(const std::string& path, const PuzzleDocument& doc) {
    std::string bytes;
    // Room for a short number per cell, so that a full grid is built without many copies.
    const auto count = [](const Text& t) {
        return static_cast<std::size_t>(std::clamp<std::int32_t>(tryTextToInt(t).value_or(0), 0, kMaxCount));
    };
    bytes.reserve(count(doc.rowCntText()) * count(doc.colCntText()) * 4 + 4096);
    writePuzzle(doc, [&bytes](std::string_view v) { bytes.append(v); });
    replaceFile(path, bytes);
}

void readPuzzleFile(const std::string& path, PuzzleDocument& doc) {
    FilePieces file(path);
    LineSource lines([&file] { return file.next(); });
    readPuzzle(lines, doc);
}

}  // namespace vekkura
