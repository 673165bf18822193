// The drawing tile: made once with its first size, text drawn opaquely without clearing the rest.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "core/cp932.h"
#include "app/widgets/drawing_tile.h"

namespace vekkura::testing {
namespace {

using ui::DrawingTile;

// Starts each test with a 16 x 16 tile. The expected areas are measured with the font the tile
// really has, so the tests do not depend on fixed glyph sizes.
class DrawingTileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The size has to come before anything that makes the bitmap, since a later setSize no
        // longer changes it.
        tile.setSize(16, 16);
        tile.setFont(QStringLiteral("ＭＳ ゴシック"), 12);
    }
    // The tile's columns and rows that a text's character cells cover, by the font it draws with.
    int advance(const char* utf8) const {
        // Cut to 16 because whatever a wider character covers beyond the tile's edge has no pixels
        // to count.
        return std::min(16, QFontMetrics(tile.font()).horizontalAdvance(QString::fromUtf8(utf8)));
    }
    int lineHeight() const { return std::min(16, QFontMetrics(tile.font()).height()); }
    int count(const QRect& area, const QColor& colour) {
        const QImage& img = tile.bitmap();
        int n = 0;
        // QRect's bottom() and right() are the last row and column inside the rectangle, hence <=.
        // For a height of 16 from 0, bottom() is 15. The area must lie within the bitmap.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += QColor(img.pixel(x, y)) == colour;
        return n;
    }
    DrawingTile tile;
};

TEST_F(DrawingTileTest, MadeWhiteWithTheSizeSetBeforeItsFirstUse) {
    // This call is the first use and fixes the bitmap at 16 x 16, so 256 pixels.
    EXPECT_EQ(tile.bitmap().size(), QSize(16, 16));
    EXPECT_EQ(count(QRect(0, 0, 16, 16), Qt::white), 256);
    tile.setSize(32, 32);  // too late: the bitmap exists
    EXPECT_EQ(tile.bitmap().size(), QSize(16, 16));
}

TEST_F(DrawingTileTest, BrushColourFillsBehindTheGlyphs) {
    const QColor lime(0, 255, 0);
    tile.setBrushColor(lime);
    tile.textOut(cp932::lit("ア"));
    const QRect all(0, 0, 16, 16);
    const QRect cells(0, 0, advance("ア"), lineHeight());
    ASSERT_GE(cells.width(), 12) << "a full-width character";
    // Pixels outside the character cell must keep their first white. A cell of 16 x 14, for
    // example, covers 224 pixels and leaves 32 white.
    EXPECT_EQ(count(all, Qt::white), 256 - cells.width() * cells.height());
    const int ink = count(cells, Qt::black);
    EXPECT_GT(ink, 10);
    // Black and lime together must fill the cell exactly. A blended pixel from smoothed glyph
    // edges, or a white one left behind, would make the sum too small.
    EXPECT_EQ(count(cells, lime) + ink, cells.width() * cells.height());
}

TEST_F(DrawingTileTest, OneByteTextLeavesTheRestOfTheTileAsBefore) {
    tile.setBrushColor(QColor(0, 255, 255));
    tile.textOut(cp932::lit("ア"));
    // A separate copy, so that the next textOut cannot change the picture it is compared with.
    const QImage before = tile.bitmap().copy();

    tile.setBrushColor(QColor(255, 0, 255));
    tile.textOut("5");
    const QImage& after = tile.bitmap();
    const QRect five(0, 0, advance("5"), lineHeight());
    // A half-width digit must leave some columns uncovered, or there would be nothing outside it
    // to compare.
    ASSERT_LT(five.width(), 16);
    int changedElsewhere = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            changedElsewhere += !five.contains(x, y) && after.pixel(x, y) != before.pixel(x, y);
    EXPECT_EQ(changedElsewhere, 0);
    // The digit's strokes take part of its cell, so the new background need only fill more than
    // half. No pixel of the old cyan may remain there, which shows the background is painted and
    // not left transparent.
    EXPECT_GT(count(five, QColor(255, 0, 255)), five.width() * five.height() / 2);
    EXPECT_EQ(count(five, QColor(0, 255, 255)), 0);
}

TEST_F(DrawingTileTest, StretchDrawScalesTheWholeBitmap) {
    tile.setBrushColor(QColor(0, 255, 0));
    // Spaces have no ink, so each one paints a plain block of the brush colour: first lime over
    // the full width, then red over the narrower space.
    tile.textOut(cp932::lit("　"));
    tile.setBrushColor(Qt::red);
    tile.textOut(" ");  // red where the space's cell lies, lime elsewhere
    const int red = advance(" "), high = lineHeight();
    ASSERT_EQ(advance("　"), 16);
    ASSERT_LT(red, 16);
    QImage canvas(40, 40, QImage::Format_RGB32);
    canvas.fill(Qt::blue);
    QPainter p(&canvas);
    tile.stretchDraw(p, QRect(4, 4, 32, 32));  // each pixel of the tile becomes 2 x 2
    // Ends the painting before the canvas is read.
    p.end();
    EXPECT_EQ(QColor(canvas.pixel(3, 3)), QColor(Qt::blue));
    EXPECT_EQ(QColor(canvas.pixel(4, 4)), QColor(Qt::red));
    // The last red pixel in both directions. With red = 8 the red columns run from 4 to 19 (4 + 2
    // * 8 - 1), and lime begins at 20.
    EXPECT_EQ(QColor(canvas.pixel(4 + 2 * red - 1, 4 + 2 * high - 1)), QColor(Qt::red));
    EXPECT_EQ(QColor(canvas.pixel(4 + 2 * red, 4)), QColor(0, 255, 0));
    // Column 35 is the last inside the target (4 + 32 - 1), and 36 is the first outside it. The
    // row stays within the text's line height, because tile rows below that were not painted lime.
    EXPECT_EQ(QColor(canvas.pixel(35, 4 + 2 * high - 1)), QColor(0, 255, 0));
    EXPECT_EQ(QColor(canvas.pixel(36, 36)), QColor(Qt::blue));
}

}  // namespace
}  // namespace vekkura::testing
