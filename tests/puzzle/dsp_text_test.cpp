#include <gtest/gtest.h>

#include <optional>

#include "puzzle/char_table.h"
#include "core/cp932.h"
#include "puzzle/dsp_text.h"
#include "core/errors.h"
#include "core/stored_grid.h"
#include "tests/raises.h"

using namespace vekkura;
using vekkura::testing::HasMessage;

namespace {

struct DspCase {
    std::string numberText;
    std::optional<std::string> shown;  // nullopt: conversion error
};

TEST(DspText, ShowsEachNumberTextAsTabled) {
    const DspCase cases[] = {
        {"", std::string(cp932::kBlackSquare)},
        {"5", " 5"},
        {"7", " 7"},
        {"0", " 0"},
        {"05", " 05"},
        {"-5", " -5"},
        {"10", "10"},
        {"12", "12"},
        {"99", "99"},
        {"$A", "$A"},
        {cp932::lit("＊"), std::nullopt},
        {"5 ", std::nullopt},
        {"\x81", std::nullopt},
    };
    for (const DspCase& c : cases) {
        SCOPED_TRACE("number text: '" + cp932::toUtf8(c.numberText) + "'");
        Text scratch = "left over";
        if (c.shown) {
            EXPECT_EQ(DspText(c.numberText), *c.shown);
            EXPECT_EQ(DspTextView(c.numberText, scratch), *c.shown);
        } else {
            EXPECT_RAISES(DspText(c.numberText), ConvertError,
                          HasMessage("'" + c.numberText + cp932::lit("' は整数ではありません")));
            EXPECT_THROW(DspTextView(c.numberText, scratch), ConvertError);
        }
    }
}

TEST(NumberForms, NumberTextIsTwoBytesCheckedTextThree) {
    StoredGrid g(3, 3);
    g.setCell(0, 0, "123");
    g.setCell(1, 0, cp932::lit("アイ"));
    g.setCell(2, 0, "1" + cp932::lit("ア"));
    g.setCell(0, 1, "7");

    EXPECT_EQ(numberText(g, 0, 0), "12");
    EXPECT_EQ(checkedText(g, 0, 0), "123");
    EXPECT_EQ(DspText(numberText(g, 0, 0)), "12");
    EXPECT_EQ(numberText(g, 1, 0), cp932::lit("ア"));
    EXPECT_EQ(numberText(g, 2, 0), "1" + cp932::lit("ア").substr(0, 1));
    EXPECT_EQ(numberText(g, 0, 1), "7");
    EXPECT_EQ(checkedText(g, 0, 1), "7");
    EXPECT_EQ(numberText(g, 2, 2), "");
    EXPECT_EQ(g.cell(0, 0), "123");  // reading never cuts the cell
}

TEST(NumberIndex, OnlyIntegersOneToHundredIndexTheTable) {
    const std::pair<std::string, std::optional<int>> cases[] = {
        {"1", 1},   {"99", 99},          {"100", 100}, {"05", 5},          {" 7", 7},
        {"$A", 10}, {"0", std::nullopt}, {"00", std::nullopt}, {"-5", std::nullopt},
        {"101", std::nullopt}, {"", std::nullopt}, {"5 ", std::nullopt},
        {cp932::lit("＊"), std::nullopt},
    };
    for (const auto& [text, index] : cases) {
        SCOPED_TRACE("text: '" + cp932::toUtf8(text) + "'");
        EXPECT_EQ(numberIndex(text), index);
    }
}

// The fixed rows as they must read, "-" for a gap.
const char* const kTableRows[15][5] = {
    {"ア", "イ", "ウ", "エ", "オ"}, {"カ", "キ", "ク", "ケ", "コ"}, {"ガ", "ギ", "グ", "ゲ", "ゴ"},
    {"サ", "シ", "ス", "セ", "ソ"}, {"ザ", "ジ", "ズ", "ゼ", "ゾ"}, {"タ", "チ", "ツ", "テ", "ト"},
    {"ダ", "ヂ", "ヅ", "デ", "ド"}, {"ナ", "ニ", "ヌ", "ネ", "ノ"}, {"ハ", "ヒ", "フ", "ヘ", "ホ"},
    {"バ", "ビ", "ブ", "ベ", "ボ"}, {"パ", "ピ", "プ", "ペ", "ポ"}, {"マ", "ミ", "ム", "メ", "モ"},
    {"ヤ", "-", "ユ", "-", "ヨ"},   {"ラ", "リ", "ル", "レ", "ロ"}, {"ワ", "ヲ", "ン", "ー", "-"},
};

TEST(CharTable, FillsTheFixedRowsWithGapsEmpty) {
    StoredGrid tbl(5, 20);
    tbl.setCell(2, 15, cp932::lit("ァ"));  // a user row
    tbl.setCell(1, 12, "junk");            // a gap must be emptied, not skipped
    fillCharTable(tbl);

    for (int r = 0; r < 15; ++r)
        for (int c = 0; c < 5; ++c) {
            SCOPED_TRACE("cell (" + std::to_string(c) + ", " + std::to_string(r) + ")");
            const std::string want = kTableRows[r][c];
            if (want == "-") {
                EXPECT_EQ(tbl.cell(c, r), "");
            } else {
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
