#include "puzzle/selection.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "puzzle/dsp_text.h"
#include "core/text_to_int.h"

namespace vekkura {

namespace {
// DspText of a number cell, as the word of a display slot (at most 3 bytes), for one digit, two
// digits from 10 up and a black square: nearly every cell of a puzzle, decided without branches,
// many cells at once. plainNumber() says which cells these are.
bool plainNumber(std::uint32_t num) {
    const std::uint32_t size = CellSlot::byteOf(num, 0), b1 = CellSlot::byteOf(num, 1);
    return (size == 0) | ((size == 1) & (b1 - '0' <= 9u)) |
           ((size == 2) & (b1 - '1' <= 8u) & (CellSlot::byteOf(num, 2) - '0' <= 9u));
}
std::uint32_t plainShown(std::uint32_t num) {
    static constexpr std::uint32_t kBlack = CellSlot::pack(2, 0x81, 0xA1);  // ■
    const std::uint32_t size = CellSlot::byteOf(num, 0);
    return size == 2 ? num : size == 1 ? CellSlot::pack(2, ' ', CellSlot::byteOf(num, 1)) : kBlack;
}

// The same for any text. Throws as DspText.
std::uint32_t shownWord(std::uint32_t num, Text& scratch) {
    if (plainNumber(num)) return plainShown(num);
    return CellSlot::of(DspTextView(numberText(CellSlot::fromWord(num)), scratch)).word();
}
}  // namespace

void refreshDisplay(Board& b) {
    CellStore::RunWords words;
    std::array<CellSlot, CellStore::kSide> shown;
    Text scratch;
    // A run at a time, each written once its texts are known; a text that is no integer ends it
    // with the cells before it written, as a cell-by-cell rewrite would.
    b.GrdNum.cells().forEachRun(b.GrdDsp.colCount(), b.GrdDsp.rowCount(),
                                [&](int c, int row0, const CellSlot* run, int n) {
        CellStore::toWords(run, words);
        unsigned general = 0;
        for (int i = 0; i < n; ++i) general |= !plainNumber(words[i]);
        if (general) {
            int done = 0;
            try {
                for (; done < n; ++done) words[done] = shownWord(words[done], scratch);
            } catch (...) {
                CellStore::toSlots(words, shown);
                b.GrdDsp.setRun(c, row0, shown.data(), done);
                throw;
            }
        } else {
            for (int i = 0; i < n; ++i) words[i] = plainShown(words[i]);
        }
        CellStore::toSlots(words, shown);
        b.GrdDsp.setRun(c, row0, shown.data(), n);
        return true;
    });
}

void checkDisplayable(const CellStore& numbers, int cols, int rows) {
    CellStore::RunWords words;
    Text scratch;
    numbers.forEachRun(cols, rows, [&](int, int, const CellSlot* run, int n) {
        if (!run) return true;  // nothing written there: black squares
        CellStore::toWords(run, words);
        unsigned general = 0;  // decided first without branches, many cells at once
        for (int i = 0; i < n; ++i) general |= !plainNumber(words[i]);
        for (int i = 0; general && i < n; ++i)
            if (!plainNumber(words[i])) shownWord(words[i], scratch);
        return true;
    });
}

void selectNumber(Board& b) {
    b.state.Saved = false;
    const std::uint32_t old = numberKey(CellSlot::of(b.state.selNum()).word());
    b.state.setSelNum(numberView(b.GrdNum, b.GrdDsp.col(), b.GrdDsp.row()));
    const std::uint32_t now = numberKey(CellSlot::of(b.state.selNum()).word());

    CellStore::RunWords words;
    std::array<unsigned char, CellStore::kSide> hit;
    Text scratch;
    b.GrdNum.cells().forEachRun(b.GrdDsp.colCount(), b.GrdDsp.rowCount(),
                                [&](int c, int row0, const CellSlot* run, int n) {
        CellStore::toWords(run, words);
        unsigned any = 0;  // found first without branches, many cells at once
        for (int i = 0; i < n; ++i) {
            const std::uint32_t k = numberKey(words[i]);
            hit[i] = (k == now) | (k == old);
            any |= hit[i];
        }
        if (!any) return true;
        for (int i = 0; i < n; ++i)
            if (hit[i])
                b.GrdDsp.setCell(
                    c, row0 + i,
                    Text(DspTextView(numberText(CellSlot::fromWord(words[i])), scratch)));
        return true;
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

void redrawTable(TextGrid& GrdTbl) {
    for (int c = 0; c < kTblCols; ++c)
        for (int r = 0; r < kTblRows; ++r) GrdTbl.setCell(c, r, Text(GrdTbl.cell(c, r)));
}

}  // namespace vekkura
