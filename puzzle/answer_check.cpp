#include "puzzle/answer_check.h"

#include <algorithm>

#include "puzzle/dsp_text.h"
#include "core/text_to_int.h"

namespace vekkura {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A cell of plain digits, as typed: bad when it reads as 0, and any three digits are bad, since
// its number text (the first two) then reads as another number (100, 010, 001). Decided without
// conversions, since a full grid has a million cells.
bool plainDigitsBad(std::string_view checked) {
    if (checked.size() == 3) return true;
    const int first = checked[0] - '0';
    if (checked.size() == 1) return first == 0;
    return first == 0 && checked[1] == '0';
}

// The checked text and the number text must read as one and the same puzzle number.
bool isBad(std::string_view text, std::string_view checked) {
    if (std::all_of(checked.begin(), checked.end(), isDigit)) return plainDigitsBad(checked);
    const std::int32_t v = textToInt(checked);
    const auto number = tryTextToInt(text.substr(0, kCharBytes));
    return !number || *number < 1 || *number > 99 || *number != v;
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
