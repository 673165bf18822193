// The grids' zoom: its steps both ways, its ends, and the cell at a zoom.
#include <gtest/gtest.h>

#include "puzzle/layout/zoom.h"

namespace vekkura {
namespace {

TEST(Zoom, StepsInAndOutBetweenItsEnds) {
    const struct {
        int from, in, out;
    } cases[] = {
        {100, 110, 90},  {50, 67, 50}, {400, 400, 300}, {67, 75, 50},
        {120, 125, 110}, {10, 67, 50}, {999, 400, 300}, {399, 400, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(zoomStep(c.from, true), c.in);
        EXPECT_EQ(zoomStep(c.from, false), c.out);
    }
    // From 100 % in to the end and back out to the other, every step in turn.
    int p = kNoZoom, steps = 0;
    while (p != kMaxZoom && steps < 50) p = zoomStep(p, true), ++steps;
    EXPECT_EQ(steps, 8);
    while (p != kMinZoom && steps < 50) p = zoomStep(p, false), ++steps;
    EXPECT_EQ(steps, 8 + 12);
}

TEST(Zoom, CellsFollowTheZoomWithinItsRange) {
    EXPECT_EQ(zoomedCell(16, 100), 16);
    EXPECT_EQ(zoomedCell(16, 150), 24);
    EXPECT_EQ(zoomedCell(16, 67), 11);
    EXPECT_EQ(zoomedCell(16, 400), 64);
    EXPECT_EQ(zoomedCell(16, 1000), 64);  // kept to 400 %
    EXPECT_EQ(zoomedCell(16, 10), 8);     // and to 50 %
    EXPECT_EQ(zoomedCell(1, 50), 1);
    EXPECT_EQ(clampZoom(49), kMinZoom);
}

}  // namespace
}  // namespace vekkura
