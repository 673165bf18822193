#include "files/format/puzzle_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "core/errors.h"
#include "files/format/cell_lines.h"
#include "files/io/posix_file.h"
#include "puzzle/board.h"
#include "core/text_to_int.h"
#include "puzzle/display/selection.h"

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

struct Counts {
    int rows, cols;
};

// Both counts as the number section is written, checked before the first byte, so that a bad
// count never costs the old file.
Counts writtenCounts(const PuzzleDocument& doc) {
    const int rows = checkedCount(textToInt(doc.rowCntText()));
    const int cols = checkedCount(textToInt(doc.colCntText()));
    return {rows, cols};
}

// The file's bytes, made in place in one piece of memory and handed on to the sink whenever it
// is full: few calls, and a piece that stays in the processor's cache on its way to the file.
class Pieces {
public:
    static constexpr std::size_t kBytes = std::size_t{256} << 10;
    explicit Pieces(const ByteSink& out)
        : out_(out), buf_(std::make_unique_for_overwrite<char[]>(kBytes)) {}
    // Room for n more bytes (n <= kBytes); the piece so far is handed on first when they would
    // not fit. What is written there counts once wrote() says so.
    char* room(std::size_t n) {
        if (used_ + n > kBytes) flush();
        return buf_.get() + used_;
    }
    void wrote(const char* end) { used_ = static_cast<std::size_t>(end - buf_.get()); }
    // A value and its line end.
    void line(std::string_view v) {
        if (v.size() + 2 > kBytes) {  // a count field may hold any text that reads as a number
            flush();
            out_(v);
            out_("\r\n");
            return;
        }
        char* p = room(v.size() + 2);
        if (!v.empty()) std::memcpy(p, v.data(), v.size());  // an empty view may hold no pointer
        p += v.size();
        *p++ = '\r';
        *p++ = '\n';
        wrote(p);
    }
    void flush() {
        if (used_) out_({buf_.get(), used_});
        used_ = 0;
    }

private:
    const ByteSink& out_;
    std::unique_ptr<char[]> buf_;
    std::size_t used_ = 0;
};

void writeBytes(const PuzzleDocument& doc, Counts counts, Pieces& out) {
    const Board& b = doc.board();
    out.line(doc.rowCntText());
    out.line(doc.colCntText());
    // The number section, the bulk of a file, a column run at a time from the store. Texts kept
    // aside are taken whole.
    b.GrdNum.cells().forEachRun(counts.cols, counts.rows,
                                [&](int c, int row0, const CellSlot* run, int n) {
        char* p = out.room(static_cast<std::size_t>(lineRoom(n)));
        if (!run) {  // never written: black squares
            for (int k = 0; k < n; ++k, p += 2) std::memcpy(p, "\r\n", 2);
            out.wrote(p);
            return true;
        }
        int k = writeLines(run, n, p);
        while (k < n) {  // a text kept aside, taken whole
            out.wrote(p);
            out.line(b.GrdNum.cell(c, row0 + k));
            ++k;
            p = out.room(static_cast<std::size_t>(lineRoom(n - k)));
            k += writeLines(run + k, n - k, p);
        }
        out.wrote(p);
        return true;
    });
    for (int i = 0; i < kUsrCols; ++i)
        for (int j = 0; j < kUsrRows; ++j) out.line(b.GrdUsr.cell(i, j));
    for (int n = 1; n <= NumberTable::kSize; ++n) out.line(b.state.NumTbl.at(n));
}

// The plain format's lines, then the notes section when there are notes.
void writeAll(const PuzzleDocument& doc, Counts counts, const std::optional<FileNotes>& notes,
              const ByteSink& out) {
    Pieces pieces(out);
    writeBytes(doc, counts, pieces);
    pieces.flush();
    if (notes) out(notesBytes(*notes));
}

}  // namespace

void writePuzzle(const PuzzleDocument& doc, const ByteSink& out) {
    const Counts counts = writtenCounts(doc);
    writeAll(doc, counts, notesOf(doc.board().state), out);
}

void writePuzzle(const PuzzleDocument& doc, const ByteSink& out, const FileNotes& notes) {
    const Counts counts = writtenCounts(doc);
    writeAll(doc, counts, notes, out);
}

PuzzleValues readPuzzleValues(LineSource& lines) {
    PuzzleValues v;
    // A count line above the maximum is refused before anything else is read.
    const auto readCount = [&lines](Text& line) {
        line = lines.next();
        refuseHugeCount(line);
        return textToInt(line);
    };
    const std::int32_t rowValue = readCount(v.rowLine);
    const std::int32_t colValue = readCount(v.colLine);
    v.rows = checkedCount(rowValue);
    v.cols = checkedCount(colValue);

    // Cells go into the section a column run at a time (up to 64 rows inside one tile); a line
    // above 3 bytes, which its slot cannot hold, is written on its own between the runs.
    std::array<CellSlot, CellStore::kSide> run;
    bool ended = false;
    for (int i = 0; i < v.cols && !ended; ++i) {
        for (int row0 = 0; row0 < v.rows && !ended; row0 += CellStore::kSide) {
            const int n = std::min(CellStore::kSide, v.rows - row0);
            int start = 0;  // run[start, k) waits to be written
            int k = 0;
            const auto flush = [&] {
                v.numbers.setRun(i, row0 + start, run.data() + start, k - start);
                start = k;
            };
            for (; k < n; ++k) {
                if (lines.nextInSlot(run[static_cast<std::size_t>(k)])) continue;
                if (lines.ended()) {
                    ended = true;
                    break;
                }
                const Text value = lines.next();
                if (value.size() <= CellSlot::kInlineBytes) {
                    run[static_cast<std::size_t>(k)] = CellSlot::of(value);
                    continue;
                }
                flush();
                v.numbers.set(i, row0 + k, value);
                start = k + 1;
            }
            flush();
            v.filled = static_cast<long long>(i) * v.rows + row0 + k;
        }
    }
    for (Text& t : v.user) t = lines.next();
    for (Text& t : v.answers) t = lines.next();
    if (const auto section = lines.afterEndMark(kMaxNotesBytes)) v.notes = readNotes(*section);
    return v;
}

void applyPuzzle(const PuzzleValues& v, PuzzleDocument& doc) {
    Board& b = doc.board();
    doc.setRowCntText(v.rowLine);
    b.GrdNum.setRowCount(v.rows);
    b.GrdDsp.setRowCount(v.rows);
    doc.setColCntText(v.colLine);
    b.GrdNum.setColCount(v.cols);
    b.GrdDsp.setColCount(v.cols);

    // The cells the file holds, a column run at a time; from where it ended the rest of the
    // section is emptied, which costs what the grid holds there, not rows x cols.
    if (v.rows > 0 && v.cols > 0) {
        static constexpr std::array<CellSlot, CellStore::kSide> kEmptyRun{};
        bool done = false;
        v.numbers.forEachRun(v.cols, v.rows, [&](int c, int row0, const CellSlot* run, int n) {
            if (done) return false;
            const long long at = static_cast<long long>(c) * v.rows + row0;
            const int k = static_cast<int>(std::clamp<long long>(v.filled - at, 0, n));
            if (!run) run = kEmptyRun.data();
            // A text above 3 bytes is kept aside in its slot's stead: it goes in on its own.
            // Nearly every run has none, found without a branch per cell.
            bool aside = false;
            for (int r = 0; r < k; ++r) aside |= run[r].size == CellSlot::kAside;
            int start = 0;
            for (int r = 0; aside && r < k; ++r) {
                if (run[r].size != CellSlot::kAside) continue;
                b.GrdNum.setRun(c, row0 + start, run + start, r - start);
                b.GrdNum.setCell(c, row0 + r, Text(v.numbers.get(c, row0 + r)));
                start = r + 1;
            }
            b.GrdNum.setRun(c, row0 + start, run + start, k - start);
            if (k == n) return true;
            b.GrdNum.clearBlock(c, row0 + k, c + 1, v.rows);
            b.GrdNum.clearBlock(c + 1, 0, v.cols, v.rows);
            done = true;
            return false;
        });
    }
    for (int i = 0; i < kUsrCols; ++i)
        for (int j = 0; j < kUsrRows; ++j)
            b.GrdUsr.setCell(i, j, v.user[static_cast<std::size_t>(i * kUsrRows + j)]);
    for (int n = 1; n <= NumberTable::kSize; ++n)
        b.state.NumTbl.set(n, v.answers[static_cast<std::size_t>(n - 1)]);
    applyNotes(v.notes, b.state);
}

void checkRefreshAfterLoad(const PuzzleValues& v, const PuzzleDocument& doc) {
    // Below 1 a count gives the grids one row or column and the section is empty: the display is
    // then built from cells the file does not touch.
    const int cols = std::max(v.cols, 1), rows = std::max(v.rows, 1);
    checkDisplayable(v.rows > 0 && v.cols > 0 ? v.numbers : doc.board().GrdNum.cells(), cols,
                     rows);
}

void readPuzzle(LineSource& lines, PuzzleDocument& doc) { applyPuzzle(readPuzzleValues(lines), doc); }

namespace {

void writeFile(const std::string& path, const PuzzleDocument& doc,
               const std::optional<FileNotes>& notes) {
    const Counts counts = writtenCounts(doc);
    // Written into the file as the bytes are made, a piece at a time.
    replaceFile(path, [&](const ByteSink& file) { writeAll(doc, counts, notes, file); });
}

}  // namespace

void writePuzzleFile(const std::string& path, const PuzzleDocument& doc) {
    writeFile(path, doc, notesOf(doc.board().state));
}

void writePuzzleFile(const std::string& path, const PuzzleDocument& doc, const FileNotes& notes) {
    writeFile(path, doc, notes);
}

PuzzleValues readPuzzleFileValues(const std::string& path) {
    FilePieces file(path, kMaxPuzzleFileBytes);
    LineSource lines([&file] { return file.next(); });
    return readPuzzleValues(lines);
}

void readPuzzleFile(const std::string& path, PuzzleDocument& doc) {
    applyPuzzle(readPuzzleFileValues(path), doc);
}

}  // namespace vekkura
