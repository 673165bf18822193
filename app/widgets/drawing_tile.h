// The drawing tile: one small off-screen bitmap that every owner-drawn cell is painted through,
// the colour and the text first, then the whole bitmap stretched into the cell.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>

#include "core/text.h"

class QPainter;
class QRect;

namespace vekkura::ui {

class DrawingTile {
public:
    // The size of the bitmap still to be made; once it exists it keeps its size.
    void setSize(int w, int h);
    // A size in points at 96 pixels per inch (12 points: 16 pixels), the family by its design
    // name (fonts.h). Makes the bitmap.
    void setFont(const QString& family, int pointSize);
    const QFont& font() const { return font_; }
    // The design name setFont was given (empty before).
    const QString& designFamily() const { return family_; }
    void setBrushColor(const QColor& c) { brush_ = c; }
    // The window-text colour of the window the tile draws for; unset: the application's.
    void setTextColor(const QColor& c) { text_ = c; }
    const QColor& textColor() const { return text_; }

    // Draws `cp932` at (0, 0): its character cells filled with the brush colour, the glyphs in the
    // window-text colour. Nothing else of the bitmap changes.
    void textOut(const Text& cp932);

    // White when first made.
    const QImage& bitmap();
    // Scales the whole bitmap into `rect`, replacing its pixels.
    void stretchDraw(QPainter& canvas, const QRect& rect);

private:
    void ensureBitmap();

    int width_ = 16;
    int height_ = 16;
    QImage image_;
    QFont font_;
    QString family_;
    QColor brush_ = Qt::white;
    QColor text_;  // invalid: the application's window-text colour
};

}  // namespace vekkura::ui
