#include "app/widgets/drawing_tile.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

#include "app/widgets/desktop/fonts.h"
#include "core/cp932.h"

namespace vekkura::ui {

void DrawingTile::setSize(int w, int h) {
    width_ = std::max(w, 1);
    height_ = std::max(h, 1);
}

// On a high-density screen the bitmap has as many device pixels as the cells it is copied into,
// so that its text stays as sharp as the grid's own.
void DrawingTile::ensureBitmap() {
    if (!image_.isNull()) return;
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    image_ = QImage(static_cast<int>(std::lround(width_ * ratio)),
                    static_cast<int>(std::lround(height_ * ratio)), QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio);
    image_.fill(Qt::white);
}

void DrawingTile::setFont(const QString& family, int pointSize) {
    ensureBitmap();
    family_ = family;
    font_ = designFont(family, std::max(1, static_cast<int>(std::lround(pointSize * 96.0 / 72.0))));
    // Whole pixels, as a bitmap font would give: the tile is copied one to one into the cells.
    font_.setStyleStrategy(QFont::NoAntialias);
}

void DrawingTile::textOut(const Text& cp932) {
    ensureBitmap();
    const QString text = QString::fromStdString(cp932::toUtf8(cp932));
    QPainter p(&image_);
    p.setFont(font_);
    const QFontMetrics fm = p.fontMetrics();
    p.fillRect(QRect(0, 0, fm.horizontalAdvance(text), fm.height()), brush_);
    p.setPen(text_.isValid() ? text_ : QGuiApplication::palette().color(QPalette::WindowText));
    p.drawText(QPoint(0, fm.ascent()), text);
}

const QImage& DrawingTile::bitmap() {
    ensureBitmap();
    return image_;
}

void DrawingTile::stretchDraw(QPainter& canvas, const QRect& rect) {
    ensureBitmap();
    canvas.save();
    canvas.setCompositionMode(QPainter::CompositionMode_Source);
    canvas.setRenderHint(QPainter::SmoothPixmapTransform, false);
    canvas.drawImage(rect, image_);
    canvas.restore();
}

}  // namespace vekkura::ui
