// The zoom of the number and display grids: its steps, and the cell size at a zoom.
#pragma once

namespace vekkura {

inline constexpr int kMinZoom = 50, kMaxZoom = 400, kNoZoom = 100;

// The zoom one step in (`in`) or out from `percent`, on the steps 50, 67, 75, 90, 100, 110, 125,
// 150, 175, 200, 250, 300, 400; a zoom between two steps goes to the next one that way. Stays
// at the ends.
int zoomStep(int percent, bool in);

// A zoom brought into 50 to 400 %.
int clampZoom(int percent);

// The side of a cell of `base` pixels at `percent`, rounded, at least 1.
int zoomedCell(int base, int percent);

}  // namespace vekkura
