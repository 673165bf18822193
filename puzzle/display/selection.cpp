#include "puzzle/display/selection.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "puzzle/display/dsp_text.h"
#include "puzzle/display/plain_runs.h"
#include "core/text_to_int.h"

namespace vekkura {

namespace {
// DspText of a number cell as the word of a display slot (at most 3 bytes). Throws as DspText.
std::uint32_t shownWord(std::uint32_t num, Text& scratch) {
    if (isPlain(num)) return plainShown(num);
    return CellSlot::of(DspTextView(numberText(CellSlot::fromWord(num)), scratch)).word();
}

// Every number of the band's runs is empty or plain digits (see isPlain).
bool bandPlain(const CellStore& numbers, int col0, int col1, int rows) {
    bool plain = true;
    numbers.forEachRunInBand(col0, col1, rows, [&](int, int, const CellSlot* run, int n) {
        plain = plain && (!run || allPlain(run, n));
    });
    return plain;
}

// Nothing changed since the last refreshDisplay ended: each display cell shows its text.
bool displayInLine(const Board& b) {
    return b.displayBuiltAt.num == b.GrdNum.changeCount() &&
           b.displayBuiltAt.dsp == b.GrdDsp.changeCount();
}

// The cells of a run (bit i for cell row0 + i) whose number text has the key `a` or `b`.
std::uint64_t cellsOfNumbers(const CellSlot* run, int n, std::uint32_t a, std::uint32_t b) {
    const std::uint64_t all = ~std::uint64_t{0} >> (CellStore::kSide - n);
    if (!run) return a == 0 || b == 0 ? all : 0;  // black squares only
    if (const auto cells = cellsOfKeys(run, n, a, b)) return *cells;
    std::uint64_t cells = 0;
    for (int i = 0; i < n; ++i) {
        const std::uint32_t k = numberKey(run[i].word());
        cells |= static_cast<std::uint64_t>((k == a) | (k == b)) << i;
    }
    return cells;
}
}  // namespace

namespace {
// With the display in line, only the cells of the two numbers that a view of it shows now are
// asked to be drawn again, column by column: the others are drawn as they come into view. False,
// having done nothing, when every cell is shown (a grid without a view): then all are gone over.
bool redrawShownCells(Board& b, std::uint32_t now, std::uint32_t old) {
    const int cols = b.GrdDsp.colCount(), rows = b.GrdDsp.rowCount();
    const CellBlock shown = b.GrdDsp.shownCells();
    const int col0 = std::max(shown.col0, 0), col1 = std::min(shown.col1, cols);
    const int row0 = std::max(shown.row0, 0), row1 = std::min(shown.row1, rows);
    if (col0 == 0 && row0 == 0 && col1 == cols && row1 == rows) return false;
    const CellStore& num = b.GrdNum.cells();
    std::vector<std::uint64_t> runs;
    const int first = row0 & ~(CellStore::kSide - 1);  // the top of the first run in view
    for (int c = col0; c < col1; ++c) {
        runs.clear();
        for (int top = first; top < row1; top += CellStore::kSide) {
            const int n = std::min(CellStore::kSide, rows - top);
            const int from = std::max(row0 - top, 0), to = std::min(row1 - top, n);
            const std::uint64_t inView = (~std::uint64_t{0} >> (64 - (to - from))) << from;
            runs.push_back(cellsOfNumbers(num.run(c, top), n, now, old) & inView);
        }
        b.GrdDsp.redrawCells(c, first, runs);
    }
    return true;
}
}  // namespace

void refreshDisplay(Board& b) {
    const int cols = b.GrdDsp.colCount(), rows = b.GrdDsp.rowCount();
    if (displayInLine(b)) {
        b.GrdDsp.redrawBlock(0, 0, cols, rows);  // the same texts: only drawn again
        return;
    }
    const CellStore& num = b.GrdNum.cells();
    std::array<CellSlot, CellStore::kSide> shown;
    Text scratch;
    // A band of 64 columns at a time. Where every number of the band is plain, its display
    // cells are written a tile at a time, straight from the numbers; elsewhere a run at a time
    // in column order, each run written once its texts are known, so that a text that is no
    // integer ends it with the cells before it written, as a cell-by-cell rewrite would.
    CellStore::forEachBand(cols, [&](int col0, int col1) {
        if (bandPlain(num, col0, col1, rows)) {
            b.GrdDsp.fillBand(col0, col1, rows, [&](int c, int row0, int n, CellSlot* slots) {
                if (const CellSlot* run = num.run(c, row0)) {
                    showPlain(run, n, slots);
                } else {
                    std::fill_n(slots, n, CellSlot::fromWord(plainShown(0)));
                }
            });
            return;
        }
        num.forEachRun(col0, col1, rows, [&](int c, int row0, const CellSlot* run, int n) {
            int done = 0;
            try {
                for (; done < n; ++done)
                    shown[done] =
                        CellSlot::fromWord(shownWord(run ? run[done].word() : 0, scratch));
            } catch (...) {
                b.GrdDsp.setRun(c, row0, shown.data(), done);
                throw;
            }
            b.GrdDsp.setRun(c, row0, shown.data(), n);
            return true;
        });
    });
    b.displayBuiltAt = {b.GrdNum.changeCount(), b.GrdDsp.changeCount()};
}

void checkDisplayable(const CellStore& numbers, int cols, int rows) {
    Text scratch;
    CellStore::forEachBand(cols, [&](int col0, int col1) {
        if (bandPlain(numbers, col0, col1, rows)) return;
        numbers.forEachRun(col0, col1, rows, [&](int, int, const CellSlot* run, int n) {
            for (int i = 0; run && i < n; ++i) shownWord(run[i].word(), scratch);
            return true;
        });
    });
}

void selectNumber(Board& b) {
    b.state.Saved = false;
    const std::uint32_t old = numberKey(CellSlot::of(b.state.selNum()).word());
    b.state.setSelNum(numberView(b.GrdNum, b.GrdDsp.col(), b.GrdDsp.row()));
    const std::uint32_t now = numberKey(CellSlot::of(b.state.selNum()).word());

    const CellStore& num = b.GrdNum.cells();
    const int cols = b.GrdDsp.colCount(), rows = b.GrdDsp.rowCount();
    const bool inLine = displayInLine(b);
    if (inLine && redrawShownCells(b, now, old)) return;
    BandFindings<std::uint64_t> found(rows);
    Text scratch;
    // A band of 64 columns at a time: first the cells of the two numbers, found tile by tile;
    // then those cells in column order.
    CellStore::forEachBand(cols, [&](int col0, int col1) {
        num.forEachRunInBand(col0, col1, rows, [&](int c, int row0, const CellSlot* run, int n) {
            found.at(c, row0) = cellsOfNumbers(run, n, now, old);
        });
        if (inLine) {
            for (int c = col0; c < col1; ++c) b.GrdDsp.redrawCells(c, 0, found.column(c));
            return;
        }
        num.forEachRun(col0, col1, rows, [&](int c, int row0, const CellSlot* run, int) {
            const std::uint64_t cells = found.at(c, row0);
            if (!cells) return true;
            // A display cell that already shows its text is only drawn again; one that does not
            // (left by a refresh that failed) is written. Either way in column order, so that a
            // text that is no integer stops it with the cells before it done.
            const CellSlot* shown = b.GrdDsp.cells().run(c, row0);
            std::uint64_t redraw = 0;
            try {
                for (std::uint64_t rest = cells; rest; rest &= rest - 1) {
                    const int i = std::countr_zero(rest);
                    const std::uint32_t want = shownWord(run ? run[i].word() : 0, scratch);
                    if (shown && shown[i].word() == want) {
                        redraw |= std::uint64_t{1} << i;
                        continue;
                    }
                    b.GrdDsp.redrawCells(c, row0, redraw);
                    redraw = 0;
                    b.GrdDsp.setCell(c, row0 + i, Text(CellSlot::fromWord(want).head()));
                }
            } catch (...) {
                b.GrdDsp.redrawCells(c, row0, redraw);
                throw;
            }
            b.GrdDsp.redrawCells(c, row0, redraw);
            return true;
        });
    });
}

void assignCharacter(Board& b) {
    b.state.Saved = false;
    const Text ch = cutBytes(b.GrdTbl.cell(b.GrdTbl.col(), b.GrdTbl.row()), kCharBytes);
    const Text num = numberText(b.GrdNum, b.GrdDsp.col(), b.GrdDsp.row());

    NumberTable& tbl = b.state.NumTbl;
    tbl.takeFromAll(ch);
    if (!num.empty()) tbl.set(toNumTblIndex(textToInt(num)), ch);

    b.state.setSelNum(num);
    refreshDisplay(b);
    redrawTable(b.GrdTbl);
}

void redrawTable(TextGrid& GrdTbl) { GrdTbl.redrawBlock(0, 0, kTblCols, kTblRows); }

}  // namespace vekkura
