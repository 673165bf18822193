// The main window's placement, kept in section "Pos" of the settings file between runs.
#pragma once

#include "files/profile_file.h"

namespace vekkura {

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
};

// Top, Left, Height, Width in this order, each read with the window's current value as the
// default and applied before the next is read. Never fails.
void readPlacement(PlacedWindow& w, const ProfileFile& f);

// Top, Left, Height, Width in this order. Throws AppError "Vekkura.INI に書き込めません"; the
// keys after the failing one are not written.
void writePlacement(const PlacedWindow& w, ProfileFile& f);

}  // namespace vekkura
