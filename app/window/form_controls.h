// The main window's controls by their names in its design, for what drives the window from outside
// as its user would: the tests, the benchmarks and the screenshot maker. The program's own parts
// never include this (the layers test sees to it): each gets what it needs of the window when it
// is made.
#pragma once

#include "app/window/form1.h"

namespace vekkura {

inline FormControls& controlsOf(TForm1& form) { return form; }

}  // namespace vekkura
