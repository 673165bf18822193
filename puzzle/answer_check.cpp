#include "answer_check.h"

#include "dsp_text.h"
#include "text_to_int.h"

namespace vekkura {

namespace {
bool readsAsPuzzleNumber(std::string_view numberText) {
    const auto v = tryTextToInt(numberText);
    return v && *v >= 1 && *v <= 99;
}
}  // namespace

bool checkNumbers(TextGrid& GrdNum, const std::function<void()>& warn) {
    bool passed = true;
    const int cols = GrdNum.colCount();
    const int rows = GrdNum.rowCount();
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows; ++r) {
            const std::string_view text = GrdNum.cell(c, r);
            const std::string_view checked = text.substr(0, kCheckedBytes);
            if (checked.empty()) continue;
            const std::int32_t v = textToInt(checked);
            if (v > 99 || v == 0 || !readsAsPuzzleNumber(text.substr(0, kCharBytes))) {
                warn();
                GrdNum.setCell(c, r, Text(cp932::kBadMark));
                passed = false;
                break;
            }
        }
    }
    return passed;
}

}  // namespace vekkura
