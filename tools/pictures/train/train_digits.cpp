// Trains the picture import's own digit reader (import/read/digit_classifier.h) and writes its
// weights as C++ arrays:
//   vekkura_train_digits OUT.inc [--fonts DIR] [--pictures N] [--epochs E] [--without G,G]
//                                [--plain-cut]
// DIR is the folder scripts/fetch-fonts.sh prints ($VEKKURA_FONTS, else build/fonts).
// The grids are drawn in the typefaces of the "train" groups of tools/pictures/typefaces.txt only
// (tools/pictures/train/number_grid.h: numbers small in a corner or big in the middle, thin or
// bold lines, faces made bolder, wider, narrower or slanted), some as the benchmark's renderer
// prints them (tools/pictures/render/puzzle_picture.h), spoiled as photos might be and more, and
// cut by the import itself (import/picture_cut.h), so the reader learns the glyphs as the import sees them.
// Besides the digits it learns what is no digit: two digits cut as one, half of a digit, a kana
// printed in a cell instead of its number. `--without` leaves out more groups, to try a way of
// training on typefaces it has not seen; `--plain-cut` cuts without the built-in reader, for a
// first training of a reader of another shape. The pictures' seeds (kSeed + i) are none that the
// benchmark, the tests' pictures or the reader's check use. One picture in ten is kept apart:
// the reader's temperature and its measure of unlike glyphs are fitted on those.
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "import/read/digit_classifier.h"
#include "import/picture_cut.h"
#include "tools/pictures/render/puzzle_picture.h"
#include "tools/pictures/render/typeface_pool.h"
#include "tools/pictures/train/digit_training.h"
#include "tools/pictures/train/number_grid.h"
#include "tools/pictures/train/typefaces.h"

namespace vekkura::bench {
namespace {

using import::kGlyphClasses;
using import::kNoDigit;

constexpr unsigned kSeed = 0x5eed0000u;
// The share of pictures printed as the benchmark's renderer does, in the two IPA faces.
constexpr double kPrintedShare = 0.15;
// The share of the other pictures whose face is varied: bolder, wider or narrower, slanted.
constexpr double kVariedShare = 0.5;
// The share of those pictures where the cells of 1 to kMostKana numbers show a kana instead.
constexpr double kKanaShare = 0.3;
constexpr int kMostKana = 3;
// Of the cells read right, the share that also gives a no-digit glyph: their two digits as one,
// or part of one digit.
constexpr double kJoinedShare = 0.5, kHalfShare = 0.25;
// A half is cut from a glyph at least this wide for its height (a half of a 1 is a 1 again).
constexpr double kHalvedWidth = 0.45;
// The share of kept-apart digit glyphs read right that count as like their digit.
constexpr double kLikeShare = 0.999;

struct Options {
    std::string out, fonts, without;
    int pictures = 1200, epochs = 10;
    bool plainCut = false;
};

struct Data {
    std::vector<Sample> train, kept;
    long cells = 0, miscut = 0, pictures = 0, lost = 0, kana = 0;
};

double uniform(std::mt19937& rng, double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(rng);
}

// As tools/pictures/render/puzzle_picture.cpp prints: small IPA digits in the top-left corner.
cv::Mat printedPicture(std::mt19937& rng, const PrintedGrid& g) {
    static const int dpis[] = {140, 150, 170, 200, 230, 260, 300, 360};
    PrintStyle style;
    style.dpi = dpis[rng() % std::size(dpis)];
    style.mincho = rng() % 2 == 1;
    style.pageText = rng() % 8 == 0;
    style.digitShare = uniform(rng, 0.25, 0.36);
    return printGrid(g, style, rng);
}

// More spoiling than the measured kinds, each a third of the time: blur, noise, JPEG.
cv::Mat spoilMore(cv::Mat m, std::mt19937& rng) {
    if (rng() % 3 == 0) cv::GaussianBlur(m, m, cv::Size(0, 0), uniform(rng, 0.4, 1.4));
    if (rng() % 3 == 0) {
        cv::Mat n(m.size(), CV_16S), wide;
        cv::RNG(rng()).fill(n, cv::RNG::NORMAL, 0, uniform(rng, 4, 20));
        m.convertTo(wide, CV_16S);
        wide += n;
        wide.convertTo(m, CV_8U);
    }
    if (rng() % 3 == 0) {
        std::vector<std::uint8_t> bytes;
        cv::imencode(".jpg", m, bytes,
                     {cv::IMWRITE_JPEG_QUALITY, static_cast<int>(uniform(rng, 40, 90))});
        m = cv::imdecode(bytes, cv::IMREAD_GRAYSCALE);
    }
    return m;
}

// One picture in `face`, spoiled in a way drawn at random: one of the measured kinds, often
// more. `kanaFaces` are the faces with katakana: in some pictures the cells of a few numbers
// show a kana instead of the number, and those numbers go to `kanaNumbers`.
cv::Mat randomPicture(std::mt19937& rng, const Typeface& face,
                      const std::vector<const Typeface*>& kanaFaces, PrintedGrid& g,
                      std::vector<int>& kanaNumbers) {
    std::uniform_int_distribution<int> side(6, 14);
    g = randomGrid(rng, side(rng), side(rng));
    cv::Mat printed;
    if (uniform(rng, 0, 1) < kPrintedShare) {
        printed = printedPicture(rng, g);
    } else {
        NumberStyle style = randomNumberStyle(face, rng);
        if (uniform(rng, 0, 1) < kVariedShare) varyFace(style, rng);
        Givens givens;
        if (!kanaFaces.empty() && uniform(rng, 0, 1) < kKanaShare) {
            givens = randomGivens(g, *kanaFaces[rng() % kanaFaces.size()], kMostKana, rng);
            givens.inCells = true;
            givens.strip = false;
            for (const PrintedGiven& k : givens.list) kanaNumbers.push_back(k.number);
        }
        printed = drawNumberGrid(g, style, rng, givens);
    }
    const Spoil kind = static_cast<Spoil>(rng() % (static_cast<int>(Spoil::Photo) + 1));
    return spoilMore(spoil(printed, kind, rng), rng);
}

Sample sampleOf(const cv::Mat& input, int label) {
    return {std::vector<float>(input.begin<float>(), input.end<float>()), label};
}

// The no-digit glyphs a cell read right gives: its two digits as one, half of a wide digit.
void noDigits(const import::CellCut& cell, std::mt19937& rng, std::vector<Sample>& out) {
    if (cell.boxes.size() == 2 && uniform(rng, 0, 1) < kJoinedShare)
        out.push_back(
            sampleOf(import::glyphInput(cell.ink, cell.boxes[0] | cell.boxes[1]), kNoDigit));
    if (uniform(rng, 0, 1) >= kHalfShare) return;
    const cv::Rect& b = cell.boxes[rng() % cell.boxes.size()];
    if (b.width < kHalvedWidth * b.height) return;
    const int cut = static_cast<int>(b.width * uniform(rng, 0.35, 0.65));
    const cv::Rect half = rng() % 2 ? cv::Rect(b.x, b.y, cut, b.height)
                                    : cv::Rect(b.x + cut, b.y, b.width - cut, b.height);
    if (half.width > 0) out.push_back(sampleOf(import::glyphInput(cell.ink, half), kNoDigit));
}

struct Faces {
    std::vector<const Typeface*> digits, kana;
};

// The glyphs of one picture with their digits, where the cut found as many glyphs as digits,
// and the glyphs of kana cells as no digits.
void collect(unsigned index, const Faces& faces, const Options& o, Data& data, std::mutex& lock) {
    std::mt19937 rng(kSeed + index);
    PrintedGrid g;
    std::vector<int> kana;
    const cv::Mat picture =
        randomPicture(rng, *faces.digits[index % faces.digits.size()], faces.kana, g, kana);
    import::CutOptions cutting;
    cutting.withReader = !o.plainCut;
    const import::GridCut cut = import::cutGrid(picture, cutting);
    std::vector<Sample> samples;
    long cells = 0, miscut = 0, kanaCells = 0;
    const bool found =
        cut.status == import::ImportResult::Status::Ok && cut.rows == g.rows && cut.cols == g.cols;
    for (int i = 0; found && i < g.rows * g.cols; ++i) {
        if (g.numbers[i] == 0 || cut.cells[i].black) continue;
        const import::CellCut& cell = cut.cells[i];
        if (std::find(kana.begin(), kana.end(), g.numbers[i]) != kana.end()) {
            for (const cv::Mat& glyph : cell.glyphs) samples.push_back(sampleOf(glyph, kNoDigit));
            ++kanaCells;
            continue;
        }
        ++cells;
        const std::string digits = std::to_string(g.numbers[i]);
        if (cell.glyphs.size() != digits.size()) {
            ++miscut;
            continue;
        }
        for (std::size_t k = 0; k < digits.size(); ++k)
            samples.push_back(sampleOf(cell.glyphs[k], digits[k] - '0'));
        noDigits(cell, rng, samples);
    }
    std::lock_guard<std::mutex> hold(lock);
    auto& into = index % 10 == 9 ? data.kept : data.train;
    into.insert(into.end(), samples.begin(), samples.end());
    data.cells += cells;
    data.miscut += miscut;
    data.kana += kanaCells;
    ++data.pictures;
    data.lost += !found;
}

bool write(const DigitParams& p, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    std::fprintf(f,
                 "// The weights of the picture import's digit reader, written by\n"
                 "// tools/pictures/train/train_digits.cpp (vekkura_train_digits); not to be "
                 "edited by hand.\n");
    writeArray(f, "kConv1W", p.net.conv1);
    writeArray(f, "kConv1B", p.net.conv1Bias);
    writeArray(f, "kConv2W", p.net.conv2);
    writeArray(f, "kConv2B", p.net.conv2Bias);
    writeArray(f, "kHiddenW", p.net.hidden);
    writeArray(f, "kHiddenB", p.net.hiddenBias);
    writeArray(f, "kOutW", p.net.out);
    writeArray(f, "kOutB", p.net.outBias);
    std::fprintf(f, "constexpr float kTemperature = %.6g;\n", static_cast<double>(p.temperature));
    writeArray(f, "kCheckHiddenW", p.checkHidden);
    writeArray(f, "kCheckHiddenB", p.checkHiddenBias);
    writeArray(f, "kCheckOutW", p.checkOut);
    writeArray(f, "kCheckOutB", p.checkOutBias);
    writeArray(f, "kPrototypes", p.prototypes, 3);
    writeArray(f, "kUnlikeLimits", p.unlikeLimits);
    return std::fclose(f) == 0;
}

void printConfusion(const DigitParams& p, const std::vector<Sample>& kept) {
    std::vector<std::vector<int>> confusion;
    std::printf(
        "reading network: %.2f %% of the kept-apart glyphs right (checking network "
        "%.2f %%); digit: read as 0 .. 9, none\n",
        netAccuracy(p.net, kept, &confusion), checkAccuracy(p, kept));
    for (int d = 0; d < kGlyphClasses; ++d) {
        std::printf(d == kNoDigit ? " -:" : "%2d:", d);
        for (int k = 0; k < kGlyphClasses; ++k) std::printf(" %5d", confusion[d][k]);
        std::printf("\n");
    }
}

Faces trainingFaces(const std::vector<Typeface>& all, const std::string& without) {
    Faces faces;
    for (const Typeface& t : all) {
        if (t.heldOut || ("," + without + ",").find("," + t.group + ",") != std::string::npos)
            continue;
        faces.digits.push_back(&t);
        if (!t.katakana.empty()) faces.kana.push_back(&t);
    }
    return faces;
}

int run(const Options& o) {
    const std::vector<Typeface> all = loadTypefaces(o.fonts);
    const Faces faces = trainingFaces(all, o.without);
    if (faces.digits.empty()) {
        std::fprintf(stderr, "no typefaces in %s: run scripts/fetch-fonts.sh\n", o.fonts.c_str());
        return 1;
    }
    Data data;
    std::mutex lock;
    std::vector<std::thread> workers;
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 6u);
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (unsigned i = t; i < static_cast<unsigned>(o.pictures); i += threads)
                collect(i, faces, o, data, lock);
        });
    for (std::thread& w : workers) w.join();
    std::printf(
        "%ld pictures in %zu typefaces (%ld grids not found): %ld numbered cells, %ld cut into "
        "another number of glyphs (%.2f %%), %ld showing a kana; %zu glyphs to train on, %zu kept "
        "apart\n",
        data.pictures, faces.digits.size(), data.lost, data.cells, data.miscut,
        100.0 * data.miscut / std::max(1L, data.cells), data.kana, data.train.size(),
        data.kept.size());
    std::fflush(stdout);
    DigitParams p;
    std::mt19937 rng(kSeed);
    p.initialise(rng);
    trainNet(p.net, data.train, data.kept, {o.epochs, kSeed + 1, 0.03f, "reading network"});
    trainCheck(p, data.train, data.kept, {o.epochs, kSeed + 2, 0.05f, "checking network"});
    const double before = calibrationError(p.net, data.kept, 1.0f);
    p.temperature = fitTemperature(p.net, data.kept);
    std::printf("calibration error on the kept-apart glyphs: %.2f %% before, %.2f %% after\n",
                before, calibrationError(p.net, data.kept, p.temperature));
    fitUnlikeness(p, data.train, data.kept, kLikeShare);
    std::printf("temperature %.2f\n", static_cast<double>(p.temperature));
    printConfusion(p, data.kept);
    if (!write(p, o.out)) {
        std::fprintf(stderr, "cannot write %s\n", o.out.c_str());
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace vekkura::bench

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: vekkura_train_digits OUT.inc [--fonts DIR] [--pictures N] "
                     "[--epochs E] [--without GROUP,GROUP] [--plain-cut]\n");
        return 2;
    }
    vekkura::bench::Options o;
    o.out = argv[1];
    o.fonts = vekkura::bench::TypefacePool::defaultFontsDir();
    for (int i = 2; i < argc; ++i) {
        const bool value = i + 1 < argc;
        if (!std::strcmp(argv[i], "--plain-cut")) o.plainCut = true;
        else if (value && !std::strcmp(argv[i], "--pictures")) o.pictures = std::atoi(argv[++i]);
        else if (value && !std::strcmp(argv[i], "--epochs")) o.epochs = std::atoi(argv[++i]);
        else if (value && !std::strcmp(argv[i], "--fonts")) o.fonts = argv[++i];
        else if (value && !std::strcmp(argv[i], "--without")) o.without = argv[++i];
    }
    return vekkura::bench::run(o);
}
