// The drawing tile: made once with its first size, text drawn opaquely without clearing the rest.
#include <gtest/gtest.h>

#include <QPainter>

#include "core/cp932.h"
#include "app/widgets/drawing_tile.h"

namespace vekkura::testing {
namespace {

using ui::DrawingTile;

class DrawingTileTest : public ::testing::Test {
protected:
    void SetUp() override {
        tile.setSize(16, 16);
        tile.setFont(QStringLiteral("ＭＳ ゴシック"), 12);
    }
    int count(const QRect& area, const QColor& colour) {
        const QImage& img = tile.bitmap();
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += QColor(img.pixel(x, y)) == colour;
        return n;
    }
    DrawingTile tile;
};

TEST_F(DrawingTileTest, MadeWhiteWithTheSizeSetBeforeItsFirstUse) {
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
    EXPECT_EQ(count(all, Qt::white), 0) << "a full-width character covers the tile";
    const int ink = count(all, Qt::black);
    EXPECT_GT(ink, 10);
    EXPECT_EQ(count(all, lime) + ink, 256);
}

TEST_F(DrawingTileTest, OneByteTextLeavesTheRestOfTheTileAsBefore) {
    tile.setBrushColor(QColor(0, 255, 255));
    tile.textOut(cp932::lit("ア"));
    const QImage before = tile.bitmap().copy();

    tile.setBrushColor(QColor(255, 0, 255));
    tile.textOut("5");
    const QImage& after = tile.bitmap();
    int changedRight = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x) changedRight += after.pixel(x, y) != before.pixel(x, y);
    EXPECT_EQ(changedRight, 0);
    EXPECT_GT(count(QRect(0, 0, 8, 16), QColor(255, 0, 255)), 40);
    EXPECT_EQ(count(QRect(0, 0, 8, 16), QColor(0, 255, 255)), 0);
}

TEST_F(DrawingTileTest, StretchDrawScalesTheWholeBitmap) {
    tile.setBrushColor(QColor(0, 255, 0));
    tile.textOut(cp932::lit("　"));
    tile.setBrushColor(Qt::red);
    tile.textOut(" ");  // the left half red, the right half stays lime
    QImage canvas(40, 40, QImage::Format_RGB32);
    canvas.fill(Qt::blue);
    QPainter p(&canvas);
    tile.stretchDraw(p, QRect(4, 4, 32, 32));
    p.end();
    EXPECT_EQ(QColor(canvas.pixel(3, 3)), QColor(Qt::blue));
    EXPECT_EQ(QColor(canvas.pixel(4, 4)), QColor(Qt::red));
    EXPECT_EQ(QColor(canvas.pixel(19, 35)), QColor(Qt::red));
    EXPECT_EQ(QColor(canvas.pixel(20, 4)), QColor(0, 255, 0));
    EXPECT_EQ(QColor(canvas.pixel(35, 35)), QColor(0, 255, 0));
    EXPECT_EQ(QColor(canvas.pixel(36, 36)), QColor(Qt::blue));
}

}  // namespace
}  // namespace vekkura::testing
