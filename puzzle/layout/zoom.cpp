/*
 * Moves a zoom percentage along a fixed list of steps and scales cell sizes by it, clamping the
 * percentage first.
 */
#include "puzzle/layout/zoom.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vekkura {

namespace {
// Must stay ascending for the binary searches in zoomStep.
constexpr std::array kSteps{50, 67, 75, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400};
}

int clampZoom(int percent) { return std::clamp(percent, kMinZoom, kMaxZoom); }

int zoomStep(int percent, bool in) {
    const int p = clampZoom(percent);
    if (in) {
        // Skips an equal step, so 100 and 105 both give 110.
        const auto next = std::upper_bound(kSteps.begin(), kSteps.end(), p);
        return next == kSteps.end() ? kSteps.back() : *next;
    }
    const auto next = std::lower_bound(kSteps.begin(), kSteps.end(), p);
    // The step before the first one not below p: 105 gives 100, and 100 gives 90.
    return next == kSteps.begin() ? kSteps.front() : *(next - 1);
}

int zoomedCell(int base, int percent) {
    return std::max(1, static_cast<int>(std::lround(base * clampZoom(percent) / 100.0)));
}

}  // namespace vekkura
