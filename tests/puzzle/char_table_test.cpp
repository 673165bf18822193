// The character table's fixed rows.
#include <gtest/gtest.h>

#include <string>

#include "core/cp932.h"
#include "core/stored_grid.h"
#include "puzzle/char_table.h"

using namespace vekkura;

namespace {

// The fixed rows as they must read, "-" for a gap.
const char* const kTableRows[15][5] = {
    {"ア", "イ", "ウ", "エ", "オ"}, {"カ", "キ", "ク", "ケ", "コ"}, {"ガ", "ギ", "グ", "ゲ", "ゴ"},
    {"サ", "シ", "ス", "セ", "ソ"}, {"ザ", "ジ", "ズ", "ゼ", "ゾ"}, {"タ", "チ", "ツ", "テ", "ト"},
    {"ダ", "ヂ", "ヅ", "デ", "ド"}, {"ナ", "ニ", "ヌ", "ネ", "ノ"}, {"ハ", "ヒ", "フ", "ヘ", "ホ"},
    {"バ", "ビ", "ブ", "ベ", "ボ"}, {"パ", "ピ", "プ", "ペ", "ポ"}, {"マ", "ミ", "ム", "メ", "モ"},
    {"ヤ", "-", "ユ", "-", "ヨ"},   {"ラ", "リ", "ル", "レ", "ロ"}, {"ワ", "ヲ", "ン", "ー", "-"},
};

// The grid has 20 rows, of which the fill owns rows 0 to 14; the cells set beforehand show that it
// overwrites inside that range and leaves row 15 alone.
TEST(CharTable, FillsTheFixedRowsWithGapsEmpty) {
    StoredGrid tbl(5, 20);
    tbl.setCell(2, 15, cp932::lit("ァ"));  // a user row
    tbl.setCell(1, 12, "junk");            // a gap must be emptied, not skipped
    fillCharTable(tbl);

    for (int r = 0; r < 15; ++r)
        for (int c = 0; c < 5; ++c) {
            SCOPED_TRACE("cell (" + std::to_string(c) + ", " + std::to_string(r) + ")");
            // kTableRows is indexed row first, the grid column first. Making a std::string lets
            // the check for the gap mark compare text instead of pointers.
            const std::string want = kTableRows[r][c];
            if (want == "-") {
                EXPECT_EQ(tbl.cell(c, r), "");
            } else {
                // Two bytes is the CP932 length of a kana; the same character in UTF-8 would take
                // three.
                EXPECT_EQ(tbl.cell(c, r).size(), 2u);
                EXPECT_EQ(cp932::toUtf8(tbl.cell(c, r)), want);
            }
        }
    EXPECT_EQ(tbl.cell(0, 0), cp932::lit("ア"));
    EXPECT_EQ(tbl.cell(3, 14), cp932::lit("ー"));
    EXPECT_EQ(tbl.cell(1, 14), cp932::lit("ヲ"));
    EXPECT_EQ(tbl.cell(2, 14), cp932::lit("ン"));
    EXPECT_EQ(tbl.cell(2, 15), cp932::lit("ァ"));
}

}  // namespace
