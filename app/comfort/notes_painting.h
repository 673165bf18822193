// How the window draws what the user notes beyond the design's cells: the keyword's letter in its
// cell, the frames round runs that spell no word, and which table clicks were made with Shift.
#pragma once

#include <QObject>

#include <cstdint>

class QFont;
class QPainter;
class QRect;

namespace vekkura {
namespace ui {
class StringGrid;
}

// Over a cell already painted: a keyword letter's frame and its letter (0 is A; below 0, none),
// and the sides of `sides` (solver's FrameSide bits) as thin red lines. `font` is the grid's.
void paintNotes(QPainter& canvas, const QRect& rect, int letter, std::uint8_t sides,
                const QFont& font);

// Whether the mouse press a grid's click comes from had Shift held; a move by the keyboard never
// counts as one. A child object of the grid.
class ShiftedClicks : public QObject {
public:
    explicit ShiftedClicks(ui::StringGrid* grid);
    bool shifted() const { return shifted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool shifted_ = false;
};

}  // namespace vekkura
