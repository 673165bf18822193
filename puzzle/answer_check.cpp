#include "puzzle/answer_check.h"

#include <algorithm>
#include <cstdint>

#include "puzzle/dsp_text.h"
#include "puzzle/plain_runs.h"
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

// The checked text and the number text must read as one and the same puzzle number.
bool isBad(std::string_view text, std::string_view checked) {
    if (std::all_of(checked.begin(), checked.end(), isDigit)) return plainDigitsBad(checked);
    const std::int32_t v = textToInt(checked);
    const auto number = tryTextToInt(text.substr(0, kCharBytes));
    return !number || *number < 1 || *number > 99 || *number != v;
}
}  // namespace

bool checkNumbers(TextGrid& GrdNum, const std::function<void()>& warn) {
    const CellStore& cells = GrdNum.cells();
    const int cols = GrdNum.colCount(), rows = GrdNum.rowCount();
    bool passed = true;
    BandFindings<unsigned char> odd(rows);
    // A band of 64 columns at a time: first the runs that hold a cell to look at (nearly none),
    // found tile by tile; then those cells in the same order as cell by cell: columns, rows
    // within a column.
    for (int col0 = 0; col0 < cols; col0 += CellStore::kSide) {
        const int col1 = std::min(cols, col0 + CellStore::kSide);
        cells.forEachRunInBand(col0, col1, rows, [&](int c, int row0, const CellSlot* run, int n) {
            odd.at(c, row0) = run && !allPassPlain(run, n);
        });
        cells.forEachRun(col0, col1, rows, [&](int c, int row0, const CellSlot* run, int n) {
            if (!odd.at(c, row0)) return true;
            for (int i = 0; i < n; ++i) {
                if (passesPlain(run[i].word())) continue;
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
    }
    return passed;
}

}  // namespace vekkura
