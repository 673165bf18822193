#include "tools/pictures/train/typefaces.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace vekkura::bench {

namespace {

// Faces whose digits no puzzle prints: pictures, keycaps, initials.
const std::set<std::string> kNotForNumbers = {"D050000L", "Linux Biolinum Keyboard O",
                                              "Linux Libertine Initials O"};

// The katakana a given may be.
const char16_t kKatakana[] =
    u"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨ"
    u"ラリルレロワンガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポ";

// The room between full-width digits set close, as a share of their height.
constexpr double kFullWidthGap = 0.1;

struct Listed {
    std::string split, group, package;
};

std::vector<Listed> readList(const std::string& path) {
    std::vector<Listed> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        Listed l;
        if (words >> l.split >> l.group >> l.package) out.push_back(l);
    }
    return out;
}

// The font files a package holds, as the package lists them (paths from the folder's root).
std::vector<std::string> filesOf(const std::string& fontsDir, const std::string& package) {
    std::vector<std::string> files;
    const std::filesystem::path debs = std::filesystem::path(fontsDir) / "debs";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(debs, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(package + "_", 0) != 0 || entry.path().extension() != ".deb") continue;
        const std::string command = "dpkg-deb -c '" + entry.path().string() + "'";
        std::FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) continue;
        char buf[4096];
        while (std::fgets(buf, sizeof buf, pipe)) {
            std::string row(buf);
            while (!row.empty() && (row.back() == '\n' || row.back() == ' ')) row.pop_back();
            const auto at = row.rfind(' ');
            std::string file = row.substr(at == std::string::npos ? 0 : at + 1);
            if (file.rfind("./", 0) == 0) file = file.substr(1);
            std::string ext = std::filesystem::path(file).extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
            if (ext == ".ttf" || ext == ".otf" || ext == ".ttc" || ext == ".pfb")
                files.push_back(file);
        }
        pclose(pipe);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// How wide the digits' strokes are: twice their ink's area over its outline's length, from the
// digits drawn at the face's size.
double strokeWidth(const Typeface& t) {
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
        for (int y = 1; y + 1 < img.height(); ++y)
            for (int x = 1; x + 1 < img.width(); ++x) {
                if (!ink(x, y)) continue;
                ++area;
                edge += !ink(x - 1, y) || !ink(x + 1, y) || !ink(x, y - 1) || !ink(x, y + 1);
            }
    }
    return edge > 0 ? 2.0 * area / edge : 1.0;
}

bool upright(const QRawFont& f) {
    const QString style = f.styleName();
    return f.style() == QFont::StyleNormal && !style.contains("Italic", Qt::CaseInsensitive) &&
           !style.contains("Oblique", Qt::CaseInsensitive);
}

// The digits' outlines of a face, from its ASCII digits or else its full-width ones.
bool readDigits(Typeface& t) {
    for (const char16_t zero : {u'0', u'\uff10'}) {
        bool all = true;
        double top = 0, bottom = 0;
        for (int d = 0; d < 10 && all; ++d) {
            const QChar c(static_cast<char16_t>(zero + d));
            const QList<quint32> glyph = t.font.glyphIndexesForString(QString(c));
            if (!t.font.supportsCharacter(c) || glyph.size() != 1 || glyph[0] == 0) {
                all = false;
                break;
            }
            t.digits[d] = t.font.pathForGlyph(glyph[0]);
            t.digitChars[d] = static_cast<char16_t>(zero + d);
            t.advances[d] = t.font.advancesForGlyphIndexes(glyph).value(0).x();
            const QRectF box = t.digits[d].boundingRect();
            if (box.height() <= 0 || box.width() <= 0) all = false;
            top = std::min(top, box.top());
            bottom = std::max(bottom, box.bottom());
        }
        if (!all) continue;
        t.digitHeight = bottom - top;
        // Full-width digits stand an em apart: set them as a number is printed, close.
        if (zero != u'0')
            for (int d = 0; d < 10; ++d) {
                const QRectF box = t.digits[d].boundingRect();
                t.digits[d].translate(-box.left(), 0);
                t.digitShift[d] = box.left();
                t.advances[d] = box.width() + kFullWidthGap * t.digitHeight;
            }
        return true;
    }
    return false;
}

}  // namespace

std::vector<Typeface> loadTypefaces(const std::string& fontsDir, const std::string& list) {
    std::vector<Typeface> faces;
    std::set<std::string> seen;
    for (const Listed& l : readList(list)) {
        for (const std::string& file : filesOf(fontsDir, l.package)) {
            const std::string path = fontsDir + file;
            if (!QFileInfo(QString::fromStdString(path)).isFile()) continue;
            Typeface t;
            t.package = l.package;
            t.group = l.group;
            t.heldOut = l.split == "held-out";
            t.file = path;
            t.font = QRawFont(QString::fromStdString(path), kFacePixels);
            if (!t.font.isValid() || !upright(t.font)) continue;
            const std::string family = t.font.familyName().toStdString();
            t.name = family + " " + t.font.styleName().toStdString();
            if (kNotForNumbers.count(family) || seen.count(t.name)) continue;
            if (!readDigits(t)) {
                std::fprintf(stderr, "typefaces: %s (%s) has no digits to draw\n", t.name.c_str(),
                             file.c_str());
                continue;
            }
            t.strokeShare = strokeWidth(t) / t.digitHeight;
            for (const char16_t* k = kKatakana; *k; ++k)
                if (t.font.supportsCharacter(QChar(*k))) t.katakana += *k;
            seen.insert(t.name);
            faces.push_back(std::move(t));
        }
    }
    return faces;
}

}  // namespace vekkura::bench
