/*
 * Fills the table's fixed rows from two strings of two-byte characters, cut by position, so the
 * order of the literals is the layout of the table.
 */
#include "puzzle/char_table.h"

#include "core/cp932.h"
#include "puzzle/board.h"

namespace vekkura {

void fillCharTable(TextGrid& GrdTbl) {
    // Rows 0 to 10 are complete rows of five.
    const Text full =
        cp932::lit("アイウエオ") + cp932::lit("カキクケコ") + cp932::lit("ガギグゲゴ") +
        cp932::lit("サシスセソ") + cp932::lit("ザジズゼゾ") + cp932::lit("タチツテト") +
        cp932::lit("ダヂヅデド") + cp932::lit("ナニヌネノ") + cp932::lit("ハヒフヘホ") +
        cp932::lit("バビブベボ") + cp932::lit("パピプペポ");
    constexpr int kFullRows = 11;
    // Row 2, column 3 is character 13 counted from 0, bytes 26 and 27, ゲ.
    for (int r = 0; r < kFullRows; ++r)
        for (int c = 0; c < kTblCols; ++c)
            GrdTbl.setCell(
                c, r,
                full.substr(static_cast<std::size_t>(kTblCols * r + c) * kCharBytes, kCharBytes));

    // Rows 11 to 14 have gaps, written as full-width spaces so that every row stays 10 bytes.
    const Text gaps = cp932::lit("マミムメモ") + cp932::lit("ヤ　ユ　ヨ") +
                      cp932::lit("ラリルレロ") + cp932::lit("ワヲンー　");
    // Here r counts within the gap rows, 0 to 3; kFullRows is added only when writing.
    for (int r = 0; r < kUserRowBase - kFullRows; ++r)
        for (int c = 0; c < kTblCols; ++c) {
            Text ch =
                gaps.substr(static_cast<std::size_t>(kTblCols * r + c) * kCharBytes, kCharBytes);
            // The cell must be truly empty, since tableCellLook skips only empty texts.
            if (ch == cp932::kFullWidthSpace) ch.clear();
            GrdTbl.setCell(c, r + kFullRows, std::move(ch));
        }
}

}  // namespace vekkura
