#include "files/memory_document.h"

#include <string>

#include "core/text_to_int.h"

namespace vekkura {

namespace {

template <class SetText, class SetCounts>
void countChanged(const Text& t, SetText setText, SetCounts setCounts) {
    try {
        const std::int16_t v = toInt16(textToInt(t));
        setText(std::to_string(v));
        setCounts(v);
    } catch (...) {
        // The field keeps what was typed and the grids keep their counts.
    }
}

}  // namespace

MemoryDocument::MemoryDocument() : board_{GrdNum, GrdDsp, GrdTbl, GrdUsr, state} {}

void MemoryDocument::setRowCntText(const Text& t) {
    if (t == rowText_) return;
    rowText_ = t;
    ++fieldChanges_;
    state.Saved = false;
    countChanged(
        t, [this](const Text& s) { setRowCntText(s); },
        [this](int v) {
            GrdNum.setRowCount(v);
            GrdDsp.setRowCount(v);
        });
}

void MemoryDocument::setColCntText(const Text& t) {
    if (t == colText_) return;
    colText_ = t;
    ++fieldChanges_;
    state.Saved = false;
    countChanged(
        t, [this](const Text& s) { setColCntText(s); },
        [this](int v) {
            GrdNum.setColCount(v);
            GrdDsp.setColCount(v);
        });
}

}  // namespace vekkura
