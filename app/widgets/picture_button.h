// A push button with a two-image glyph left of its caption: one image for the enabled button,
// one for the disabled.
#pragma once

#include <QPushButton>

class QImage;

namespace vekkura::ui {

class PictureButton : public QPushButton {
public:
    explicit PictureButton(QWidget* parent = nullptr);

    // `twoImages` holds the normal image and the disabled image side by side, each half its width.
    // The colour of its bottom-left pixel is transparent. A null image removes the glyph.
    void setGlyph(const QImage& twoImages);
};

}  // namespace vekkura::ui
