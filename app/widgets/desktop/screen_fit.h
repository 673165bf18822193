// Windows that stay within the screen: no larger than the screen's available area (the screen
// without its panels and docks) and placed inside it, at any scale factor.
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace vekkura::ui {

// The outer bounds a window with outer bounds `frame` gets in `area`: each side cut to the area's,
// but never below `minimum` (the least its contents take, frame included); then moved, as little
// as it takes, to lie inside the area, or to start at the area's top left where it is larger.
QRect fittedFrame(const QRect& frame, const QSize& minimum, const QRect& area);

// The available area of the screen the window is on; before its first show, of the screen its
// parent window is on. Empty without any screen.
QRect availableArea(const QWidget& window);

// Fits a top-level window (frame included, as far as the frame is known) to its screen's
// available area now.
void fitToScreen(QWidget& window);

// Fits a top-level window each time it is shown, and whenever it grows past the available area,
// by its contents or once its frame comes. Moves made by the user are left alone.
void keepWithinScreen(QWidget& window);

}  // namespace vekkura::ui
