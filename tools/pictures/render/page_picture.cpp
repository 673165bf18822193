#include "tools/pictures/render/page_picture.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QString>

#include <algorithm>
#include <cmath>

namespace vekkura::bench {
namespace {

double uniform(std::mt19937& rng, double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(rng);
}

constexpr double kPageWidthMm = 182.0, kMarginMm = 14.0, kGridOnlyMarginMm = 6.0;
constexpr double kTitleMm = 12.0, kBodyLineMm = 5.0, kBodyGapMm = 4.0, kStripGapMm = 6.0;

// The katakana a given may be, and the characters of page text.
const char16_t kKatakana[] =
    u"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨ"
    u"ラリルレロワンガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポ";
const char16_t kPageText[] =
    u"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン"
    u"のはをにがでともへや。、問題答解応募締切日月号次回一二三四五六七八九十数字同じ文字入"
    u"れてください正解者中から抽選名様プレゼント";
const char16_t* const kTitles[] = {u"ナンクロ",     u"ナンバークロス", u"数字クロス",
                                   u"ナンクロ特集", u"今月のナンクロ", u"チャレンジ！ナンクロ"};

struct Layout {
    double cellMm, gridX, gridY, gridW, gridH;
    double stripBox, stripY;  // a strip box's side, the strip's top
    int perRow, stripRows, largest;
    double widthMm, heightMm;
    int bodyLines;
};

int largestNumber(const PrintedGrid& g) {
    return std::max(1, *std::max_element(g.numbers.begin(), g.numbers.end()));
}

Layout layOut(const PrintedGrid& g, const PageStyle& s) {
    Layout l{};
    l.largest = largestNumber(g);
    const double margin = s.page ? kMarginMm : kGridOnlyMarginMm;
    l.cellMm = s.page ? std::min(s.cellMm, (kPageWidthMm - 2 * margin) / g.cols) : s.cellMm;
    l.gridW = g.cols * l.cellMm;
    l.gridH = g.rows * l.cellMm;
    l.widthMm = s.page ? std::max(kPageWidthMm, l.gridW + 2 * margin) : l.gridW + 2 * margin;
    l.gridX = (l.widthMm - l.gridW) / 2;
    // The body's line count follows from the grid's size, so that the layout is known before
    // anything is drawn.
    l.bodyLines = s.page ? 2 + (g.rows * 7 + g.cols * 3) % 5 : 0;
    l.gridY = s.page ? margin + kTitleMm + l.bodyLines * kBodyLineMm + kBodyGapMm : margin;
    if (s.page) {
        l.stripBox = std::clamp(l.cellMm * 0.85, 4.5, 8.0);
        l.perRow = std::max(5, std::min(20, static_cast<int>(l.gridW / l.stripBox)));
        l.stripRows = (l.largest + l.perRow - 1) / l.perRow;
        l.stripY = l.gridY + l.gridH + kStripGapMm;
        l.heightMm = l.stripY + l.stripRows * (l.stripBox * 1.5 + 2.0) + margin;
    } else {
        l.heightMm = l.gridY + l.gridH + margin;
    }
    return l;
}

// A line of text shaped in one face: its glyphs and the box its ink covers, from its origin.
struct Shaped {
    QGlyphRun run;
    QRectF ink;
};

Shaped shape(const QRawFont& font, const QString& text) {
    Shaped s;
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    QList<QPointF> positions;
    double x = 0;
    for (int i = 0; i < glyphs.size(); ++i) {
        positions.push_back(QPointF(x, 0));
        const QRectF box = font.pathForGlyph(glyphs[i]).boundingRect();
        if (!box.isEmpty()) s.ink = s.ink.united(box.translated(x, 0));
        x += advances[i].x();
    }
    s.run.setRawFont(font);
    s.run.setGlyphIndexes(glyphs);
    s.run.setPositions(positions);
    return s;
}

// Draws `text` with its ink's top-left at `at`.
void drawAt(QPainter& p, const Shaped& s, QPointF at) {
    p.drawGlyphRun(at - s.ink.topLeft(), s.run);
}

// Draws `text` with its ink centred on `centre`.
void drawCentred(QPainter& p, const Shaped& s, QPointF centre) {
    p.drawGlyphRun(centre - s.ink.center(), s.run);
}

// The face at the size where the ink of its digits is `height` pixels high.
QRawFont digitsOfHeight(const TypefacePool& faces, const PoolFace& face, double height) {
    const QRawFont probe = faces.font(face, 100);
    const double h = shape(probe, QStringLiteral("0123456789")).ink.height();
    return faces.font(face, 100.0 * height / std::max(h, 1.0));
}

QString randomText(const QRawFont& font, std::mt19937& rng, int chars) {
    QString s;
    const int n = static_cast<int>(std::size(kPageText)) - 1;
    while (s.size() < chars) {
        const char16_t c = kPageText[rng() % n];
        if (font.supportsCharacter(c)) s += QChar(c);
    }
    return s;
}

}  // namespace

PrintedGrid magazineGrid(std::mt19937& rng, int rows, int cols) {
    PrintedGrid g{rows, cols, std::vector<int>(rows * cols)};
    const int largest = std::uniform_int_distribution<int>(40, 99)(rng);
    std::uniform_int_distribution<int> number(1, largest), six(0, 5);
    for (int& n : g.numbers) n = six(rng) == 0 ? 0 : number(rng);
    return g;
}

PageStyle randomPageStyle(const TypefacePool& faces, const std::string& group, NumberPlace place,
                          double dpi, std::mt19937& rng) {
    PageStyle s;
    s.digits = &faces.pick(group, rng);
    s.text = s.digits->kana ? s.digits : &faces.pickKana(s.digits->split, rng);
    s.place = place;
    s.digitShare =
        place == NumberPlace::Centred ? uniform(rng, 0.35, 0.6) : uniform(rng, 0.25, 0.36);
    s.cellMm = uniform(rng, 6.0, 9.0);
    s.ruleMm = uniform(rng, 0.08, 0.3);
    s.borderMm = std::min(1.2, s.ruleMm * uniform(rng, 1.0, 8.0));
    s.dpi = dpi;
    s.frame = rng() % 4 == 0;
    s.givens = 1 + static_cast<int>(rng() % 3);
    s.givensInCells = rng() % 2 == 0;
    return s;
}

PageGeometry pageGeometry(const PrintedGrid& grid, const PageStyle& style) {
    const Layout l = layOut(grid, style);
    return {{l.widthMm, l.heightMm}, {l.gridX, l.gridY, l.gridW, l.gridH}};
}

namespace {

// The givens: numbers that the grid holds, each with a kana of its own that the text face has.
std::vector<Given> chooseGivens(const PrintedGrid& g, const PageStyle& s, const TypefacePool& faces,
                                std::mt19937& rng) {
    std::vector<Given> givens;
    std::vector<int> present;
    for (int n : g.numbers)
        if (n > 0 && std::find(present.begin(), present.end(), n) == present.end())
            present.push_back(n);
    std::shuffle(present.begin(), present.end(), rng);
    std::u16string kana(kKatakana, std::size(kKatakana) - 1);
    std::shuffle(kana.begin(), kana.end(), rng);
    const QRawFont probe = faces.font(*s.text, 20);
    for (int i = 0, k = 0;
         i < static_cast<int>(present.size()) && static_cast<int>(givens.size()) < s.givens; ++i) {
        while (k < static_cast<int>(kana.size()) && !probe.supportsCharacter(kana[k])) ++k;
        if (k >= static_cast<int>(kana.size())) break;
        givens.push_back({present[i], QString(QChar(kana[k++])).toStdString()});
    }
    return givens;
}

const Given* givenOf(const std::vector<Given>& givens, int n) {
    for (const Given& gv : givens)
        if (gv.number == n) return &gv;
    return nullptr;
}

// The page above the grid: a title with a rule under it, lines of body text, and a frame
// around the page now and then. `px` pixels to a millimetre, the page `size` pixels.
void printHeading(QPainter& p, const Layout& l, const PageStyle& s, const TypefacePool& faces,
                  double px, QSizeF size, std::mt19937& rng) {
    const double margin = kMarginMm * px;
    const QRawFont title = faces.font(*s.text, 7.0 * px);
    const QString words = QString::fromUtf16(kTitles[rng() % std::size(kTitles)]) +
                          QStringLiteral(" 第") + QString::number(1 + rng() % 30) +
                          QStringLiteral("問");
    QString shown;
    for (QChar c : words)
        if (c == ' ' || title.supportsCharacter(c)) shown += c;
    drawAt(p, shape(title, shown), QPointF(margin, margin));
    // A rule under the title, as long as the page is wide: a line that belongs to no grid.
    p.fillRect(QRectF(margin, margin + 9.0 * px, size.width() - 2 * margin, 0.6 * px), Qt::black);
    const QRawFont body = faces.font(*s.text, 3.4 * px);
    const int chars = static_cast<int>((l.widthMm - 2 * kMarginMm) / 3.6);
    for (int i = 0; i < l.bodyLines; ++i) {
        const int last = i + 1 == l.bodyLines ? chars / 3 : 0;
        const Shaped line = shape(body, randomText(body, rng, chars - last));
        p.drawGlyphRun(QPointF(margin, margin + (kTitleMm + (i + 0.8) * kBodyLineMm) * px),
                       line.run);
    }
    if (s.frame) {
        p.setPen(QPen(Qt::black, 0.35 * px));
        p.drawRect(QRectF(margin / 2, margin / 2, size.width() - margin, size.height() - margin));
        p.setPen(Qt::black);
    }
}

// The grid's black squares, its rules and its border, each cell `cell` pixels from `at`.
void printLattice(QPainter& p, const PrintedGrid& g, const PageStyle& s, double px, QPointF at,
                  double cell) {
    const double x0 = at.x(), y0 = at.y();
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols; ++c)
            if (g.at(c, r) == 0)
                p.fillRect(QRectF(x0 + c * cell, y0 + r * cell, cell, cell), Qt::black);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, std::max(0.5, s.ruleMm * px), Qt::SolidLine, Qt::FlatCap));
    for (int c = 1; c < g.cols; ++c)
        p.drawLine(QPointF(x0 + c * cell, y0), QPointF(x0 + c * cell, y0 + g.rows * cell));
    for (int r = 1; r < g.rows; ++r)
        p.drawLine(QPointF(x0, y0 + r * cell), QPointF(x0 + g.cols * cell, y0 + r * cell));
    p.setPen(QPen(Qt::black, std::max(0.5, s.borderMm * px), Qt::SolidLine, Qt::SquareCap,
                  Qt::MiterJoin));
    p.drawRect(QRectF(x0, y0, g.cols * cell, g.rows * cell));
}

// Each white cell's number where the style puts it, shaken a little as print is; or the kana
// of its given, when the page prints the givens in their cells.
void printNumbers(QPainter& p, const PrintedGrid& g, const PageStyle& s, const TypefacePool& faces,
                  const PrintedPage& out, QPointF at, double cell, std::mt19937& rng) {
    const QRawFont digits = digitsOfHeight(faces, *s.digits, s.digitShare * cell);
    const QRawFont cellKana = faces.font(*s.text, 0.6 * cell);
    const double jitter = 0.03 * cell;
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols; ++c) {
            const int n = g.at(c, r);
            if (n == 0) continue;
            const QPointF corner = at + QPointF(c * cell, r * cell);
            const Given* given = givenOf(out.givens, n);
            if (given && out.givensInCells) {
                drawCentred(p, shape(cellKana, QString::fromStdString(given->kana)),
                            corner + QPointF(cell / 2, cell / 2));
                continue;
            }
            Shaped number = shape(digits, QString::number(n));
            // A wide face's two digits are set closer, as a magazine would, to stay in the cell.
            if (number.ink.width() > 0.78 * cell) {
                QRawFont narrower = digits;
                narrower.setPixelSize(digits.pixelSize() * 0.78 * cell / number.ink.width());
                number = shape(narrower, QString::number(n));
            }
            const QPointF shake(uniform(rng, -jitter, jitter), uniform(rng, -jitter, jitter));
            if (s.place == NumberPlace::Centred)
                drawCentred(p, number, corner + QPointF(cell / 2, cell / 2) + shake);
            else
                drawAt(p, number,
                       corner + QPointF(uniform(rng, 0.08, 0.12) * cell,
                                        uniform(rng, 0.07, 0.1) * cell));
        }
}

// The answer strip: a box for every number, the number small above, room for its kana below;
// the givens' kana printed there. Where the strip lies.
cv::Rect2d printStrip(QPainter& p, const Layout& l, const PageStyle& s, const TypefacePool& faces,
                      const std::vector<Given>& givens, double px, double width) {
    const double box = l.stripBox * px, tier = box * 0.5;
    const double stripW = l.perRow * box;
    const double sx = (width - stripW) / 2, sy = l.stripY * px;
    const QRawFont small = digitsOfHeight(faces, *s.digits, tier * 0.55);
    const QRawFont kana = faces.font(*s.text, box * 0.7);
    p.setPen(QPen(Qt::black, std::max(0.5, s.ruleMm * px)));
    for (int n = 1; n <= l.largest; ++n) {
        const int row = (n - 1) / l.perRow, col = (n - 1) % l.perRow;
        const QRectF b(sx + col * box, sy + row * (box * 1.5 + 2.0 * px), box, box * 1.5);
        p.drawRect(b);
        p.drawLine(QPointF(b.left(), b.top() + tier), QPointF(b.right(), b.top() + tier));
        drawCentred(p, shape(small, QString::number(n)),
                    QPointF(b.center().x(), b.top() + tier / 2));
        if (const Given* given = givenOf(givens, n))
            drawCentred(p, shape(kana, QString::fromStdString(given->kana)),
                        QPointF(b.center().x(), b.top() + tier + box / 2));
    }
    return cv::Rect2d(sx, sy, stripW, l.stripRows * (box * 1.5 + 2.0 * px) - 2.0 * px);
}

}  // namespace

PrintedPage printPage(const PrintedGrid& g, const PageStyle& s, const TypefacePool& faces,
                      std::mt19937& rng) {
    const Layout l = layOut(g, s);
    const double px = s.dpi / 25.4;  // pixels per millimetre
    PrintedPage out;
    out.grid = g;
    out.dpi = s.dpi;
    const int w = static_cast<int>(std::ceil(l.widthMm * px)),
              h = static_cast<int>(std::ceil(l.heightMm * px));
    QImage img(w, h, QImage::Format_Grayscale8);
    img.fill(255);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);
    if (s.page && s.givens > 0) {
        out.givens = chooseGivens(g, s, faces, rng);
        out.givensInCells = s.givensInCells;
    }
    if (s.page) printHeading(p, l, s, faces, px, QSizeF(w, h), rng);
    const double cell = l.cellMm * px;
    const QPointF at(l.gridX * px, l.gridY * px);
    out.gridBox = cv::Rect2d(at.x(), at.y(), g.cols * cell, g.rows * cell);
    printLattice(p, g, s, px, at, cell);
    printNumbers(p, g, s, faces, out, at, cell, rng);
    if (s.page) out.stripBox = printStrip(p, l, s, faces, out.givens, px, w);
    p.end();
    out.picture = cv::Mat(img.height(), img.width(), CV_8U, img.bits(), img.bytesPerLine()).clone();
    return out;
}

}  // namespace vekkura::bench
