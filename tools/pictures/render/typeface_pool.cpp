/*
 * Builds the pool of usable font faces from a text list and picks and opens faces from it. load
 * asks dpkg-deb which files each listed package holds, opens those found on disk and keeps the
 * faces that pass its tests. pick and pickKana then draw from that list, and font turns a chosen
 * face into a QRawFont through a cache of file bytes. The references the pickers return point into
 * the pool, so the pool must outlive them.
 */
#include "tools/pictures/render/typeface_pool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vekkura::bench {
namespace {

// Faces with digits that no page prints numbers in: symbols, a script, a keyboard's key caps.
bool unprintable(const QString& family, const QString& file) {
    // Matched anywhere in the family name and in any case, so a new entry should be long enough
    // not to hit ordinary families.
    static const char* const kNames[] = {"Symbol", "Dingbat", "D050000L", "Chancery",
                                         "Z003",   "Chorus",  "Math",     "Initials"};
    for (const char* n : kNames)
        if (family.contains(QLatin1String(n), Qt::CaseInsensitive)) return true;
    return QFileInfo(file).fileName().startsWith(QLatin1String("LinBiolinum_K"));
}

bool fontFile(const QString& path) {
    const QString p = path.toLower();
    return p.endsWith(QLatin1String(".ttf")) || p.endsWith(QLatin1String(".otf")) ||
           p.endsWith(QLatin1String(".ttc"));
}

// The font files a package put under `root`: its package's list of files (the control part's
// md5sums), read without unpacking the package again.
std::vector<QString> packageFonts(const QString& root, const QString& package) {
    // The underscore ends the package name: "fonts-a_*.deb" does not take in
    // "fonts-a-extra_1.deb".
    const QStringList debs =
        QDir(root + "/debs").entryList({package + "_*.deb"}, QDir::Files, QDir::Name);
    std::vector<QString> files;
    for (const QString& deb : debs) {
        QProcess p;
        p.start("dpkg-deb", {"-I", root + "/debs/" + deb, "md5sums"});
        // A package file that cannot be read within 30 seconds is passed over, and the others
        // still count.
        if (!p.waitForFinished(30000) || p.exitCode() != 0) continue;
        for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
            // A line is a checksum, two spaces and a path relative to the root, so the path starts
            // at + 2. The empty piece after the last newline has no such gap and is skipped.
            const int at = line.indexOf("  ");
            if (at < 0) continue;
            const QString path = root + "/" + QString::fromUtf8(line.mid(at + 2).trimmed());
            if (fontFile(path) && QFileInfo(path).isFile()) files.push_back(path);
        }
    }
    // Sorting fixes the order of the faces, on which the outcome of a random pick depends.
    std::sort(files.begin(), files.end());
    return files;
}

// The weight the font gives itself (its OS/2 table's weight class), 400 when it gives none.
int weightOf(const QRawFont& font) {
    const QByteArray os2 = font.fontTable("OS/2");
    if (os2.size() < 6) return 400;
    // The class is a big-endian number in bytes 4 and 5: 0x01 0x90 is 400. The casts are needed
    // where char is signed, as 0x90 would otherwise turn negative and spoil the result.
    return (static_cast<unsigned char>(os2[4]) << 8) | static_cast<unsigned char>(os2[5]);
}

}  // namespace

TypefacePool TypefacePool::load(const std::string& listFile, const std::string& fontsDir,
                                std::string& error) {
    TypefacePool t;
    std::ifstream in(listFile);
    if (!in) {
        error = "cannot read " + listFile;
        return t;
    }
    if (!QDir(QString::fromStdString(fontsDir) + "/debs").exists()) {
        error = "no fonts in " + fontsDir + " (run scripts/fetch-fonts.sh, or set VEKKURA_FONTS)";
        return t;
    }
    const QString root = QString::fromStdString(fontsDir);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        PoolFace base;
        // Takes the first three words and ignores the rest of the line; a line with fewer is
        // skipped.
        if (!(fields >> base.split >> base.group >> base.package)) continue;
        for (const QString& file : packageFonts(root, QString::fromStdString(base.package))) {
            // The size of 32 is arbitrary for these tests, which look at style, weight and
            // characters only.
            const QRawFont raw(file, 32);
            if (!raw.isValid() || raw.style() != QFont::StyleNormal) continue;
            // Hairline and thin weights are for titles, never for a puzzle's numbers.
            const int weight = weightOf(raw);
            if (weight < 300 || unprintable(raw.familyName(), file)) continue;
            bool digits = true;
            for (char16_t d = u'0'; d <= u'9'; ++d) digits = digits && raw.supportsCharacter(d);
            if (!digits) continue;
            PoolFace face = base;
            face.file = file.toStdString();
            face.name = (raw.familyName() + ' ' + raw.styleName()).toStdString();
            face.weight = weight;
            // Two characters, near the start and at the end of the katakana, stand for the whole
            // set.
            face.kana = raw.supportsCharacter(u'ア') && raw.supportsCharacter(u'ン');
            t.faces_.push_back(std::move(face));
        }
    }
    if (t.faces_.empty()) error = "no usable font files under " + fontsDir;
    return t;
}

std::vector<std::string> TypefacePool::groups(const std::string& split) const {
    std::vector<std::string> out;
    // The linear search drops repeats while keeping the order of first appearance, which a sorted
    // set would lose.
    for (const PoolFace& f : faces_)
        if (f.split == split && std::find(out.begin(), out.end(), f.group) == out.end())
            out.push_back(f.group);
    return out;
}

// With one package of 50 faces and one of 2, each face of the first has a chance of 1 in 100 and
// each of the second 1 in 4. An unknown group throws.
const PoolFace& TypefacePool::pick(const std::string& group, std::mt19937& rng) const {
    std::vector<std::string> packages;
    for (const PoolFace& f : faces_)
        if (f.group == group &&
            std::find(packages.begin(), packages.end(), f.package) == packages.end())
            packages.push_back(f.package);
    if (packages.empty()) throw std::invalid_argument("no typeface in the group " + group);
    const std::string& package = packages[rng() % packages.size()];
    std::vector<const PoolFace*> of;
    for (const PoolFace& f : faces_)
        if (f.package == package) of.push_back(&f);
    return *of[rng() % of.size()];
}

const PoolFace& TypefacePool::pickKana(const std::string& split, std::mt19937& rng) const {
    std::vector<std::string> groups;
    for (const PoolFace& f : faces_)
        if (f.split == split && f.kana &&
            std::find(groups.begin(), groups.end(), f.group) == groups.end())
            groups.push_back(f.group);
    if (groups.empty()) throw std::invalid_argument("no typeface with kana in " + split);
    const std::string& group = groups[rng() % groups.size()];
    // Drawing again until a face has kana keeps pick's even weighting of packages. If one draw in
    // ten succeeds, 64 misses in a row happen about once in 850 times; the loop below then takes
    // the first fitting face, which exists because the group was chosen for having one.
    for (int tries = 0; tries < 64; ++tries) {
        const PoolFace& f = pick(group, rng);
        if (f.kana) return f;
    }
    for (const PoolFace& f : faces_)
        if (f.group == group && f.kana) return f;
    throw std::logic_error("unreachable");
}

QRawFont TypefacePool::font(const PoolFace& face, double pixelSize) const {
    QByteArray data;
    {
        // The lock is held during the read so that two threads do not load the same file twice. A
        // file that fails to open leaves its slot empty and is tried again on the next call.
        std::lock_guard<std::mutex> hold(cache_->lock);
        QByteArray& slot = cache_->data[face.file];
        if (slot.isEmpty()) {
            QFile f(QString::fromStdString(face.file));
            if (f.open(QIODevice::ReadOnly)) slot = f.readAll();
        }
        // QByteArray shares its bytes, so this copy is cheap and lets the font be built after the
        // lock is released.
        data = slot;
    }
    return QRawFont(data, pixelSize);
}

std::string TypefacePool::defaultFontsDir() {
    const QByteArray env = qgetenv("VEKKURA_FONTS");
    // A variable that is set but empty counts as not set.
    if (!env.isEmpty()) return env.toStdString();
    return std::string(VEKKURA_SOURCE_DIR) + "/build/fonts";
}

std::string TypefacePool::defaultList() {
    return std::string(VEKKURA_SOURCE_DIR) + "/tools/pictures/typefaces.txt";
}

}  // namespace vekkura::bench
