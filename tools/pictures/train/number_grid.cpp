/*
 * Draws a grid of numbers as a grey picture and picks random styles and kana for it. A caller gets
 * a NumberStyle from randomNumberStyle, may change it with varyFace, may add Givens from
 * randomGivens, and hands them to drawNumberGrid. There a number becomes an outline in numberPath,
 * is placed by its ink box in placeIn, and is painted as that outline or as hinted glyphs. The
 * random steps share the caller's generator, so their order decides which picture a seed gives.
 * Styles and givens hold bare pointers to a Typeface, which must outlive them.
 */
#include "tools/pictures/train/number_grid.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <string>

#include <opencv2/imgproc.hpp>

namespace vekkura::bench {

namespace {

double uniform(std::mt19937& rng, double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(rng);
}

// The paper left at least between a number and the lines, as a share of the cell; a number wider
// than the cell has room for is drawn smaller.
constexpr double kLeastRoom = 0.1;
// The thinnest stroke a picture shows, in pixels.
constexpr double kThinnestStroke = 0.9;

// The outline of `number` in `face`, its ink `height` pixels high, pen at (0, 0).
QPainterPath numberPath(const Typeface& face, int number, double height, double tracking,
                        double widen = 1.0, double slant = 0.0) {
    const double scale = height / face.digitHeight;
    QPainterPath path;
    double x = 0;
    const std::string digits = std::to_string(number);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // `number` must not be negative: a minus sign would give -3 here and index outside the
        // face's digits.
        const int d = digits[i] - '0';
        QTransform t;
        t.translate(x, 0);
        // Qt applies the last call first: the digit is scaled, then sheared, then moved to its
        // pen. So the slant is measured in final pixels, whatever `widen` is. y grows downwards,
        // hence the minus: a positive slant moves the top to the right.
        t.shear(-slant, 0);
        t.scale(scale * widen, scale);
        path.addPath(t.map(face.digits[d]));
        x += face.advances[d] * scale * widen + tracking * height;
    }
    return path;
}

// The glyphs of `number` in `sized` (the face at the size that makes its digits `height` high),
// at the pens of numberPath.
QGlyphRun glyphRun(const QRawFont& sized, const Typeface& face, int number, double height,
                   double tracking) {
    const double scale = height / face.digitHeight;
    const std::string digits = std::to_string(number);
    QList<quint32> glyphs;
    QList<QPointF> pens;
    double x = 0;
    for (const char ch : digits) {
        const int d = ch - '0';
        const QList<quint32> one = sized.glyphIndexesForString(QString(QChar(u'0' + d)));
        // A face without this digit yields an empty list, and value(0) then gives glyph 0, so
        // glyphs and pens stay equal in number.
        glyphs.append(one.value(0));
        pens.append(QPointF(x, 0));
        // Has to advance as numberPath does with `widen` at 1, because the run is placed by the
        // box of that outline.
        x += face.advances[d] * scale + tracking * height;
    }
    QGlyphRun run;
    run.setRawFont(sized);
    run.setGlyphIndexes(glyphs);
    run.setPositions(pens);
    return run;
}

// Where the number's ink box goes in the cell at (x0, y0).
QPointF placeIn(const QRectF& ink, const NumberStyle& s, double x0, double y0, std::mt19937& rng) {
    const double cell = s.cellPx;
    const double jx = uniform(rng, -s.jitter, s.jitter) * cell,
                 jy = uniform(rng, -s.jitter, s.jitter) * cell;
    double left = 0, top = 0;
    switch (s.place) {
    case Place::TopLeft:
        left = 0.1 * cell;
        top = 0.07 * cell;
        break;
    case Place::TopRight:
        left = cell - 0.1 * cell - ink.width();
        top = 0.07 * cell;
        break;
    case Place::Centre:
        left = (cell - ink.width()) / 2;
        top = (cell - ink.height()) / 2;
        break;
    }
    // Never on the lines: some paper is left between.
    const double room = std::max(s.lineWidth, s.borderWidth) / 2 + kLeastRoom * cell;
    left = std::clamp(left + jx, room, std::max(room, cell - room - ink.width()));
    top = std::clamp(top + jy, room, std::max(room, cell - room - ink.height()));
    // The result is a pen position, not a corner: the ink's own offset from the pen is taken off.
    return {x0 + left - ink.left(), y0 + top - ink.top()};
}

}  // namespace

NumberStyle randomNumberStyle(const Typeface& face, std::mt19937& rng) {
    NumberStyle s;
    s.face = &face;
    s.cellPx = uniform(rng, 30, 90);
    const int place = static_cast<int>(rng() % 5);
    // Two in five are centred, two in five top left, one in five top right.
    s.place = place < 2 ? Place::Centre : place < 4 ? Place::TopLeft : Place::TopRight;
    // Corner numbers are small, centred ones up to well over half the cell.
    s.digitShare = s.place == Place::Centre ? uniform(rng, 0.3, 0.62) : uniform(rng, 0.22, 0.45);
    // No print is so fine that a stroke is less than kThinnestStroke pixels wide.
    const double stroke = face.strokeShare * s.digitShare * s.cellPx;
    // The stroke grows in proportion to the cell, so one step reaches the limit: a stroke of 0.63
    // in a cell of 42 makes the cell 60. The cell may thus pass the 90 drawn above. Line widths
    // are taken from the cell afterwards, so they grow with it.
    if (stroke < kThinnestStroke) s.cellPx *= kThinnestStroke / stroke;
    s.lineWidth = std::max(0.6, s.cellPx * uniform(rng, 0.008, 0.04));
    s.borderWidth = s.lineWidth * uniform(rng, 1.0, 5.0);
    s.tracking = uniform(rng, -0.06, 0.12);
    s.jitter = uniform(rng, 0.0, 0.03);
    s.hinted = rng() % 2 == 0;

    return s;
}

void varyFace(NumberStyle& s, std::mt19937& rng) {
    // glyphRun knows nothing of bolder, wider or slanted digits, so a varied face has to be drawn
    // as outlines.
    s.hinted = false;
    s.embolden = rng() % 2 ? uniform(rng, 0.01, 0.05) : 0.0;
    s.widen = uniform(rng, 0.85, 1.15);
    // Two faces in three stay upright.
    s.slant = rng() % 3 ? 0.0 : uniform(rng, -0.12, 0.12);
}

// The answer strip's boxes: a side of kStripBox of a cell, kStripGap cells under the grid, rows
// kStripRowGap cells apart, at most kStripPerRow to a row.
constexpr double kStripBox = 0.85, kStripGap = 0.86, kStripRowGap = 0.28;
constexpr int kStripPerRow = 20;

Givens randomGivens(const PrintedGrid& g, const Typeface& face, int most, std::mt19937& rng) {
    Givens out;
    out.face = &face;
    std::vector<int> present;
    for (int n : g.numbers)
        if (n > 0 && std::find(present.begin(), present.end(), n) == present.end())
            present.push_back(n);
    std::shuffle(present.begin(), present.end(), rng);
    std::u16string kana = face.katakana;
    std::shuffle(kana.begin(), kana.end(), rng);
    // `most` must be at least 1. The list ends up shorter than `count` when the grid has fewer
    // different numbers or the face fewer kana.
    const int count = 1 + static_cast<int>(rng() % most);
    for (std::size_t i = 0, k = 0; i < present.size() && static_cast<int>(out.list.size()) < count;
         ++i) {
        if (k >= kana.size()) break;
        out.list.push_back({present[i], kana[k++]});
    }
    out.inCells = rng() % 2 == 0;
    return out;
}

namespace {

struct StripLayout {
    // In pixels; `top` is measured from the picture's upper edge, and `rowHeight` includes the gap
    // to the next row.
    double box = 0, top = 0, rowHeight = 0;
    int perRow = 0, rows = 0, largest = 0;
};

StripLayout stripLayout(const PrintedGrid& g, double cell, double gridBottom) {
    StripLayout l;
    // The grid must have at least one cell, since the largest element is read without a check. An
    // all-black grid still gets one box.
    l.largest = std::max(1, *std::max_element(g.numbers.begin(), g.numbers.end()));
    l.box = kStripBox * cell;
    // Ten columns give 10 / 0.85, so 11 boxes to a row; a largest number of 25 then needs (25 +
    // 10) / 11 = 3 rows.
    l.perRow = std::max(5, std::min(kStripPerRow, static_cast<int>(g.cols * cell / l.box)));
    l.rows = (l.largest + l.perRow - 1) / l.perRow;
    l.top = gridBottom + kStripGap * cell;
    l.rowHeight = 1.5 * l.box + kStripRowGap * cell;
    return l;
}

// `text`'s outline in `font`, its ink `height` high and centred on `centre`.
QPainterPath centredText(const QRawFont& font, const QString& text, double height, QPointF centre) {
    QPainterPath path;
    double x = 0;
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    for (int i = 0; i < glyphs.size(); ++i) {
        path.addPath(font.pathForGlyph(glyphs[i]).translated(x, 0));
        x += advances[i].x();
    }
    const QRectF ink = path.boundingRect();
    // Text without ink, such as a blank, has no height to divide by and comes back unscaled.
    if (ink.height() <= 0) return path;
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.scale(height / ink.height(), height / ink.height());
    // Applied first: the ink's centre goes to the origin, so that scaling leaves it there before
    // the move to `centre`.
    t.translate(-ink.center().x(), -ink.center().y());
    return t.map(path);
}

const PrintedGiven* givenOf(const Givens& givens, int number) {
    // The pointer leads into `givens.list` and holds only while that list is unchanged.
    for (const PrintedGiven& g : givens.list)
        if (g.number == number) return &g;
    return nullptr;
}

void drawStrip(QPainter& p, const PrintedGrid& g, const NumberStyle& s, const Givens& givens,
               const QRawFont& kana, double x0, double gridBottom, double gridWidth) {
    const StripLayout l = stripLayout(g, s.cellPx, gridBottom);
    // A box is 1.5 sides high: the upper third is the number's tier, the square below it the
    // kana's.
    const double left = x0 + (gridWidth - l.perRow * l.box) / 2, tier = l.box * 0.5;
    p.setBrush(Qt::NoBrush);
    for (int n = 1; n <= l.largest; ++n) {
        const int row = (n - 1) / l.perRow, col = (n - 1) % l.perRow;
        const QRectF b(left + col * l.box, l.top + row * l.rowHeight, l.box, 1.5 * l.box);
        p.setPen(QPen(Qt::black, s.lineWidth));
        p.drawRect(b);
        p.drawLine(QPointF(b.left(), b.top() + tier), QPointF(b.right(), b.top() + tier));
        p.setPen(Qt::NoPen);
        const QPainterPath number = numberPath(*s.face, n, tier * 0.55, 0.0);
        const QRectF ink = number.boundingRect();
        p.fillPath(number.translated(b.center().x() - ink.center().x(),
                                     b.top() + tier / 2 - ink.center().y()),
                   Qt::black);
        if (const PrintedGiven* given = givenOf(givens, n))
            p.fillPath(centredText(kana, QString(QChar(given->kana)), l.box * 0.55,
                                   QPointF(b.center().x(), b.top() + tier + l.box / 2)),
                       Qt::black);
    }
}

}  // namespace

cv::Mat drawNumberGrid(const PrintedGrid& g, const NumberStyle& s, std::mt19937& rng,
                       const Givens& givens) {
    const double cell = s.cellPx;
    const double margin = std::max(12.0, cell * 0.8);
    const bool strip = givens.face != nullptr && givens.strip;
    // Worked out even when no strip is drawn. drawStrip computes the same layout again from the
    // same grid bottom; the two must agree, or the boxes would not fit the height reserved here.
    const StripLayout l = stripLayout(g, cell, margin + g.rows * cell);
    const int w = static_cast<int>(g.cols * cell + 2 * margin),
              h = static_cast<int>(strip ? l.top + l.rows * l.rowHeight + margin
                                         : g.rows * cell + 2 * margin);
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const double x0 = margin, y0 = margin;
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols; ++c)
            if (g.at(c, r) == 0)
                p.fillRect(QRectF(x0 + c * cell, y0 + r * cell, cell, cell), Qt::black);
    p.setPen(QPen(Qt::black, s.lineWidth));
    for (int c = 0; c <= g.cols; ++c)
        p.drawLine(QPointF(x0 + c * cell, y0), QPointF(x0 + c * cell, y0 + g.rows * cell));
    for (int r = 0; r <= g.rows; ++r)
        p.drawLine(QPointF(x0, y0 + r * cell), QPointF(x0 + g.cols * cell, y0 + r * cell));
    // Drawn after the inner lines so that it covers their ends; the mitred joins keep the corners
    // square.
    p.setPen(QPen(Qt::black, s.borderWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(x0, y0, g.cols * cell, g.rows * cell));
    p.setPen(Qt::NoPen);
    // The face at the size that gives the digits their height, for hinted drawing.
    const double height = s.digitShare * cell;
    const QRawFont sized = s.hinted ? QRawFont(QString::fromStdString(s.face->file),
                                               height * kFacePixels / s.face->digitHeight)
                                    : QRawFont();
    const QRawFont kana =
        givens.face ? QRawFont(QString::fromStdString(givens.face->file), kFacePixels) : QRawFont();
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols; ++c) {
            if (g.at(c, r) == 0) continue;
            // A kana cell skips placeIn and draws nothing from `rng`, so the choice of givens also
            // shifts the jitter of the numbers after it.
            if (const PrintedGiven* given = givenOf(givens, g.at(c, r));
                given && givens.inCells && givens.face) {
                p.fillPath(centredText(kana, QString(QChar(given->kana)), 0.5 * cell,
                                       QPointF(x0 + (c + 0.5) * cell, y0 + (r + 0.5) * cell)),
                           Qt::black);
                continue;
            }
            QPainterPath number =
                numberPath(*s.face, g.at(c, r), height, s.tracking, s.widen, s.slant);
            const double room = cell * (1 - 2 * kLeastRoom) - s.lineWidth;
            if (number.boundingRect().width() > room) {
                // Width follows height exactly, tracking included, so one redraw fits: in a cell
                // of 42 with a line of 1 the room is 32.6, and a number 40 wide is drawn at 0.815
                // of its height.
                const double shrink = room / number.boundingRect().width();
                number =
                    numberPath(*s.face, g.at(c, r), height * shrink, s.tracking, s.widen, s.slant);
            }
            const QPointF at = placeIn(number.boundingRect(), s, x0 + c * cell, y0 + r * cell, rng);
            // `sized` is made for the full height, so a number whose ink comes out lower than that
            // is painted as its outline. So is one whose style is not hinted or whose font file
            // did not load, as `sized` is then invalid.
            if (sized.isValid() && number.boundingRect().height() >= height * 0.99) {
                // Glyph runs take their colour from the painter's pen, unlike fillPath, which is
                // given a brush.
                p.setPen(Qt::black);
                p.drawGlyphRun(at, glyphRun(sized, *s.face, g.at(c, r), height, s.tracking));
                p.setPen(Qt::NoPen);
            } else {
                p.fillPath(number.translated(at), Qt::black);
                // The pen runs along the outline's middle, so half its width falls outside: 0.05
                // of a height of 20 adds half a pixel on each side.
                if (s.embolden > 0)
                    p.strokePath(number.translated(at), QPen(Qt::black, s.embolden * height));
            }
        }
    if (strip) drawStrip(p, g, s, givens, kana, x0, y0 + g.rows * cell, g.cols * cell);
    // Painting must be finished before the pixels are read below.
    p.end();
    // This wraps the image's own memory, with its row stride, and copies nothing. RGB32 lies as B,
    // G, R, filler on a little-endian machine, hence BGRA. cvtColor writes to a buffer of its own,
    // so `gray` outlives `img`.
    const cv::Mat bgra(img.height(), img.width(), CV_8UC4, img.bits(), img.bytesPerLine());
    cv::Mat gray;
    cv::cvtColor(bgra, gray, cv::COLOR_BGRA2GRAY);
    return gray;
}

}  // namespace vekkura::bench
