/*
 * Checks the path from a number cell to what is shown or looked up: numberText cuts the cell's
 * text to two bytes, DspText turns such a text into display text, and numberIndex turns a text
 * into an index from 1 to 100. DspTextView must agree with DspText on the same input. Text that is
 * no integer raises ConvertError from the display functions but gives nullopt from numberIndex.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/cp932.h"
#include "puzzle/display/dsp_text.h"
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
    // The value decides the padding, not the length: below 10, one space goes before the text as
    // written, so 05 and -5 grow to three characters, while $A reads as hexadecimal 10 and stays
    // as it is.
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
        // Old contents in the buffer must not leak into the view's result.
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
    // A leading space is accepted and a trailing one is not; 0, -5 and 101 are integers but fall
    // outside 1 to 100.
    const std::pair<std::string, std::optional<int>> cases[] = {
        {"1", 1},
        {"99", 99},
        {"100", 100},
        {"05", 5},
        {" 7", 7},
        {"$A", 10},
        {"0", std::nullopt},
        {"00", std::nullopt},
        {"-5", std::nullopt},
        {"101", std::nullopt},
        {"", std::nullopt},
        {"5 ", std::nullopt},
        {cp932::lit("＊"), std::nullopt},
    };
    for (const auto& [text, index] : cases) {
        SCOPED_TRACE("text: '" + cp932::toUtf8(text) + "'");
        EXPECT_EQ(numberIndex(text), index);
    }
}

}  // namespace
