// The images are compiled into every program that links the window: the window icon and the
// exit button's glyph load from the resources.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

namespace {

TEST(Resources, TheWindowImagesLoad) {
    struct Image {
        const char* path;
        QSize size;
    };
    // The glyph holds its normal and its disabled picture side by side.
    const Image images[] = {{":/mainicon.png", {32, 32}}, {":/exit_glyph.png", {32, 16}}};
    for (const Image& image : images) {
        SCOPED_TRACE(image.path);
        const QImage loaded(QString::fromLatin1(image.path));
        ASSERT_FALSE(loaded.isNull());
        EXPECT_EQ(loaded.size(), image.size);
    }
}

}  // namespace
