/*
 * Checks conversion between UTF-8 and CP932 both ways, including characters CP932 lacks and a lead
 * byte cut off from its second byte.
 */
#include <gtest/gtest.h>

#include "core/cp932.h"

using namespace vekkura;

namespace {

TEST(Cp932, ConvertsAndRefusesCharactersWithoutAForm) {
    EXPECT_EQ(cp932::lit("ア"), "\x83\x41");
    EXPECT_EQ(cp932::toUtf8("\x83\x41\x81\x5B"), "アー");
    EXPECT_EQ(cp932::fromUtf8("😀"), std::nullopt);
    EXPECT_EQ(cp932::fromUtf8("é"), std::nullopt);
    EXPECT_EQ(cp932::toUtf8("1\x83"), "1\xEF\xBF\xBD");
}

}  // namespace
