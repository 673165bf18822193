// The picture button shows the normal or the disabled half of its glyph, with the transparent
// colour taken away.
#include <gtest/gtest.h>

#include <QImage>

#include "tests/app/widgets/widget_host.h"
#include "app/widgets/picture_button.h"

namespace vekkura::testing {
namespace {

class PictureButtonTest : public WidgetHost {
protected:
    // Counts exact matches, so a pixel blended by scaling or smoothing counts for neither colour.
    int count(const QImage& img, const QColor& c) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += QColor(img.pixel(x, y)) == c;
        return n;
    }
};

TEST_F(PictureButtonTest, ShowsTheImageForItsState) {
    const QColor olive(128, 128, 0), red(255, 0, 0), blue(0, 0, 255);
    // Two 16 x 16 pictures side by side: the left half for the enabled button, the right half for
    // the disabled one.
    QImage glyph(32, 16, QImage::Format_RGB32);
    glyph.fill(olive);
    // Paints x and y from 2 to 13 in each half, so 12 x 12 = 144 pixels of its colour, and leaves
    // an olive border around them.
    for (int y = 2; y < 14; ++y)
        for (int x = 2; x < 14; ++x) {
            glyph.setPixel(x, y, red.rgb());
            glyph.setPixel(x + 16, y, blue.rgb());
        }
    auto* button = new ui::PictureButton(&host);
    button->setText(QStringLiteral("Ｅｘｉｔ"));
    button->setGlyph(glyph);
    button->setGeometry(0, 0, 89, 25);
    showHost();

    const QImage enabled = button->grab().toImage();
    // Exactly 144 means the half is drawn whole and unscaled; no blue means the other half does
    // not show beside it.
    EXPECT_EQ(count(enabled, red), 144);
    EXPECT_EQ(count(enabled, blue), 0);
    EXPECT_EQ(count(enabled, olive), 0) << "the transparent colour shows";

    button->setEnabled(false);
    const QImage disabled = button->grab().toImage();
    EXPECT_EQ(count(disabled, blue), 144);
    EXPECT_EQ(count(disabled, red), 0);
    EXPECT_EQ(count(disabled, olive), 0);
}

}  // namespace
}  // namespace vekkura::testing
