/*
 * Copies the window's four bounds to and from the settings file, key by key.
 */
#include "files/window_placement.h"

namespace vekkura {

namespace {
constexpr const char* kSection = "Pos";
}

void readPlacement(PlacedWindow& w, const ProfileFile& f) {
    w.setTop(f.readInteger(kSection, "Top", w.top()));
    w.setLeft(f.readInteger(kSection, "Left", w.left()));
    w.setHeight(f.readInteger(kSection, "Height", w.height()));
    w.setWidth(f.readInteger(kSection, "Width", w.width()));
}

void writePlacement(const PlacedWindow& w, ProfileFile& f) {
    // Each call puts the whole file back, so failing at Left leaves the new Top beside the old
    // Left.
    f.writeInteger(kSection, "Top", w.top());
    f.writeInteger(kSection, "Left", w.left());
    f.writeInteger(kSection, "Height", w.height());
    f.writeInteger(kSection, "Width", w.width());
}

}  // namespace vekkura
