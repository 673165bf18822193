#include <gtest/gtest.h>

#include "core/cp932.h"
#include "core/errors.h"
#include "puzzle/puzzle_state.h"

using namespace vekkura;

namespace {

TEST(PuzzleState, CutsByBytesNotCharacters) {
    PuzzleState s;
    s.setSelNum(cp932::lit("ア1"));
    EXPECT_EQ(s.selNum(), cp932::lit("ア"));
    s.setSelNum(cp932::lit("1ア"));
    EXPECT_EQ(s.selNum(), "1\x83");
    s.NumTbl.set(100, cp932::lit("アイ"));
    EXPECT_EQ(s.NumTbl.at(100), cp932::lit("ア"));
    EXPECT_THROW(s.NumTbl.at(0), RangeError);
    EXPECT_THROW(s.NumTbl.set(101, "x"), RangeError);
    PuzzleState fresh;
    EXPECT_FALSE(fresh.Saved);
    EXPECT_TRUE(fresh.CurFile.empty());
    for (int n = 1; n <= 100; ++n) EXPECT_TRUE(fresh.NumTbl.at(n).empty());
}

}  // namespace

namespace {

// SelNum is reached only through setSelNum, which cuts: a longer text put there directly would
// match no number cell, and the display would mark nothing.
template <class S>
concept SelNumWritableDirectly = requires(S s) {
    s.SelNum = Text();
};
static_assert(!SelNumWritableDirectly<PuzzleState>);

}  // namespace
