#include "puzzle/input/answer_check.h"

#include <algorithm>
#include <cstdint>

#include "puzzle/dsp_text.h"
#include "core/text_to_int.h"

namespace vekkura {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An empty cell, or a number 1 to 99 written as plain digits without a leading zero: nearly
// every cell of a puzzle, decided from the slot's word alone.
bool plainGood(std::uint32_t w) {
    const std::uint32_t size = CellSlot::byteOf(w, 0);
    const bool lead = CellSlot::byteOf(w, 1) - '1' <= 8u;
    const bool digit = CellSlot::byteOf(w, 2) - '0' <= 9u;
    return (size == 0) | ((size == 1) & lead) | ((size == 2) & lead & digit);
}

// Any other checked text. Selection compares number texts as they are written while assignment,
// drawing and the word help read them as integers, so a number is good only in the one form in
// which both agree: "01", " 1", "+1" and "$1" all read as 1 but are not the text "1". Such a cell
// is bad, as 0, 100 and 010 are. A text that is no integer at all throws ConvertError.
bool isBad(std::string_view checked) {
    if (!std::all_of(checked.begin(), checked.end(), isDigit)) textToInt(checked);
    return true;
}
}  // namespace

bool checkNumbers(TextGrid& GrdNum, const std::function<void()>& warn) {
    bool passed = true;
    // Tile by tile, in the same order as cell by cell: columns, rows within a column.
    GrdNum.cells().forEachRun(GrdNum.colCount(), GrdNum.rowCount(),
                              [&](int c, int row0, const CellSlot* run, int n) {
        if (!run) return true;  // nothing written there: only black squares
        CellStore::RunWords words;
        CellStore::toWords(run, words);
        unsigned bad = 0;  // decided first without branches, many cells at once
        for (int i = 0; i < n; ++i) bad |= !plainGood(words[i]);
        if (!bad) return true;
        for (int i = 0; i < n; ++i) {
            if (plainGood(words[i])) continue;
            const std::string_view checked = checkedText(run[i]);
            if (isBad(checked)) {
                warn();
                GrdNum.setCell(c, row0 + i, Text(cp932::kBadMark));
                passed = false;
                return false;
            }
        }
        return true;
    });
    return passed;
}

}  // namespace vekkura
