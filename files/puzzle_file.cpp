#include "files/puzzle_file.h"

#include <cstdint>
#include <algorithm>
#include <array>
#include <cstring>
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
    // The number section, the bulk of a file, a column run at a time from the store: one piece
    // for the sink per run rather than two per cell. Texts kept aside are taken whole.
    b.GrdNum.cells().forEachRun(cols, rows, [&](int c, int row0, const CellSlot* run, int n) {
        char piece[CellStore::kSide * (CellSlot::kInlineBytes + 2)];
        char* p = piece;
        for (int k = 0; k < n; ++k) {
            const CellSlot s = run ? run[k] : CellSlot{};
            if (s.size == CellSlot::kAside) {
                out({piece, static_cast<std::size_t>(p - piece)});
                line(b.GrdNum.cell(c, row0 + k));
                p = piece;
                continue;
            }
            std::memcpy(p, s.bytes, CellSlot::kInlineBytes);
            p += s.size;
            *p++ = '\r';
            *p++ = '\n';
        }
        out({piece, static_cast<std::size_t>(p - piece)});
        return true;
    });
    for (int i = 0; i < kUsrCols; ++i)
        for (int j = 0; j < kUsrRows; ++j) line(b.GrdUsr.cell(i, j));
    for (int n = 1; n <= NumberTable::kSize; ++n) line(b.state.NumTbl.at(n));
}

void readPuzzle(LineSource& lines, PuzzleDocument& doc) {
    Board& b = doc.board();

    // A count line: into its field (with the field's own effects), then into both grids.
    auto readCount =
        [&](void (PuzzleDocument::*setField)(const Text&), void (TextGrid::*setCount)(int)) {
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
    // Cells go into the grid a column run at a time (up to 64 rows inside one tile); a line above
    // 3 bytes, which its slot cannot hold, is written on its own between the runs.
    std::array<CellSlot, CellStore::kSide> run;
    bool ended = false;
    for (int i = 0; i < cols && !ended; ++i) {
        for (int row0 = 0; row0 < rows && !ended; row0 += CellStore::kSide) {
            const int n = std::min(CellStore::kSide, rows - row0);
            int start = 0;  // run[start, k) waits to be written
            int k = 0;
            const auto flush = [&] {
                b.GrdNum.setRun(i, row0 + start, run.data() + start, k - start);
                start = k;
            };
            for (; k < n; ++k) {
                if (lines.ended()) {
                    flush();
                    // The rest is empty; clearing it costs what the grid holds, not rows x cols.
                    b.GrdNum.clearBlock(i, row0 + k, i + 1, rows);
                    b.GrdNum.clearBlock(i + 1, 0, cols, rows);
                    ended = true;
                    break;
                }
                const Text value = lines.next();
                if (value.size() <= CellSlot::kInlineBytes) {
                    run[static_cast<std::size_t>(k)] = CellSlot::of(value);
                    continue;
                }
                flush();
                b.GrdNum.setCell(i, row0 + k, value);
                start = k + 1;
            }
            if (!ended) flush();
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
        return static_cast<std::size_t>(
            std::clamp<std::int32_t>(tryTextToInt(t).value_or(0), 0, kMaxCount));
    };
    bytes.reserve(count(doc.rowCntText()) * count(doc.colCntText()) * 4 + 4096);
    writePuzzle(doc, [&bytes](std::string_view v) { bytes.append(v); });
    replaceFile(path, bytes);
}

void readPuzzleFile(const std::string& path, PuzzleDocument& doc) {
    FilePieces file(path, kMaxPuzzleFileBytes);
    LineSource lines([&file] { return file.next(); });
    readPuzzle(lines, doc);
}

}  // namespace vekkura
