#include "files/settings/window_placement.h"

#include <algorithm>

namespace vekkura {

namespace {

constexpr const char* kSection = "Pos";

// Where a position coordinate may lie so that a window of that extent stays inside the area;
// a window as large as the area or larger sits at its start.
int within(int value, int areaStart, int areaExtent, int extent) {
    return std::clamp(value, areaStart, std::max(areaStart, areaStart + areaExtent - extent));
}

}  // namespace

void readPlacement(PlacedWindow& w, const ProfileFile& f) {
    std::optional<int> top = f.readInteger(kSection, "Top");
    std::optional<int> left = f.readInteger(kSection, "Left");
    std::optional<int> height = f.readInteger(kSection, "Height");
    std::optional<int> width = f.readInteger(kSection, "Width");

    // A placement from a larger screen, or a damaged file, must not put the window out of reach.
    if (const auto area = w.availableArea(left.value_or(w.left()), top.value_or(w.top()))) {
        if (height) height = std::min(*height, area->height);
        if (width) width = std::min(*width, area->width);
        if (top) top = within(*top, area->top, area->height, height.value_or(w.height()));
        if (left) left = within(*left, area->left, area->width, width.value_or(w.width()));
    }
    if (top) w.setTop(*top);
    if (left) w.setLeft(*left);
    if (height) w.setHeight(*height);
    if (width) w.setWidth(*width);
}

void writePlacement(const PlacedWindow& w, ProfileFile& f) {
    f.writeInteger(kSection, "Top", w.top());
    f.writeInteger(kSection, "Left", w.left());
    f.writeInteger(kSection, "Height", w.height());
    f.writeInteger(kSection, "Width", w.width());
}

}  // namespace vekkura
