// The main window's placement, kept in section "Pos" of the settings file between runs.
#pragma once

#include <optional>

#include "files/settings/profile_file.h"

namespace vekkura {

// A rectangle of the screen, in pixels.
struct ScreenArea {
    int left, top, width, height;
};

// The outer (frame) bounds of the main window. Setting a size may run the resize layout.
class PlacedWindow {
public:
    virtual ~PlacedWindow() = default;
    virtual int top() const = 0;
    virtual int left() const = 0;
    virtual int height() const = 0;
    virtual int width() const = 0;
    virtual void setTop(int) = 0;
    virtual void setLeft(int) = 0;
    virtual void setHeight(int) = 0;
    virtual void setWidth(int) = 0;
    // The available area (without panels) of the screen the window opens on when placed at that
    // point; nullopt when there is no screen to go by.
    virtual std::optional<ScreenArea> availableArea(int left, int top) const = 0;
};

// Reads Top, Left, Height and Width, then applies in this order only the keys that were read:
// a missing key, or one that is not a number or no 16-bit value, leaves that coordinate to the
// windowing system, as for a new window. A stored size is cut to the available area of the
// screen, and a stored position moved so that the window lies within it. Never fails.
void readPlacement(PlacedWindow& w, const ProfileFile& f);

// Top, Left, Height, Width in this order. Throws AppError "Vekkura.INI に書き込めません"; the
// keys after the failing one are not written.
void writePlacement(const PlacedWindow& w, ProfileFile& f);

}  // namespace vekkura
