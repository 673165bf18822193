/*
 * Rules for typing a puzzle in, working on the grids handed to them and keeping no state between
 * calls.
 */
#include "puzzle/input/number_entry.h"

#include <exception>
#include <string>

#include "core/text_to_int.h"

namespace vekkura {

bool numberKeyPasses(unsigned char ch) { return ch < 32 || (ch >= '0' && ch <= '9'); }

void enterWalk(TextGrid& GrdNum) {
    GrdNum.setRow((GrdNum.row() + 1) % GrdNum.rowCount());
    // Row 0 here means the walk wrapped, so the column moves on too.
    if (GrdNum.row() == 0) GrdNum.setCol((GrdNum.col() + 1) % GrdNum.colCount());
}

bool applyCount(Board& b, CountAxis axis, const Text& fieldText,
                const std::function<void(const Text&)>& setField) {
    try {
        // Both conversions come before setField, so a text they reject stays in the field as
        // typed.
        const int v = toInt16(textToInt(fieldText));
        setField(std::to_string(v));
        for (TextGrid* g : {&b.GrdNum, &b.GrdDsp}) {
            if (axis == CountAxis::Cols) g->setColCount(v);
            else g->setRowCount(v);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

int cellSize(int tableWidth) {
    // A width of 104 over 5 columns gives 20.8, cut to 20, less 1: 19.
    return static_cast<int>(tableWidth / static_cast<double>(kTblCols)) - 1;
}

}  // namespace vekkura
