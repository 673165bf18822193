#include "puzzle/answer_check.h"

#include <algorithm>
#include <cstdint>

#include "puzzle/dsp_text.h"
#include "core/text_to_int.h"

namespace vekkura {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A cell of plain digits, as typed: bad when it reads as 0, and any three digits are bad, since
// its number text (the first two) then reads as another number (100, 010, 001). Decided without
// conversions, since a full grid has a million cells.
bool plainDigitsBad(std::string_view checked) {
    if (checked.size() == 3) return true;
    const int first = checked[0] - '0';
    if (checked.size() == 1) return first == 0;
    return first == 0 && checked[1] == '0';
}

// An empty cell, or one or two plain digits that read as 1 to 99 in both forms: nearly every cell
// of a puzzle, decided from the slot's word alone.
bool plainGood(std::uint32_t w) {
    const std::uint32_t size = CellSlot::byteOf(w, 0);
    const bool lead = CellSlot::byteOf(w, 1) - '1' <= 8u;
    const bool digit = CellSlot::byteOf(w, 2) - '0' <= 9u;
    return (size == 0) | ((size == 1) & lead) | ((size == 2) & lead & digit);
}

// The checked text and the number text must read as one and the same puzzle number.
bool isBad(std::string_view text, std::string_view checked) {
    if (std::all_of(checked.begin(), checked.end(), isDigit)) return plainDigitsBad(checked);
    const std::int32_t v = textToInt(checked);
    const auto number = tryTextToInt(text.substr(0, kCharBytes));
    return !number || *number < 1 || *number > 99 || *number != v;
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
            if (isBad(checked, checked)) {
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
