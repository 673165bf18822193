#include "puzzle/selection.h"

#include <array>

#include "puzzle/dsp_text.h"
#include "core/text_to_int.h"

namespace vekkura {

namespace {
// DspText of a number cell, as the word of a display slot (at most 3 bytes). One digit, two
// digits from 10 up and a black square, nearly every cell of a puzzle, are decided here without
// touching memory. Throws as DspText.
std::uint32_t shownWord(std::uint32_t num, Text& scratch) {
    const std::uint32_t size = CellSlot::byteOf(num, 0), b1 = CellSlot::byteOf(num, 1);
    const bool lead = b1 - '1' <= 8u;
    if (size == 2 && lead && CellSlot::byteOf(num, 2) - '0' <= 9u) return num;
    if (size == 1 && b1 - '0' <= 9u) return CellSlot::pack(2, ' ', b1);
    if (size == 0) return CellSlot::of(cp932::kBlackSquare).word();
    return CellSlot::of(DspTextView(numberText(CellSlot::fromWord(num)), scratch)).word();
}
}  // namespace

void refreshDisplay(Board& b) {
    std::array<CellSlot, CellStore::kSide> shown;
    Text scratch;
    // A run at a time, each written once its texts are known; a text that is no integer ends it
    // with the cells before it written, as a cell-by-cell rewrite would.
    b.GrdNum.cells().forEachRun(b.GrdDsp.colCount(), b.GrdDsp.rowCount(),
                                [&](int c, int row0, const CellSlot* run, int n) {
        int done = 0;
        try {
            for (; done < n; ++done) shown[done] = CellSlot::fromWord(shownWord(run ? run[done].word() : 0, scratch));
        } catch (...) {
            b.GrdDsp.setRun(c, row0, shown.data(), done);
            throw;
        }
        b.GrdDsp.setRun(c, row0, shown.data(), n);
        return true;
    });
}

void selectNumber(Board& b) {
    b.state.Saved = false;
    const std::uint32_t old = numberKey(CellSlot::of(b.state.selNum()));
    b.state.setSelNum(numberView(b.GrdNum, b.GrdDsp.col(), b.GrdDsp.row()));
    const std::uint32_t now = numberKey(CellSlot::of(b.state.selNum()));

    Text scratch;
    b.GrdNum.cells().forEachRun(b.GrdDsp.colCount(), b.GrdDsp.rowCount(),
                                [&](int c, int row0, const CellSlot* run, int n) {
        for (int i = 0; i < n; ++i) {
            const CellSlot s = run ? run[i] : CellSlot{};
            const std::uint32_t k = numberKey(s);
            if (k == now || k == old) b.GrdDsp.setCell(c, row0 + i, Text(DspTextView(numberText(s), scratch)));
        }
        return true;
    });
}

void assignCharacter(Board& b) {
    b.state.Saved = false;
    const Text ch = cutBytes(b.GrdTbl.cell(b.GrdTbl.col(), b.GrdTbl.row()), kCharBytes);
    const Text num = numberText(b.GrdNum, b.GrdDsp.col(), b.GrdDsp.row());

    // A character belongs to one number at a time. An empty ch matches only empty entries, so
    // then nothing changes here.
    NumberTable& tbl = b.state.NumTbl;
    for (int n = 1; n <= NumberTable::kSize; ++n)
        if (tbl.at(n) == ch) tbl.set(n, Text());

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
