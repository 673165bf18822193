// The design's font names mapped onto the Japanese fonts this system has.
#pragma once

namespace vekkura::ui {

// Call once, after the application object exists and before any widget is made. Fonts are then
// given by their design names and pixel heights (QFont::setPixelSize).
void installFontSubstitutions();

}  // namespace vekkura::ui
