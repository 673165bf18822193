/*
 * Checks the window's layout arithmetic and the paging of its tables. A client height gives a
 * table height, and that height with the row pitch decides how far a page moves and which top row
 * is the last.
 */
#include <gtest/gtest.h>

#include <vector>

#include "puzzle/layout/table_layout.h"

using namespace vekkura;

namespace {

// The sizes the window has after start-up.
const LayoutInputs kStartUp{136, 16, 136, 16, 90, 16, 90, 17, 25, 25};
constexpr int kPitch = 17;

std::vector<int> pressDown(int height, int rows, int top, int presses) {
    std::vector<int> seen;
    // Each result is the starting row of the next press, so the list shows the whole path and
    // where it stops.
    for (int i = 0; i < presses; ++i)
        seen.push_back(top = pageDownTopRow(height, kPitch, rows, top));
    return seen;
}

std::vector<int> pressUp(int height, int top, int presses) {
    std::vector<int> seen;
    for (int i = 0; i < presses; ++i) seen.push_back(top = pageUpTopRow(height, kPitch, top));
    return seen;
}

TEST(TableLayout, ClientHeight313PlacesButtonsAndTables) {
    // From the bottom up: 313 - 25 = 288, 288 - 17 = 271, and 271 - 136 = 135.
    const Layout l = layoutFor(kStartUp, 361, 313);
    EXPECT_EQ(l.addTop, 288);
    EXPECT_EQ(l.exitTop, 288);
    EXPECT_EQ(l.downTop, 271);
    EXPECT_EQ(l.tableHeight, 135);
    EXPECT_EQ(l.gridHeight, 313);
    EXPECT_EQ(l.gridWidth, 361 - 90);
}

// Seven whole rows fit, so the last top row is 20 - 7 = 13 and the fourth press down moves by 1
// instead of 4.
TEST(TableLayout, ScrollingAtClientHeight313) {
    EXPECT_EQ(pressDown(135, 20, 0, 5), (std::vector<int>{4, 8, 12, 13, 13}));
    EXPECT_EQ(pressUp(135, 13, 4), (std::vector<int>{9, 5, 1, 0}));
    EXPECT_EQ(pageDownTopRow(135, kPitch, 5, 0), 0);  // the user grid already fits
    EXPECT_EQ(fittedTopRow(135, kPitch, 5, 0), 0);    // 5 - 7 is negative
    EXPECT_EQ(pageUpTopRow(135, kPitch, 0), 0);
}

TEST(TableLayout, GrowingPullsTheTopRowBack) {
    const Layout l = layoutFor(kStartUp, 361, 450);
    EXPECT_EQ(l.tableHeight, 272);
    // One pixel comes off before dividing: 271 / 17 gives 15 whole rows, not 16, and 20 - 15 = 5.
    EXPECT_EQ(fittedTopRow(l.tableHeight, kPitch, 20, 13), 5);
    EXPECT_EQ(fittedTopRow(135, kPitch, 20, 13), 13);  // 7.88 is not above 7
    EXPECT_EQ(fittedTopRow(20 * kPitch + 50, kPitch, 20, 3), 0);
}

TEST(TableLayout, MinimumSizeAndOneRowSteps) {
    const Layout l = layoutFor(kStartUp, 50, 60);
    EXPECT_EQ(l.clientHeight, 194);
    EXPECT_EQ(l.clientWidth, 123);
    EXPECT_EQ(l.tableHeight, 16);
    // With no whole row fitting, the top row may go as far as 20; the last two presses must stay
    // there.
    std::vector<int> downs = pressDown(16, 20, 0, 22);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(downs[static_cast<std::size_t>(i)], i + 1);
    EXPECT_EQ(downs[20], 20);
    EXPECT_EQ(downs[21], 20);
    EXPECT_EQ(pageUpTopRow(16, kPitch, 20), 19);
    EXPECT_EQ(pressDown(16, 5, 0, 6), (std::vector<int>{1, 2, 3, 4, 5, 5}));
}

}  // namespace
