// The typefaces of tools/pictures/typefaces.txt, found in the folder scripts/fetch-fonts.sh
// unpacked them into and loaded by path (nothing is installed): which fonts draw the pictures the
// import is trained on and which only those it is measured on.
#pragma once

#include <QByteArray>
#include <QRawFont>
#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace vekkura::bench {

struct PoolFace {
    std::string split;    // "train" or "held-out"
    std::string group;    // the lineage of its digits
    std::string package;  // the Debian package that carries it
    std::string file;     // the font file's path
    std::string name;     // family and style, as the font names itself
    int weight = 400;     // 100 (thin) to 900 (black)
    bool kana = false;    // it has katakana: it can draw givens and page text
};

class TypefacePool {
public:
    // Reads the list and finds each package's font files under `fontsDir` (the folder
    // scripts/fetch-fonts.sh printed). Keeps the upright faces from light to black that have every
    // digit; symbol, script and keyboard faces are left out. Empty, with `error` saying why, when
    // the list or the folder cannot be read.
    static TypefacePool load(const std::string& listFile, const std::string& fontsDir,
                             std::string& error);

    // The fonts folder: VEKKURA_FONTS when set, else build/fonts in the source tree
    // (fetch-fonts.sh's default); the list: tools/pictures/typefaces.txt in the source tree.
    static std::string defaultFontsDir();
    static std::string defaultList();

    const std::vector<PoolFace>& all() const { return faces_; }
    // The groups of one split, in the list's order.
    std::vector<std::string> groups(const std::string& split) const;
    // A face of the group: a package of it drawn evenly, then a face of that package, so that a
    // package of fifty weights counts no more than one of two.
    const PoolFace& pick(const std::string& group, std::mt19937& rng) const;
    // A face with katakana from the split, for page text and givens.
    const PoolFace& pickKana(const std::string& split, std::mt19937& rng) const;

    // The face at a pixel size; the file is read once and shared by later calls (from any thread).
    QRawFont font(const PoolFace& face, double pixelSize) const;

private:
    std::vector<PoolFace> faces_;
    struct Cache {
        std::mutex lock;
        std::map<std::string, QByteArray> data;
    };
    std::shared_ptr<Cache> cache_ = std::make_shared<Cache>();
};

}  // namespace vekkura::bench
