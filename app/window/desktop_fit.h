// How the window fits a Linux desktop beyond its design: the design's colours whatever the
// desktop's colour scheme, input methods only where characters are typed, names and texts for
// screen readers, the mouse wheel over the character table, and a window that stays within the
// screen's available area. No control's place, size, caption or behaviour changes.
#pragma once

namespace vekkura {
class TForm1;

// Call once, after the controls and their handlers are made.
void fitToDesktop(TForm1& form);

}  // namespace vekkura
