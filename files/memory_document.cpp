/*
 * Keeps the count fields' texts in memory and passes each changed one on to applyCount.
 */
#include "files/memory_document.h"

#include "puzzle/input/number_entry.h"

namespace vekkura {

MemoryDocument::MemoryDocument() : board_{GrdNum, GrdDsp, GrdTbl, GrdUsr, state} {}

void MemoryDocument::setRowCntText(const Text& t) {
    // applyCount gets this same setter to call, so an equal text stops here, before Saved and the
    // counter change.
    if (t == rowText_) return;
    rowText_ = t;
    ++fieldChanges_;
    state.Saved = false;
    applyCount(board_, CountAxis::Rows, t, [this](const Text& s) { setRowCntText(s); });
}

void MemoryDocument::setColCntText(const Text& t) {
    if (t == colText_) return;
    colText_ = t;
    ++fieldChanges_;
    state.Saved = false;
    applyCount(board_, CountAxis::Cols, t, [this](const Text& s) { setColCntText(s); });
}

}  // namespace vekkura
