/*
 * Decides a tile's colour and text without changing the grids or the state. The plain looks settle
 * what real characters give; the versions with pencil letters call them first and step in only
 * where no real character is held, so a real one outranks a pencilled one.
 */
#include "puzzle/display/cell_look.h"

#include "puzzle/display/dsp_text.h"
#include "core/text_to_int.h"

namespace vekkura {

namespace {
// DspText for a non-empty number text, falling back to the text itself where DspText would
// throw: a paint handler must not fail.
Text shownNumber(std::string_view t) {
    const auto v = tryTextToInt(t);
    // 7 gets a space in front, 12 stays, and a text without a value goes out unchanged.
    if (v && *v < 10) return ' ' + Text(t);
    return Text(t);
}
}  // namespace

CellLook displayCellLook(const TextGrid& GrdNum, const PuzzleState& s, int col, int row) {
    const std::string_view t = numberView(GrdNum, col, row);
    if (t.empty()) return {};
    const auto n = numberIndex(t);
    const std::string_view entry = n ? std::string_view(s.NumTbl.at(*n)) : std::string_view();
    // The bytes are compared, not the values: with "7" selected, "07" is not Lime although both
    // stand for entry 7.
    if (t == s.selNum()) {
        if (!entry.empty()) return {CellPaint::Lime, Text(entry)};
        return {CellPaint::Lime, shownNumber(t)};
    }
    if (entry.empty()) return {};
    return {CellPaint::Aqua, Text(entry)};
}

CellLook tableCellLook(const TextGrid& GrdTbl, const NumberTable& t, int col, int row) {
    const std::string_view text = std::string_view(GrdTbl.cell(col, row)).substr(0, kCharBytes);
    // Without this an empty cell would equal the first unassigned entry and turn Fuchsia.
    if (text.empty()) return {};
    for (int n = 1; n <= NumberTable::kSize; ++n)
        if (t.at(n) == text) return {CellPaint::Fuchsia, Text(text)};
    return {};
}

CellLook displayCellLookWithPencil(const TextGrid& GrdNum, const PuzzleState& s, int col,
                                   int row) {
    CellLook look = displayCellLook(GrdNum, s, col, row);
    const std::string_view t = numberView(GrdNum, col, row);
    const auto n = t.empty() ? std::nullopt : numberIndex(t);
    // n is tested first because the other two tests look up its entry.
    if (!n || !s.NumTbl.at(*n).empty() || s.Pencil.at(*n).empty()) return look;
    return {t == s.selNum() ? CellPaint::Lime : CellPaint::Pencil, s.Pencil.at(*n), true};
}

CellLook tableCellLookWithPencil(const TextGrid& GrdTbl, const PuzzleState& s, int col, int row) {
    CellLook look = tableCellLook(GrdTbl, s.NumTbl, col, row);
    if (look.paint != CellPaint::Grid) return look;
    const std::string_view text = std::string_view(GrdTbl.cell(col, row)).substr(0, kCharBytes);
    if (s.Pencil.holderOf(text)) return {CellPaint::Pencilled, Text(text)};
    return look;
}

}  // namespace vekkura
