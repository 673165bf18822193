#include "puzzle/selection.h"

#include "puzzle/dsp_text.h"
#include "core/text_to_int.h"

namespace vekkura {

void refreshDisplay(Board& b) {
    const int cols = b.GrdDsp.colCount();
    const int rows = b.GrdDsp.rowCount();
    Text scratch;
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r)
            b.GrdDsp.setCell(c, r, Text(DspTextView(numberView(b.GrdNum, c, r), scratch)));
}

void selectNumber(Board& b) {
    b.state.Saved = false;
    const Text old = b.state.selNum();
    b.state.setSelNum(numberView(b.GrdNum, b.GrdDsp.col(), b.GrdDsp.row()));
    const Text& now = b.state.selNum();

    const int cols = b.GrdDsp.colCount();
    const int rows = b.GrdDsp.rowCount();
    Text scratch;
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            const std::string_view t = numberView(b.GrdNum, c, r);
            if (t == now || t == old) b.GrdDsp.setCell(c, r, Text(DspTextView(t, scratch)));
        }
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
