// The forms in which a number cell is read, and what the display grid shows for a number.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/text.h"
#include "core/text_grid.h"

namespace vekkura {

// A checked text is one byte longer than a number text, so that 100 and 123 can be caught.
inline constexpr std::size_t kCheckedBytes = 3;

// The first 2 bytes of GrdNum's cell: what selection, assignment and drawing compare.
Text numberText(const TextGrid& GrdNum, int col, int row);
// The first 3 bytes of GrdNum's cell: what the answer check converts.
Text checkedText(const TextGrid& GrdNum, int col, int row);
// The number text as a view into the cell; valid until that cell is written.
inline std::string_view numberView(const TextGrid& GrdNum, int col, int row) {
    return std::string_view(GrdNum.cell(col, row)).substr(0, kCharBytes);
}

// The same forms of a cell from its slot in the store, for passes over whole grids.
inline std::string_view numberText(const CellSlot& s) { return s.head().substr(0, kCharBytes); }
inline std::string_view checkedText(const CellSlot& s) { return s.head(); }
// A cell's number text as one number, from its slot's word: equal keys, equal number texts.
inline std::uint32_t numberKey(std::uint32_t w) {
    const std::uint32_t size = CellSlot::byteOf(w, 0);
    return size < kCharBytes
               ? w
               : CellSlot::pack(kCharBytes, CellSlot::byteOf(w, 1), CellSlot::byteOf(w, 2));
}

// "■" for an empty text, a half-width space in front of a value below 10 (0 and negatives
// included), the text itself otherwise. Throws ConvertError for a text that is no integer.
Text DspText(std::string_view numberText);

namespace detail {
std::string_view dspTextAnyForm(std::string_view numberText, Text& scratch);
}

// The same without building a string, for loops over a million cells: the result is a constant,
// `numberText` itself, or `scratch` (which it overwrites). Throws as DspText.
// Two plain digits from 10 up, nearly every cell of a puzzle, are decided inline.
inline std::string_view DspTextView(std::string_view t, Text& scratch) {
    if (t.size() == 2 && t[0] >= '1' && t[0] <= '9' && t[1] >= '0' && t[1] <= '9') return t;
    return detail::dspTextAnyForm(t, scratch);
}

// The NumTbl entry a number text stands for: its value when it reads as 1 to 100, else nullopt.
// Never throws.
std::optional<int> numberIndex(std::string_view numberText);

}  // namespace vekkura
