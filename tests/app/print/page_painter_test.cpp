// The printed page painted: black squares black, keyword cells grey, the kana where the options
// put them; and as a PDF, one page of the paper's size whose text is the puzzle's.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "app/print/page_painter.h"
#include "tests/app/pdf_reader.h"
#include "tests/puzzle/board_fixture.h"

namespace vekkura {
namespace {

using testing::lit;

constexpr double kPixelsPerMm = 4;

// サ カ ナ / ク ■ ミ / ラ ク ダ with サ and ダ known; C on ラ (6, no kana), A on サ.
struct Painted : ::testing::Test {
    testing::PuzzleBoard p;
    void SetUp() override {
        p.numbers({"1 2 3", "4 . 5", "6 4 7"});
        p.state.NumTbl.set(1, lit("サ"));
        p.state.NumTbl.set(7, lit("ダ"));
        p.state.Keyword.mark(0, {0, 0});
        p.state.Keyword.mark(2, {0, 2});
    }
    QImage paint(const PageLayout& l) const {
        QImage image(int(l.size.width * kPixelsPerMm), int(l.size.height * kPixelsPerMm),
                     QImage::Format_RGB32);
        QPainter painter(&image);
        paintPage(painter, l, QRectF(image.rect()));
        return image;
    }
    // The pixel at (fx, fy) of the cell, as parts of its side.
    static QColor at(const QImage& image, const PageLayout& l, int c, int r, double fx, double fy) {
        const PageRect g = gridOf(l);
        return image.pixelColor(int((g.x + (c + fx) * l.cell) * kPixelsPerMm),
                                int((g.y + (r + fy) * l.cell) * kPixelsPerMm));
    }
    // Dark pixels in the middle of a cell, clear of its lines and its corners.
    static int inkInMiddle(const QImage& image, const PageLayout& l, int c, int r) {
        int dark = 0;
        for (double fx = 0.35; fx < 0.68; fx += 0.02)
            for (double fy = 0.35; fy < 0.68; fy += 0.02)
                dark += at(image, l, c, r, fx, fy).value() < 100;
        return dark;
    }
    static PageRect gridOf(const PageLayout& l) {
        for (const PageItem& i : l.items)
            if (i.kind == PageItem::Outline) return i.box;
        return {};
    }
};

TEST_F(Painted, BlackSquaresKeywordCellsAndTheKanaFound) {
    const PageLayout all = layoutPage(p.board, {Paper::A4, PrintedKana::All, {}});
    const QImage image = paint(all);
    EXPECT_EQ(at(image, all, 1, 1, 0.5, 0.5), QColor(Qt::black));
    EXPECT_EQ(at(image, all, 1, 0, 0.6, 0.6), QColor(Qt::white));      // 2: no kana
    EXPECT_EQ(at(image, all, 0, 2, 0.6, 0.6), QColor(215, 215, 215));  // C, no kana
    EXPECT_GT(inkInMiddle(image, all, 0, 0), 10);                      // サ
    EXPECT_GT(inkInMiddle(image, all, 2, 2), 10);                      // ダ
    EXPECT_EQ(inkInMiddle(image, all, 2, 0), 0);                       // 3: none

    const PageLayout none = layoutPage(p.board, {Paper::A4, PrintedKana::TableOnly, {}});
    const QImage bare = paint(none);
    EXPECT_EQ(inkInMiddle(bare, none, 0, 0), 0);
    EXPECT_EQ(inkInMiddle(bare, none, 2, 2), 0);
    EXPECT_EQ(at(bare, none, 1, 1, 0.5, 0.5), QColor(Qt::black));
}

TEST_F(Painted, AsAPdfOfOnePageOnItsPaper) {
    const struct {
        Paper paper;
        PrintedKana kana;
        const char* size;
        bool kanaInText;
    } cases[] = {
        {Paper::A4, PrintedKana::All, "595 x 842 pts (A4)", true},
        {Paper::B5, PrintedKana::None, "516 x 729 pts\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const QByteArray pdf = pagePdf(layoutPage(p.board, {c.paper, c.kana, lit("問題 7")}),
                                       QStringLiteral("問題 7"));
        ASSERT_TRUE(pdf.startsWith("%PDF-"));
        const testing::PdfText r = testing::readPdf(pdf);
        ASSERT_FALSE(r.info.isEmpty()) << "pdfinfo is missing";
        EXPECT_TRUE(r.info.contains(QStringLiteral("Pages:           1"))) << r.info.toStdString();
        EXPECT_TRUE(r.info.contains(QString::fromLatin1(c.size))) << r.info.toStdString();
        EXPECT_TRUE(r.info.contains(QStringLiteral("問題 7"))) << r.info.toStdString();
        EXPECT_TRUE(r.text.contains(QStringLiteral("問題 7"))) << r.text.toStdString();
        for (const char* number : {"1", "2", "7"})
            EXPECT_TRUE(r.text.contains(QString::fromLatin1(number))) << r.text.toStdString();
        EXPECT_EQ(r.text.contains(QStringLiteral("ダ")), c.kanaInText) << r.text.toStdString();
    }
}

}  // namespace
}  // namespace vekkura
