/*
 * Turns the typeface pool's font files into faces whose digits can be drawn and measured. For each
 * pool face loadTypefaces opens the font, has readDigits take the ten outlines, then has
 * strokeWidth draw those outlines to measure them. The order matters: the stroke share divides by
 * the digit height that readDigits sets. A face that fails to load or lacks a digit is left out.
 */
#include "tools/pictures/train/typefaces.h"

#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <set>

#include "tools/pictures/render/typeface_pool.h"

namespace vekkura::bench {

namespace {

// The katakana a given may be.
const char16_t kKatakana[] =
    u"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨ"
    u"ラリルレロワンガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポ";

// How wide the digits' strokes are: twice their ink's area over its outline's length, from the
// digits drawn at the face's size.
double strokeWidth(const Typeface& t) {
    // A long stroke of width w has w pixels of area and two of outline per pixel of length, so
    // twice the area over the outline gives about w. A bar of 10 by 100 has area 1000 and 216
    // outline pixels: 2000 / 216 is 9.3.
    long area = 0, edge = 0;
    for (const QPainterPath& digit : t.digits) {
        const QRectF box = digit.boundingRect();
        QImage img(static_cast<int>(box.width()) + 4, static_cast<int>(box.height()) + 4,
                   QImage::Format_Grayscale8);
        img.fill(0);
        QPainter p(&img);
        p.fillPath(digit.translated(2 - box.left(), 2 - box.top()), Qt::white);
        p.end();
        const auto ink = [&](int x, int y) { return img.constScanLine(y)[x] >= 128; };
        // The two-pixel margin keeps the ink off the skipped border, whose neighbours would lie
        // outside the image.
        for (int y = 1; y + 1 < img.height(); ++y)
            for (int x = 1; x + 1 < img.width(); ++x) {
                if (!ink(x, y)) continue;
                ++area;
                edge += !ink(x - 1, y) || !ink(x + 1, y) || !ink(x, y - 1) || !ink(x, y + 1);
            }
    }
    return edge > 0 ? 2.0 * area / edge : 1.0;
}

// The digits' outlines of a face; false when one of them draws nothing.
bool readDigits(Typeface& t) {
    double top = 0, bottom = 0;
    for (int d = 0; d < 10; ++d) {
        const QList<quint32> glyph = t.font.glyphIndexesForString(QString(QChar(u'0' + d)));
        // Glyph 0 is the font's missing-character glyph, which would otherwise pass for a digit.
        if (glyph.size() != 1 || glyph[0] == 0) return false;
        t.digits[d] = t.font.pathForGlyph(glyph[0]);
        t.advances[d] = t.font.advancesForGlyphIndexes(glyph).value(0).x();
        const QRectF box = t.digits[d].boundingRect();
        if (box.height() <= 0 || box.width() <= 0) return false;
        top = std::min(top, box.top());
        bottom = std::max(bottom, box.bottom());
    }
    t.digitHeight = bottom - top;
    return true;
}

}  // namespace

std::vector<Typeface> loadTypefaces(const std::string& fontsDir) {
    std::string error;
    const TypefacePool pool = TypefacePool::load(TypefacePool::defaultList(), fontsDir, error);
    if (!error.empty()) std::fprintf(stderr, "typefaces: %s\n", error.c_str());
    std::vector<Typeface> faces;
    std::set<std::string> seen;
    for (const PoolFace& f : pool.all()) {
        Typeface t;
        t.package = f.package;
        t.group = f.group;
        t.heldOut = f.split == "held-out";
        t.name = f.name;
        t.file = f.file;
        t.font = QRawFont(QString::fromStdString(f.file), kFacePixels);
        if (seen.count(t.name) || !t.font.isValid()) continue;
        if (!readDigits(t)) {
            std::fprintf(stderr, "typefaces: %s (%s) has no digits to draw\n", t.name.c_str(),
                         t.file.c_str());
            continue;
        }
        t.strokeShare = strokeWidth(t) / t.digitHeight;
        for (const char16_t* k = kKatakana; *k; ++k)
            if (t.font.supportsCharacter(QChar(*k))) t.katakana += *k;
        // Noted only once the digits are read, so a failed file does not shut out a later one of
        // the same name.
        seen.insert(t.name);
        faces.push_back(std::move(t));
    }
    return faces;
}

}  // namespace vekkura::bench
