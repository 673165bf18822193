// The design's font names draw with the program's own font files, whatever the machine's font
// configuration calls by the same names (the test main installs them as the program does).
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QRawFont>

#include "app/widgets/desktop/fonts.h"

namespace vekkura::testing {
namespace {

using ui::designFont;
using ui::designFontFiles;

// Font files are told apart by their 'head' table (checksum, dates, revision).
QByteArray headOf(const QRawFont& raw) { return raw.fontTable("head"); }

TEST(DesignFonts, NamesDrawWithTheFaceOfTheirFile) {
    const ui::DesignFontFiles files = designFontFiles();
    const QRawFont gothic(files.gothic, 16), mincho(files.mincho, 16);
    ASSERT_TRUE(gothic.isValid()) << files.gothic.toStdString();
    ASSERT_TRUE(mincho.isValid()) << files.mincho.toStdString();
    ASSERT_NE(headOf(gothic), headOf(mincho));
    struct Case {
        const char* design;
        const QRawFont& file;
        const char* family;
    };
    for (const Case& c :
         {Case{"ＭＳ 明朝", mincho, "IPAMincho"}, Case{"ＭＳ ゴシック", gothic, "IPAGothic"},
          Case{"System", gothic, "IPAGothic"}, Case{"Terminal", gothic, "IPAGothic"}}) {
        SCOPED_TRACE(c.design);
        for (int pixels : {11, 13, 16}) {
            const QFont f = designFont(QString::fromUtf8(c.design), pixels);
            EXPECT_EQ(f.pixelSize(), pixels);
            EXPECT_EQ(headOf(QRawFont::fromFont(f)), headOf(c.file));
            EXPECT_TRUE(QFontInfo(f).family().startsWith(QString::fromUtf8(c.family)));
        }
    }
}

TEST(DesignFonts, OtherNamesAreTakenAsTheyAre) {
    const QFont f = designFont(QStringLiteral("DejaVu Sans"), 12);
    EXPECT_EQ(f.families(), QStringList{QStringLiteral("DejaVu Sans")});
    EXPECT_EQ(f.pixelSize(), 12);
}

TEST(DesignFonts, AFileThatCannotBeLoadedLeavesTheFamilyToTheMachine) {
    for (const char* path : {"/nonexistent/ipag.ttf", "/etc/passwd", ""}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ui::loadFontFile(QString::fromUtf8(path), QStringLiteral("IPAGothic")),
                  QStringLiteral("IPAGothic"));
    }
}

}  // namespace
}  // namespace vekkura::testing
