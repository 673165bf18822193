// Draws the program's images pixel by pixel: the window icon, the exit glyph and the desktop's
// small icon sizes; the large sizes are drawn again at their own resolution, with real type
// (IPA Gothic), so that a launcher shows them sharp. Run again after a change and commit the
// PNG files it writes.
//
// Usage: make_icons <folder>   (normally data/icons of the source tree)

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRect>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// The classic 16-colour palette; every image here is drawn from it alone.
constexpr QRgb kBlack = 0xff000000;
constexpr QRgb kMaroon = 0xff800000;
constexpr QRgb kGreen = 0xff008000;
constexpr QRgb kOlive = 0xff808000;
constexpr QRgb kNavy = 0xff000080;
constexpr QRgb kPurple = 0xff800080;
constexpr QRgb kTeal = 0xff008080;
constexpr QRgb kGrey = 0xff808080;
constexpr QRgb kSilver = 0xffc0c0c0;
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kLime = 0xff00ff00;
constexpr QRgb kYellow = 0xffffff00;
constexpr QRgb kBlue = 0xff0000ff;
constexpr QRgb kFuchsia = 0xffff00ff;
constexpr QRgb kAqua = 0xff00ffff;
constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kClassic[16] = {kBlack, kMaroon, kGreen, kOlive,  kNavy, kPurple,  kTeal, kSilver,
                               kGrey,  kRed,    kLime,  kYellow, kBlue, kFuchsia, kAqua, kWhite};
// Outside the icon's grid; not a colour of the drawing, only the absence of one.
constexpr QRgb kClear = 0x00000000;

QRgb paletteColour(char key) {
    switch (key) {
    case '.': return kOlive;
    case 'K': return kBlack;
    case 'M': return kMaroon;
    case 'Y': return kYellow;
    case 'A': return kAqua;
    case 'G': return kGrey;
    case 'W': return kWhite;
    }
    throw std::invalid_argument(std::string("no colour for '") + key + "'");
}

// ---- tiny pixel letters (3 x 5 digits, 5 x 5 katakana), '#' is ink ----

using Pattern = std::string_view[5];

constexpr Pattern kDigits[10] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"},
    {"###", "..#", "###", "#..", "###"}, {"###", "..#", "###", "..#", "###"},
    {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", "..#", ".#.", ".#."},
    {"###", "#.#", "###", "#.#", "###"}, {"###", "#.#", "###", "..#", "###"},
};
constexpr Pattern kKanaNa = {"..#..", "#####", "..#..", "..#..", "##..."};
constexpr Pattern kKanaRo = {"#####", "#...#", "#...#", "#...#", "#####"};

void stamp(QPainter& p, const Pattern& pattern, int left, int top, QRgb ink) {
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < int(pattern[y].size()); ++x) {
            if (pattern[y][x] == '#') p.fillRect(left + x, top + y, 1, 1, QColor::fromRgba(ink));
        }
    }
}

// ---- the window icon ----

// What each of the icon's cells shows, as the display grid does in answer mode: a number
// (drawn like its display text, one blank in front of a value below 10), a black square, or
// an assigned katakana on aqua.
struct IconCell {
    int number;           // 0: none
    const Pattern* kana;  // nullptr: none
};
constexpr int kIconCols = 3;
constexpr int kIconRows = 4;
constexpr IconCell kIconCells[kIconRows][kIconCols] = {
    {{12, nullptr}, {0, nullptr}, {5, nullptr}},
    {{0, &kKanaNa}, {8, nullptr}, {12, nullptr}},
    {{7, nullptr}, {0, &kKanaRo}, {0, nullptr}},
    {{25, nullptr}, {4, nullptr}, {36, nullptr}},
};
// A cell is 9 x 6 pixels inside 1-pixel grid lines: room for two 3 x 5 digits with a pixel
// between them and a pixel on each side.
constexpr int kCellW = 9;
constexpr int kCellH = 6;
constexpr int kGridLeft = 0;
constexpr int kGridTop = 1;

QImage drawMainIcon() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(kClear);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    const int gridW = kIconCols * (kCellW + 1) + 1;
    const int gridH = kIconRows * (kCellH + 1) + 1;
    // The grid lines are what is left of this after the cells are filled.
    p.fillRect(kGridLeft, kGridTop, gridW, gridH, QColor::fromRgb(kGrey));
    for (int r = 0; r < kIconRows; ++r) {
        for (int c = 0; c < kIconCols; ++c) {
            const IconCell& cell = kIconCells[r][c];
            const int left = kGridLeft + 1 + c * (kCellW + 1);
            const int top = kGridTop + 1 + r * (kCellH + 1);
            const bool black = cell.number == 0 && cell.kana == nullptr;
            const QRgb back = black ? kBlack : cell.kana ? kAqua : kWhite;
            p.fillRect(left, top, kCellW, kCellH, QColor::fromRgb(back));
            if (cell.kana) {
                stamp(p, *cell.kana, left + 2, top + 1, kBlack);
            } else if (cell.number >= 10) {
                stamp(p, kDigits[cell.number / 10], left + 1, top + 1, kBlack);
                stamp(p, kDigits[cell.number % 10], left + 5, top + 1, kBlack);
            } else if (cell.number > 0) {
                stamp(p, kDigits[cell.number], left + 5, top + 1, kBlack);
            }
        }
    }
    return image;
}

// The same cells at `size` pixels: thin grid lines, the numbers and katakana set in type.
QImage drawLargeIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(kClear);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const double unit = size / 32.0;  // one pixel of the small icon
    const double line = unit * 0.5;
    const QRectF grid(kGridLeft * unit, kGridTop * unit, (kIconCols * (kCellW + 1) + 1) * unit,
                      (kIconRows * (kCellH + 1) + 1) * unit);
    p.fillRect(grid, QColor::fromRgb(kGrey));
    QFont font(QStringLiteral("IPAGothic"));
    font.setPixelSize(int(kCellH * unit * 0.8));
    font.setBold(true);
    p.setFont(font);
    for (int r = 0; r < kIconRows; ++r) {
        for (int c = 0; c < kIconCols; ++c) {
            const IconCell& cell = kIconCells[r][c];
            const QRectF box((kGridLeft + 1 + c * (kCellW + 1)) * unit - line / 2,
                             (kGridTop + 1 + r * (kCellH + 1)) * unit - line / 2,
                             kCellW * unit + line, kCellH * unit + line);
            const bool black = cell.number == 0 && cell.kana == nullptr;
            p.fillRect(box, QColor::fromRgb(black ? kBlack : cell.kana ? kAqua : kWhite));
            QString text;
            if (cell.kana == &kKanaNa) text = QStringLiteral("ナ");
            else if (cell.kana == &kKanaRo) text = QStringLiteral("ロ");
            else if (cell.number > 0) text = QString::number(cell.number);
            if (text.isEmpty()) continue;
            p.setPen(QColor::fromRgb(kBlack));
            // Numbers to the right, as the display grid pads them; katakana in the middle.
            const QRectF inner = box.adjusted(unit, 0, -unit, 0);
            p.drawText(inner, (cell.kana ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter,
                       text);
        }
    }
    return image;
}

// ---- the exit glyph ----

// The normal image: an open door in a black frame, its dark red leaf swung out towards the
// viewer (so its free edge stands taller than the jamb), an aqua mark at the top of the
// leaf, the knob, and the yellow doorway. '.' is olive, the transparent colour.
constexpr std::string_view kDoor[16] = {
    ".KK.............",  //
    ".KMKKK..........",  //
    ".KAAMMKKKKKKKKK.",  //
    ".KMMMMMKYYYYYYK.",  //
    ".KMMMMMKYYYYYYK.",  //
    ".KMMMMMKYYYYYYK.",  //
    ".KMMMMMKYYYYYYK.",  //
    ".KMMMMMKYYYYYYK.",  //
    ".KMKMMMKYYYYYYK.",  //
    ".KMMMMMKYYYYYYK.",  //
    ".KMMMMMKYYYYYYK.",  //
    ".KMMMMMKYYYYYYK.",  //
    ".KMMMMMKYYYYYYK.",  //
    ".KMMMMMKYYYYYYK.",  //
    ".KMMKKKKKKKKKKK.",  //
    ".KKK............",  //
};

// The disabled image is made from the normal one the way a disabled button's picture is
// usually shown: the lines (black and the aqua mark) in grey, each with a white pixel to its
// lower right where no grey lies, and the filled areas left out.
QImage drawExitGlyph() {
    QImage image(32, 16, QImage::Format_ARGB32);
    image.fill(kOlive);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    auto isLine = [](char key) { return key == 'K' || key == 'A'; };
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            p.fillRect(x, y, 1, 1, QColor::fromRgb(paletteColour(kDoor[y][x])));
        }
    }
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (!isLine(kDoor[y][x])) continue;
            p.fillRect(16 + x, y, 1, 1, QColor::fromRgb(kGrey));
            const bool shadeFree = x + 1 < 16 && y + 1 < 16 && !isLine(kDoor[y + 1][x + 1]);
            if (shadeFree) p.fillRect(16 + x + 1, y + 1, 1, 1, QColor::fromRgb(kWhite));
        }
    }
    return image;
}

// ---- output ----

// Turns a drawing into an indexed image over the classic colours it uses (plus a clear entry
// when it has clear pixels), so the files hold a 16-colour palette. A colour from outside
// the palette is a drawing mistake and stops the tool.
QImage toIndexed(const QImage& drawing) {
    QList<QRgb> used;
    bool clear = false;
    for (int y = 0; y < drawing.height(); ++y) {
        for (int x = 0; x < drawing.width(); ++x) {
            const QRgb c = drawing.pixel(x, y);
            if (c == kClear) {
                clear = true;
                continue;
            }
            if (std::find(std::begin(kClassic), std::end(kClassic), c) == std::end(kClassic)) {
                throw std::runtime_error("colour outside the 16-colour palette: " +
                                         QColor::fromRgba(c).name(QColor::HexArgb).toStdString());
            }
            if (!used.contains(c)) used.push_back(c);
        }
    }
    QList<QRgb> table;
    if (clear) table.push_back(kClear);
    for (QRgb c : kClassic) {
        if (used.contains(c)) table.push_back(c);
    }
    QImage indexed(drawing.size(), QImage::Format_Indexed8);
    indexed.setColorTable(table);
    for (int y = 0; y < drawing.height(); ++y) {
        for (int x = 0; x < drawing.width(); ++x) {
            indexed.setPixel(x, y, uint(table.indexOf(drawing.pixel(x, y))));
        }
    }
    return indexed;
}

// Nearest-neighbour enlargement, so the desktop's larger icons keep the drawn pixels sharp.
QImage scaledNearest(const QImage& source, int size) {
    QImage out(size, size, QImage::Format_Indexed8);
    out.setColorTable(source.colorTable());
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            out.setPixel(
                x, y,
                uint(source.pixelIndex(x * source.width() / size, y * source.height() / size)));
        }
    }
    return out;
}

void save(const QImage& image, const QString& path) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !image.save(path, "PNG")) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
    std::printf("%s\n", qPrintable(path));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons <folder>\n");
        return 2;
    }
    // Type needs a font database; no screen is needed for it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        const QString folder = QString::fromLocal8Bit(argv[1]);
        const QImage icon = toIndexed(drawMainIcon());
        save(icon, folder + "/mainicon.png");
        save(toIndexed(drawExitGlyph()), folder + "/exit_glyph.png");
        for (int size : {32, 48, 64, 128, 256}) {
            const QString dir = QString("%1/hicolor/%2x%2/apps").arg(folder).arg(size);
            save(size >= 128 ? drawLargeIcon(size) : scaledNearest(icon, size),
                 dir + "/vekkura.png");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_icons: %s\n", e.what());
        return 1;
    }
    return 0;
}
