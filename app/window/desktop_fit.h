// How the window fits a Linux desktop beyond its design: its colours whatever the desktop's
// colour scheme, input methods only where characters are typed, names and texts for screen
// readers, the mouse wheel over the character table. No control's place, size, caption or
// behaviour changes. The window calls these with its own controls, once they and their handlers
// are made.
#pragma once

#include <QString>

#include <functional>
#include <initializer_list>
#include <utility>

#include "app/widgets/string_grid.h"
#include "puzzle/board.h"

class QWidget;

namespace vekkura {
namespace ui {
class DrawingTile;
}

// The cells are drawn black on white and on lime, aqua and fuchsia: a light palette of its own for
// the window and its controls, and the drawing tile's text in its text colour. Boxes and dialogs
// are windows of their own and keep the desktop's palette.
void useLightPalette(QWidget& window, ui::DrawingTile& tile);

// Fields that take digits only: an input method would commit full-width digits, which they drop,
// so each is told that it takes none, whatever else it answers.
void takeNoInputMethod(QWidget& owner, std::initializer_list<QWidget*> fields);

// The accessible name of each control (UTF-8).
void nameControls(std::initializer_list<std::pair<QWidget*, const char*>> names);

// What a screen reader says of a display cell: the character of its number, else the number; and
// that it is the one selected.
ui::StringGrid::AccessibleCell displayCellSaid(const Board& board, int col, int row);
// What it says of a table cell: its character and whether a number has it.
ui::StringGrid::AccessibleCell tableCellSaid(const Board& board, int col, int row);

// Over each of `views`, a notch of the wheel runs `up` or `down` once (▲ and ▼): the rows of the
// view move, nothing is picked.
void pageByWheel(QWidget& owner, std::initializer_list<QWidget*> views, std::function<void()> up,
                 std::function<void()> down);

}  // namespace vekkura
