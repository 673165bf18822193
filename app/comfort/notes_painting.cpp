/*
 * Paints keyword letters and frame sides over finished cells, and remembers whether Shift was held
 * at the last mouse press or release. The painting keeps no state; ShiftedClicks watches a grid's
 * events without consuming them.
 */
#include "app/comfort/notes_painting.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "app/widgets/string_grid.h"
#include "puzzle/notes/keyword.h"
#include "solver/fitting/completion.h"

namespace vekkura {

namespace {

const QColor kKeywordLetter(0, 0, 160);
const QColor kFrame(220, 0, 0);

// A frame inside the cell, and the letter in its lower right corner on a white ground, so that it
// shows over the kana.
void paintLetter(QPainter& canvas, const QRect& rect, int letter, QFont font) {
    // drawRect() reaches one pixel past width and height: in a cell 20 wide the frame runs from x
    // 1 to 18.
    const QRect inner = rect.adjusted(1, 1, -2, -2);
    canvas.setPen(QPen(kKeywordLetter, 1));
    canvas.setBrush(Qt::NoBrush);
    canvas.drawRect(inner);
    // Two fifths of the cell's height: 20 gives 8, while 10 would give 4 and is raised to 5.
    font.setPixelSize(std::max(5, rect.height() * 2 / 5));
    font.setBold(true);
    canvas.setFont(font);
    const QString name(QLatin1Char(letterName(letter)));
    const QFontMetrics fm(font);
    const int w = fm.horizontalAdvance(name) + 2, h = fm.ascent() + 1;
    const QRect box(inner.right() - w, inner.bottom() - h, w, h);
    canvas.fillRect(box, Qt::white);
    canvas.drawText(box, Qt::AlignCenter, name);
}

void paintSides(QPainter& canvas, const QRect& rect, std::uint8_t sides) {
    canvas.setPen(QPen(kFrame, 1));
    const QRect r = rect.adjusted(0, 0, -1, -1);
    if (sides & solver::kTopSide) canvas.drawLine(r.topLeft(), r.topRight());
    if (sides & solver::kBottomSide) canvas.drawLine(r.bottomLeft(), r.bottomRight());
    if (sides & solver::kLeftSide) canvas.drawLine(r.topLeft(), r.bottomLeft());
    if (sides & solver::kRightSide) canvas.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace

void paintNotes(QPainter& canvas, const QRect& rect, int letter, std::uint8_t sides,
                const QFont& font) {
    // Most calls for plain cells can end here, before the painter's state is saved.
    if (letter < 0 && !sides) return;
    canvas.save();
    if (letter >= 0) paintLetter(canvas, rect, letter, font);
    if (sides) paintSides(canvas, rect, sides);
    canvas.restore();
}

ShiftedClicks::ShiftedClicks(ui::StringGrid* grid) : QObject(grid) {
    grid->installEventFilter(this);
    // Mouse events arrive at the viewport and keys at the grid itself, so both are watched.
    grid->viewport()->installEventFilter(this);
}

bool ShiftedClicks::eventFilter(QObject*, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease)
        shifted_ = static_cast<QMouseEvent*>(e)->modifiers() & Qt::ShiftModifier;
    else if (e->type() == QEvent::KeyPress)
        shifted_ = false;
    // False passes the event on, so the grid handles it after shifted_ is up to date.
    return false;
}

}  // namespace vekkura
