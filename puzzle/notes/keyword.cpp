/*
 * Changes which cells carry keyword letters and reads the keyword back. Marking and unmarking
 * redraw just the display cells concerned, and a refused call returns before Saved is touched. The
 * kana are not stored with the letters but looked up in NumTbl through each cell's number.
 */
#include "puzzle/notes/keyword.h"

#include "puzzle/display/dsp_text.h"

namespace vekkura {

namespace {

void redrawCell(TextGrid& GrdDsp, CellRef c) { GrdDsp.redrawCells(c.col, c.row, 1); }

}  // namespace

bool markKeyword(Board& b, int letter, CellRef cell) {
    if (letter < 0 || letter >= KeywordCells::kLetters) return false;
    if (numberView(b.GrdNum, cell.col, cell.row).empty()) return false;
    b.state.Saved = false;
    // Read before mark() overwrites it; afterwards the cell to redraw without its letter could not
    // be found.
    const auto before = b.state.Keyword.cell(letter);
    b.state.Keyword.mark(letter, cell);
    if (before) redrawCell(b.GrdDsp, *before);
    redrawCell(b.GrdDsp, cell);
    return true;
}

bool unmarkKeyword(Board& b, CellRef cell) {
    if (b.state.Keyword.letterAt(cell) < 0) return false;
    b.state.Saved = false;
    b.state.Keyword.unmark(cell);
    redrawCell(b.GrdDsp, cell);
    return true;
}

std::vector<KeywordLetter> keywordLetters(const Board& b) {
    std::vector<KeywordLetter> out;
    const KeywordCells& k = b.state.Keyword;
    // Gaps stay in the list: with A and C marked, B comes between them unmarked.
    for (int letter = 0; letter < k.length(); ++letter) {
        KeywordLetter l{letter, false, {}};
        if (const auto c = k.cell(letter)) {
            l.marked = true;
            if (const auto n = numberIndex(numberView(b.GrdNum, c->col, c->row)))
                l.kana = b.state.NumTbl.at(*n);
        }
        out.push_back(std::move(l));
    }
    return out;
}

}  // namespace vekkura
