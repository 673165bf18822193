/*
 * Turns one picture holding two glyphs side by side into a button icon, the left half for the
 * normal state and the right for the disabled one.
 */
#include "app/widgets/picture_button.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace vekkura::ui {

PictureButton::PictureButton(QWidget* parent) : QPushButton(parent) {}

void PictureButton::setGlyph(const QImage& twoImages) {
    if (twoImages.isNull() || twoImages.width() < 2) {
        setIcon(QIcon());
        return;
    }
    QImage glyph = twoImages.convertToFormat(QImage::Format_ARGB32);
    // The bottom-left pixel sets the background colour for both halves; pixels exactly equal to it
    // become transparent.
    const QRgb transparent = glyph.pixel(0, glyph.height() - 1);
    for (int y = 0; y < glyph.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(glyph.scanLine(y));
        for (int x = 0; x < glyph.width(); ++x)
            if (line[x] == transparent) line[x] = qRgba(0, 0, 0, 0);
    }
    // An odd width loses its last column: 33 gives two halves of 16.
    const int w = glyph.width() / 2;
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(glyph.copy(0, 0, w, glyph.height())), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(glyph.copy(w, 0, w, glyph.height())), QIcon::Disabled);
    setIcon(icon);
    setIconSize(QSize(w, glyph.height()));
}

}  // namespace vekkura::ui
