#include "puzzle/input/answer_check.h"

#include <algorithm>
#include <cstdint>

#include "puzzle/display/dsp_text.h"
#include "puzzle/display/plain_runs.h"
#include "core/text_to_int.h"

namespace vekkura {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Any checked text but an empty cell and a number 1 to 99 written as plain digits without a
// leading zero (passesPlain). Selection compares number texts as they are written while
// assignment, drawing and the word help read them as integers, so a number is good only in the
// one form in which both agree: "01", " 1", "+1" and "$1" all read as 1 but are not the text
// "1". Such a cell is bad, as 0, 100 and 010 are. A text that is no integer at all throws
// ConvertError.
bool isBad(std::string_view checked) {
    if (!std::all_of(checked.begin(), checked.end(), isDigit)) textToInt(checked);
    return true;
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
    CellStore::forEachBand(cols, [&](int col0, int col1) {
        cells.forEachRunInBand(col0, col1, rows, [&](int c, int row0, const CellSlot* run, int n) {
            odd.at(c, row0) = run && !allPassPlain(run, n);
        });
        cells.forEachRun(col0, col1, rows, [&](int c, int row0, const CellSlot* run, int n) {
            if (!odd.at(c, row0)) return true;
            for (int i = 0; i < n; ++i) {
                if (passesPlain(run[i].word())) continue;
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
    });
    return passed;
}

}  // namespace vekkura
