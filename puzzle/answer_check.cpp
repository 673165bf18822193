#include "puzzle/answer_check.h"

#include <algorithm>

#include "puzzle/dsp_text.h"
#include "core/text_to_int.h"

namespace vekkura {

namespace {
bool readsAsPuzzleNumber(std::string_view numberText) {
    const auto v = tryTextToInt(numberText);
    return v && *v >= 1 && *v <= 99;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A cell of plain digits, as typed: bad when it reads as 0 or above 99, or when its first two
// digits read as 0 (001). Decided without conversions, since a full grid has a million cells.
bool plainDigitsBad(std::string_view checked) {
    const int first = checked[0] - '0';
    if (checked.size() == 1) return first == 0;
    const int two = first * 10 + (checked[1] - '0');
    if (checked.size() == 2) return two == 0;
    return two >= 10 || two == 0;  // three digits: above 99 unless a leading zero
}

bool isBad(std::string_view text, std::string_view checked) {
    if (std::all_of(checked.begin(), checked.end(), isDigit)) return plainDigitsBad(checked);
    const std::int32_t v = textToInt(checked);
    return v > 99 || v == 0 || !readsAsPuzzleNumber(text.substr(0, kCharBytes));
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
            if (isBad(text, checked)) {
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
