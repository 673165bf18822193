/*
 * Checks how a CP932 text is read as a 32-bit integer, and how integers are narrowed to 16 bits
 * and to a table index. One table drives both tryTextToInt, which answers a refused text with
 * nullopt, and textToInt, which raises ConvertError, so every row holds for the two alike.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/cp932.h"
#include "core/errors.h"
#include "core/text_to_int.h"
#include "tests/raises.h"

using namespace vekkura;
using vekkura::testing::HasMessage;

namespace {

struct Case {
    const char* text;
    std::optional<std::int32_t> value;  // nullopt: conversion error
};

// Leading spaces are skipped, but a trailing space or a leading tab is refused. $ starts a hex
// number and comes after the sign, so -$10 is -16. The 32-bit limits hold for hex too: $80000000
// is 2147483648, one too many, and is refused rather than wrapped to a negative number.
const Case kCases[] = {
    {"0", 0},
    {"12", 12},
    {" 12", 12},
    {"   -7", -7},
    {"+5", 5},
    {"007", 7},
    {"$7FFFFFFF", 2147483647},
    {"$1f", 31},
    {"-$10", -16},
    {"2147483647", 2147483647},
    {"-2147483648", -2147483648},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"$80000000", std::nullopt},
    {"12 ", std::nullopt},
    {"1 2", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"$", std::nullopt},
    {"0x10", std::nullopt},
    {"", std::nullopt},
    {" ", std::nullopt},
    {"\t1", std::nullopt},
    {"$G", std::nullopt},
    {"1e3", std::nullopt},
    {"99999999999999999999", std::nullopt},
};

TEST(TextToInt, ReadsOrRefusesAsTabled) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string("text: '") + c.text + "'");
        EXPECT_EQ(tryTextToInt(c.text), c.value);
        if (c.value) {
            EXPECT_EQ(textToInt(c.text), *c.value);
        } else {
            EXPECT_RAISES(
                textToInt(c.text), ConvertError,
                HasMessage("'" + std::string(c.text) + cp932::lit("' は整数ではありません")));
        }
    }
}

TEST(TextToInt, ConversionErrorCarriesTheCp932Text) {
    const Text mark = cp932::lit("＊");
    // The expected message is written out in bytes, so unlike the table's check it does not rest
    // on cp932::lit.
    EXPECT_RAISES(
        textToInt(mark), ConvertError,
        HasMessage(Text("'\x81\x96' \x82\xCD\x90\xAE\x90\x94\x82\xC5\x82\xCD\x82\xA0\x82\xE8"
                        "\x82\xDC\x82\xB9\x82\xF1")));
}

TEST(TextToInt, SixteenBitAndIndexRanges) {
    EXPECT_EQ(toInt16(32767), 32767);
    EXPECT_EQ(toInt16(-32768), -32768);
    EXPECT_THROW(toInt16(32768), RangeError);
    EXPECT_THROW(toInt16(-32769), RangeError);
    EXPECT_EQ(toNumTblIndex(1), 1);
    EXPECT_EQ(toNumTblIndex(100), 100);
    EXPECT_THROW(toNumTblIndex(0), RangeError);
    EXPECT_THROW(toNumTblIndex(101), RangeError);
    EXPECT_RAISES(toInt16(40000), RangeError, HasMessage(cp932::lit("範囲チェックエラー")));
}

}  // namespace
