/*
 * Keeps tentative characters in Pencil, a table indexed by number like NumTbl. The three commands
 * on the board change the tables first and then redraw from them; settlePencils changes Pencil
 * alone, leaving Saved and the redraw to its caller.
 */
#include "puzzle/notes/pencil.h"

#include "puzzle/display/dsp_text.h"
#include "puzzle/display/selection.h"

namespace vekkura {

namespace {

void redrawAfterChange(Board& b) {
    refreshDisplay(b);
    redrawTable(b.GrdTbl);
}

}  // namespace

void pencilCharacter(Board& b) {
    b.state.Saved = false;
    const Text ch = cutBytes(b.GrdTbl.cell(b.GrdTbl.col(), b.GrdTbl.row()), kCharBytes);
    const Text num = numberText(b.GrdNum, b.GrdDsp.col(), b.GrdDsp.row());
    if (num.empty()) return;
    // Converted before either table is touched, so a throw leaves both as they were.
    const int n = toNumTblIndex(textToInt(num));

    PuzzleState& s = b.state;
    if (!ch.empty()) {
        s.NumTbl.takeFromAll(ch);
        s.Pencil.takeFromAll(ch);
        // Done only for a real pick, as an empty one must leave the number's real character alone.
        s.NumTbl.set(n, "");
    }
    s.Pencil.set(n, ch);
    s.setSelNum(num);
    redrawAfterChange(b);
}

bool confirmPencils(Board& b) {
    PuzzleState& s = b.state;
    if (s.Pencil.empty()) return false;
    s.Saved = false;
    for (int n = 1; n <= NumberTable::kSize; ++n) {
        const Text ch = s.Pencil.at(n);
        // Without this skip, set() would wipe the real characters of numbers that have no pencil
        // letter.
        if (ch.empty()) continue;
        // Empties the character's earlier holder first, so that no two numbers share it.
        s.NumTbl.takeFromAll(ch);
        s.NumTbl.set(n, ch);
    }
    s.Pencil.clear();
    redrawAfterChange(b);
    return true;
}

bool erasePencils(Board& b) {
    PuzzleState& s = b.state;
    if (s.Pencil.empty()) return false;
    s.Saved = false;
    s.Pencil.clear();
    redrawAfterChange(b);
    return true;
}

bool settlePencils(PuzzleState& s) {
    bool dropped = false;
    NumberTable kept;
    for (int n = 1; n <= NumberTable::kSize; ++n) {
        const Text& ch = s.Pencil.at(n);
        if (ch.empty()) continue;
        // kept holds just the lower numbers accepted so far: if 3 and 7 share a character, 3 keeps
        // it and 7 loses it.
        const bool stays = s.NumTbl.at(n).empty() && !s.NumTbl.holderOf(ch) && !kept.holderOf(ch);
        if (stays) kept.set(n, ch);
        else dropped = true;
    }
    s.Pencil = kept;
    return dropped;
}

}  // namespace vekkura
