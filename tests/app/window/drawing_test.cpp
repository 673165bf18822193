// What the display grid and the table show, read back from the rendered widgets.
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include <algorithm>
#include <string>
#include <QPushButton>

#include "tests/app/form_fixture.h"
#include "app/widgets/drawing_tile.h"
#include "app/widgets/desktop/fonts.h"

using namespace vekkura;
using namespace vekkura::testing;

namespace {

const QColor kLime(0, 255, 0);
const QColor kAqua(0, 255, 255);
const QColor kFuchsia(255, 0, 255);

class Drawing : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        setNumber(0, 0, "5");
        setNumber(1, 0, "5");
        setNumber(2, 0, "7");
        enterAnswerMode();
    }
    QImage shownCovered(ui::StringGrid* g, int col, int row) {
        return covered(shownCell(g, col, row));
    }
    // The picture the tile gives for a text on a colour, drawn on a fresh tile. Only the rows the
    // text's character cells cover (the tile keeps below them what its previous use left there),
    // and inside the focus rectangle's dotted line.
    static QImage tilePicture(const QColor& colour, const Text& text) {
        return covered(freshTile(colour, text));
    }
    static QImage covered(const QImage& cell) {
        const QFont font = ui::designFont(QStringLiteral("ＭＳ ゴシック"), 16);
        const qreal d = cell.devicePixelRatio();
        const int rows = std::min(16, QFontMetrics(font).height()) - 4;
        return cell.copy(QRectF(2 * d, 2 * d, 12 * d, rows * d).toRect());
    }
    static QImage freshTile(const QColor& colour, const Text& text, int width = 16) {
        ui::DrawingTile tile;
        tile.setSize(width, 16);
        tile.setFont(QStringLiteral("ＭＳ ゴシック"), 12);
        tile.setBrushColor(colour);
        tile.textOut(text);
        return tile.bitmap().convertToFormat(QImage::Format_RGB32);
    }
    // Whether one of the blocks a grid's model reported changed holds the cell: the view repaints
    // what those blocks cover.
    static bool reported(const QSignalSpy& changes, int col, int row) {
        for (const QList<QVariant>& args : changes) {
            const auto from = args[0].value<QModelIndex>(), to = args[1].value<QModelIndex>();
            if (from.column() <= col && col <= to.column() && from.row() <= row && row <= to.row())
                return true;
        }
        return false;
    }
    // A grid's own drawing of a text in a cell of unlimited width: 2 pixels in from the left and
    // the top, in the grid's font and colours, at the screen's pixel density.
    static QImage unclippedText(const ui::StringGrid* g, const QString& text, qreal dpr) {
        QImage img((QSizeF(48, 16) * dpr).toSize(), QImage::Format_RGB32);
        img.setDevicePixelRatio(dpr);
        img.fill(g->palette().color(QPalette::Active, QPalette::Base));
        QPainter p(&img);
        p.setFont(g->font());
        p.setPen(g->palette().color(QPalette::Active, QPalette::Text));
        p.drawText(QRect(2, 2, 46, 14), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        return img;
    }
    // One past the rightmost column with ink (darker than mid grey), in the window's pixels.
    static qreal inkEnd(const QImage& img) {
        int end = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = end; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128) end = x + 1;
        return end / img.devicePixelRatio();
    }
    static int pixelsOf(const QImage& img, const QColor& c) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += img.pixelColor(x, y) == c;
        return n;
    }
};

TEST_F(Drawing, SelectedNumberWithItsCharacterIsLimeThenAquaWhenAnotherIsSelected) {
    clickCell(controls().GrdDsp, 0, 0);
    clickCell(controls().GrdTbl, 0, 0);  // ア to 5
    const QImage expected = tilePicture(kLime, lit("ア"));
    EXPECT_EQ(shownCovered(controls().GrdDsp, 0, 0), expected);
    EXPECT_EQ(shownCovered(controls().GrdDsp, 1, 0), expected);
    EXPECT_EQ(shownCovered(controls().GrdTbl, 0, 0), tilePicture(kFuchsia, lit("ア")));

    clickCell(controls().GrdDsp, 2, 0);  // 7
    EXPECT_EQ(shownCovered(controls().GrdDsp, 0, 0), tilePicture(kAqua, lit("ア")));
    EXPECT_EQ(shownCovered(controls().GrdDsp, 1, 0), tilePicture(kAqua, lit("ア")));
    EXPECT_EQ(shownCovered(controls().GrdDsp, 2, 0), tilePicture(kLime, " 7"));
}

// What the pictures above rely on without a full repaint: the grids are told of every cell whose
// look a click changed, though no text changed.
TEST_F(Drawing, ClicksHaveTheCellsWhoseLookChangedRepainted) {
    clickCell(controls().GrdDsp, 0, 0);  // 5
    QApplication::processEvents();
    QSignalSpy display(controls().GrdDsp->model(), &QAbstractItemModel::dataChanged);
    QSignalSpy table(controls().GrdTbl->model(), &QAbstractItemModel::dataChanged);

    clickCell(controls().GrdDsp, 2, 0);  // 7 after 5
    QApplication::processEvents();
    for (int c : {0, 1, 2}) EXPECT_TRUE(reported(display, c, 0)) << c;
    EXPECT_EQ(table.count(), 0);

    display.clear();
    clickCell(controls().GrdTbl, 0, 0);  // ア to 7
    QApplication::processEvents();
    for (int c = 0; c < 10; ++c)
        for (int r = 0; r < 10; ++r) EXPECT_TRUE(reported(display, c, r)) << c << "," << r;
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 20; ++r) EXPECT_TRUE(reported(table, c, r)) << c << "," << r;
}

// A grid larger than its view, scrolled: every cell in view of the old and the new number is
// repainted; those out of view take the selection's colours when they come into view.
TEST_F(Drawing, AClickRepaintsTheCellsInViewOfAGridLargerThanTheView) {
    form->cmdInpClick();
    controls().RowCnt->setText("150");
    controls().ColCnt->setText("150");
    const auto number = [](int c, int r) { return std::to_string((c * 7 + r * 13) % 99 + 1); };
    for (int c = 0; c < 150; ++c)
        for (int r = 0; r < 150; ++r) setNumber(c, r, number(c, r).c_str());
    enterAnswerMode();
    ui::StringGrid* g = controls().GrdDsp;
    g->scrollTo(g->model()->index(120, 110));
    QApplication::processEvents();
    const QPoint middle = g->viewport()->rect().center();
    const QModelIndex first = g->indexAt(middle), second = g->indexAt(middle + QPoint(40, 20));
    ASSERT_TRUE(first.isValid() && second.isValid());
    clickCell(g, first.column(), first.row());
    QApplication::processEvents();

    QSignalSpy display(g->model(), &QAbstractItemModel::dataChanged);
    clickCell(g, second.column(), second.row());
    QApplication::processEvents();
    const std::string a = number(first.column(), first.row()),
                      b = number(second.column(), second.row());
    ASSERT_NE(a, b);
    int inView = 0;
    for (int c = 0; c < 150; ++c)
        for (int r = 0; r < 150; ++r) {
            const std::string n = number(c, r);
            if ((n != a && n != b) ||
                !g->visualRect(g->model()->index(r, c)).intersects(g->viewport()->rect()))
                continue;
            ++inView;
            EXPECT_TRUE(reported(display, c, r)) << c << "," << r;
        }
    EXPECT_GE(inView, 3);  // the view holds some 150 cells, a few of each number

    // A cell of the new number far out of view, scrolled to: lime.
    int far = 0;
    while (number(far, 0) != b) ++far;
    g->scrollTo(g->model()->index(0, far));
    EXPECT_GT(pixelsOf(shownCell(g, far, 0), kLime), 100);
}

TEST_F(Drawing, LeadingZeroSharesTheEntryButNotTheSelection) {
    // 解答 refuses a leading zero; a file loaded in answer mode can still bring one.
    setNumber(3, 0, "05");
    form->DspRefresh();
    clickCell(controls().GrdDsp, 0, 0);
    clickCell(controls().GrdTbl, 1, 0);  // イ to 5
    EXPECT_GT(pixelsOf(shownCell(controls().GrdDsp, 3, 0), kAqua), 100);
    EXPECT_EQ(pixelsOf(shownCell(controls().GrdDsp, 3, 0), kLime), 0);
}

TEST_F(Drawing, BlackSquaresAndUnusedCharactersKeepTheGridsDrawing) {
    clickCell(controls().GrdDsp, 5, 5);  // a black square: SelNum empty
    EXPECT_TRUE(form->state.selNum().empty());
    for (const QColor& c : {kLime, kAqua, kFuchsia}) {
        EXPECT_EQ(pixelsOf(shownCell(controls().GrdDsp, 5, 5), c), 0);
        EXPECT_EQ(pixelsOf(shownCell(controls().GrdDsp, 0, 0), c), 0);
        EXPECT_EQ(pixelsOf(shownCell(controls().GrdTbl, 1, 12), c), 0);  // an empty table cell
    }
    const QImage square = shownCell(controls().GrdDsp, 5, 5);
    EXPECT_LT(pixelsOf(square, Qt::black),
              square.width() * square.height());  // never a solid black tile
}

TEST_F(Drawing, NumbersThatDoNotIndexTheTableNeverFailToDraw) {
    form->cmdInpClick();
    setNumber(4, 0, "-5");
    setNumber(5, 0, "00");
    setNumber(6, 0, "0x");
    controls().GrdDsp->texts().setCell(4, 0, " -5");
    form->state.setSelNum("-5");
    controls().GrdDsp->update();
    (void)shownCell(controls().GrdDsp, 4, 0);
    (void)shownCell(controls().GrdDsp, 5, 0);
    (void)shownCell(controls().GrdDsp, 6, 0);
    EXPECT_TRUE(prompter.boxes.empty());
}

// Two digits fit the design's 16-pixel cells in the program's fonts: the grids' own drawing and
// the lime tile of a selected number show them whole, not cut at the cell's right edge.
TEST_F(Drawing, TwoDigitNumbersAreShownWhole) {
    form->cmdInpClick();
    const char* numbers[] = {"70", "10", "13", "88", "99", "44"};
    for (int c = 0; c < 6; ++c) setNumber(c, 1, numbers[c]);
    enterAnswerMode();
    form->cmdInpClick();  // the number grid, its current cell (0, 0) away from row 1
    for (ui::StringGrid* g : {controls().GrdNum, controls().GrdDsp}) {
        if (g == controls().GrdDsp) enterAnswerMode();
        for (int c = 0; c < 6; ++c) {
            SCOPED_TRACE(std::string(g == controls().GrdNum ? "number grid " : "display grid ") +
                         numbers[c]);
            const QImage shown = shownCell(g, c, 1);
            const QImage whole =
                unclippedText(g, QString::fromLatin1(numbers[c]), shown.devicePixelRatio());
            EXPECT_LE(inkEnd(whole), 16.0);
            EXPECT_EQ(shown, whole.copy(QRect(QPoint(0, 0), shown.size())));
        }
    }
    clickCell(controls().GrdDsp, 2, 1);  // 13, lime with its digits
    ASSERT_EQ(form->state.selNum(), "13");
    const QImage wideTile = freshTile(kLime, "13", 32);
    EXPECT_LE(inkEnd(wideTile), 16.0);
    EXPECT_EQ(shownCovered(controls().GrdDsp, 2, 1), covered(wideTile));
}

using Resize = FormTest;

TEST_F(Resize, WorkedExampleAtClientHeight313) {
    form->resize(361, 313);
    QApplication::processEvents();
    EXPECT_EQ(controls().cmdAddTbl->y(), 288);
    EXPECT_EQ(controls().cmdExit->y(), 288);
    EXPECT_EQ(controls().cmdDownTbl->y(), 271);
    EXPECT_EQ(controls().GrdTbl->height(), 135);
    EXPECT_EQ(controls().GrdUsr->height(), 135);
    EXPECT_EQ(controls().GrdNum->height(), 313);
    EXPECT_EQ(controls().GrdDsp->width(), 361 - 90);

    controls().GrdTbl->setTopRow(0);
    std::vector<int> downs;
    for (int i = 0; i < 5; ++i) {
        controls().cmdDownTbl->click();
        downs.push_back(controls().GrdTbl->topRow());
    }
    EXPECT_EQ(downs, (std::vector<int>{4, 8, 12, 13, 13}));
    EXPECT_EQ(controls().GrdUsr->topRow(), 0);
    std::vector<int> ups;
    for (int i = 0; i < 4; ++i) {
        controls().cmdUpTbl->click();
        ups.push_back(controls().GrdTbl->topRow());
    }
    EXPECT_EQ(ups, (std::vector<int>{9, 5, 1, 0}));
}

TEST_F(Resize, GrowingPullsTheTableBack) {
    form->resize(361, 313);
    QApplication::processEvents();
    controls().GrdTbl->setTopRow(13);
    form->resize(361, 450);
    QApplication::processEvents();
    EXPECT_EQ(controls().GrdTbl->topRow(), 5);
}

TEST_F(Resize, MinimumSizeAndOneRowAtATime) {
    form->resize(50, 50);
    QApplication::processEvents();
    EXPECT_EQ(form->height(), 194);
    EXPECT_EQ(form->width(), 123);
    EXPECT_EQ(controls().GrdTbl->height(), 16);
    controls().GrdTbl->setTopRow(0);
    for (int i = 0; i < 25; ++i) controls().cmdDownTbl->click();
    EXPECT_EQ(controls().GrdTbl->topRow(), 20);
    EXPECT_EQ(controls().GrdUsr->topRow(), 5);  // the hidden user grid moves too
    controls().cmdUpTbl->click();
    EXPECT_EQ(controls().GrdTbl->topRow(), 19);
}

// ▲, ▼ and the pull-back of a resize move both tables, the hidden one too.
TEST_F(Resize, BothTablesScrollAndArePulledBackTogether) {
    form->resize(50, 50);
    QApplication::processEvents();
    struct Step {
        const char* action;
        int table, user;  // top rows of GrdTbl and GrdUsr after it
    };
    const Step steps[] = {{"▼", 20, 5}, {"▲", 19, 4}, {"grow", 5, 0}};
    for (const Step& st : steps) {
        SCOPED_TRACE(st.action);
        if (st.action == steps[0].action) {
            for (int i = 0; i < 25; ++i) controls().cmdDownTbl->click();
        } else if (st.action == steps[1].action) {
            controls().cmdUpTbl->click();
        } else {
            form->resize(361, 450);
            QApplication::processEvents();
        }
        EXPECT_EQ(controls().GrdTbl->topRow(), st.table);
        EXPECT_EQ(controls().GrdUsr->topRow(), st.user);
    }
}

}  // namespace
