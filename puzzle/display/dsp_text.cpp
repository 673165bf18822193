/*
 * Cuts the number forms out of a cell, pads values below 10 for display and turns a number text
 * into a table index.
 */
#include "puzzle/display/dsp_text.h"

#include "core/text_to_int.h"

namespace vekkura {

Text numberText(const TextGrid& GrdNum, int col, int row) {
    return Text(numberView(GrdNum, col, row));
}

Text checkedText(const TextGrid& GrdNum, int col, int row) {
    return cutBytes(GrdNum.cell(col, row), kCheckedBytes);
}

// The result may point into `t` or `scratch`, so both must outlive it.
std::string_view detail::dspTextAnyForm(std::string_view t, Text& scratch) {
    if (t.empty()) return cp932::kBlackSquare;
    if (textToInt(t) < 10) {
        scratch.assign(1, ' ');
        scratch.append(t);
        return scratch;
    }
    return t;
}

Text DspText(std::string_view t) {
    Text scratch;
    // The copy is made before `scratch` goes away.
    return Text(DspTextView(t, scratch));
}

std::optional<int> numberIndex(std::string_view t) {
    const auto v = tryTextToInt(t);
    if (!v || *v < 1 || *v > kNumTblSize) return std::nullopt;
    return *v;
}

}  // namespace vekkura
