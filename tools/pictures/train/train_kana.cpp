// Trains the picture import's kana reader (import/read/kana_classifier.h), which reads the givens,
// and writes its weights as C++ arrays:
//   vekkura_train_kana OUT.inc [--fonts DIR] [--per N] [--epochs E]
// DIR is the folder scripts/fetch-fonts.sh prints ($VEKKURA_FONTS, else build/fonts).
// Every katakana of the puzzle's table is drawn N times in each typeface with katakana of the
// "train" groups of tools/pictures/typefaces.txt: in a cell of 40 to 90 pixels, 35 to 70 % of it
// high, now and then with what is left of its lines, the face made bolder, wider, narrower or
// slanted, blurred, noisy, saved as JPEG; then taken as the import takes it (inkShape). One
// drawing in ten is kept apart to fit the temperature on. At the end the reader is measured on
// the same drawings in the typefaces of the held-out groups, which it never saw.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QString>
#include <QTransform>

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

#include "import/read/kana_classifier.h"
#include "tools/pictures/render/typeface_pool.h"
#include "tools/pictures/train/net_training.h"
#include "tools/pictures/train/typefaces.h"

namespace vekkura::bench {
namespace {

using import::kKanaClasses;

constexpr unsigned kSeed = 0x6a6a0000u;
// A face must have this many of the table's katakana to be used.
constexpr int kFewestKana = 60;

struct Options {
    std::string out, fonts;
    int per = 24, epochs = 12;
};

double uniform(std::mt19937& rng, double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(rng);
}

// The table's katakana as UTF-16, in their classes' order.
std::u16string tableKana() { return QString::fromUtf8(import::kKatakana).toStdU16String(); }

// One kana drawn in a cell as a page might print it, spoiled at random, as the import sees it.
cv::Mat drawKana(const QRawFont& font, char16_t kana, std::mt19937& rng) {
    const int cell = static_cast<int>(uniform(rng, 40, 90));
    QImage img(cell, cell, QImage::Format_Grayscale8);
    img.fill(255);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QList<quint32> glyph = font.glyphIndexesForString(QString(QChar(kana)));
    QPainterPath path = font.pathForGlyph(glyph.value(0));
    const QRectF ink = path.boundingRect();
    const double height = uniform(rng, 0.35, 0.7) * cell;
    const double scale = height / std::max(1.0, ink.height());
    const double widen = rng() % 2 ? uniform(rng, 0.85, 1.15) : 1.0;
    const double slant = rng() % 4 == 0 ? uniform(rng, -0.1, 0.1) : 0.0;
    QTransform t;
    t.translate(cell / 2.0 + uniform(rng, -0.05, 0.05) * cell,
                cell / 2.0 + uniform(rng, -0.05, 0.05) * cell);
    t.shear(-slant, 0);
    t.scale(scale * widen, scale);
    t.translate(-ink.center().x(), -ink.center().y());
    path = t.map(path);
    p.fillPath(path, Qt::black);
    if (rng() % 3 == 0) p.strokePath(path, QPen(Qt::black, uniform(rng, 0.01, 0.05) * height));
    if (rng() % 4 == 0) {
        // What is left of a line along one side.
        const double w = uniform(rng, 0.6, 2.5);
        const int side = static_cast<int>(rng() % 4);
        const QRectF edge = side == 0   ? QRectF(0, 0, w, cell)
                            : side == 1 ? QRectF(cell - w, 0, w, cell)
                            : side == 2 ? QRectF(0, 0, cell, w)
                                        : QRectF(0, cell - w, cell, w);
        p.fillRect(edge, Qt::black);
    }
    p.end();
    cv::Mat m = cv::Mat(img.height(), img.width(), CV_8U, img.bits(), img.bytesPerLine()).clone();
    if (rng() % 2 == 0) cv::GaussianBlur(m, m, cv::Size(0, 0), uniform(rng, 0.3, 1.2));
    if (rng() % 3 == 0) {
        cv::Mat n(m.size(), CV_16S), wide;
        cv::RNG(rng()).fill(n, cv::RNG::NORMAL, 0, uniform(rng, 3, 15));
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
    return import::inkShape(m, 255.0f, cell);
}

struct Face {
    const Typeface* face;
    std::vector<int> classes;  // the table's kana it has
};

std::vector<Face> kanaFaces(const std::vector<Typeface>& all, bool heldOut) {
    const std::u16string table = tableKana();
    std::vector<Face> out;
    for (const Typeface& t : all) {
        if (t.heldOut != heldOut) continue;
        Face f{&t, {}};
        for (int k = 0; k < kKanaClasses; ++k)
            if (t.font.supportsCharacter(QChar(table[k]))) f.classes.push_back(k);
        if (static_cast<int>(f.classes.size()) >= kFewestKana) out.push_back(f);
    }
    return out;
}

// `per` drawings of every kana of every face; one in ten into `kept` when asked.
void drawAll(const std::vector<Face>& faces, int per, unsigned seed, std::vector<Sample>& train,
             std::vector<Sample>* kept) {
    const std::u16string table = tableKana();
    std::mutex lock;
    std::vector<std::thread> workers;
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 6u);
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (std::size_t f = t; f < faces.size(); f += threads) {
                // A font of its own for this thread: a QRawFont is not shared across threads.
                const QRawFont font(QString::fromStdString(faces[f].face->file), 100);
                std::mt19937 rng(seed + static_cast<unsigned>(f));
                std::vector<Sample> mine, apart;
                for (const int k : faces[f].classes)
                    for (int i = 0; i < per; ++i) {
                        const cv::Mat shape = drawKana(font, table[k], rng);
                        if (shape.empty()) continue;
                        Sample s{std::vector<float>(shape.begin<float>(), shape.end<float>()), k};
                        (kept && i % 10 == 9 ? apart : mine).push_back(std::move(s));
                    }
                std::lock_guard<std::mutex> hold(lock);
                train.insert(train.end(), mine.begin(), mine.end());
                if (kept) kept->insert(kept->end(), apart.begin(), apart.end());
            }
        });
    for (std::thread& w : workers) w.join();
}

bool write(const NetParams& p, float temperature, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    std::fprintf(f,
                 "// The weights of the picture import's kana reader, written by\n"
                 "// tools/pictures/train/train_kana.cpp (vekkura_train_kana); not to be edited by "
                 "hand.\n");
    writeArray(f, "kKanaConv1W", p.conv1);
    writeArray(f, "kKanaConv1B", p.conv1Bias);
    writeArray(f, "kKanaConv2W", p.conv2);
    writeArray(f, "kKanaConv2B", p.conv2Bias);
    writeArray(f, "kKanaHiddenW", p.hidden);
    writeArray(f, "kKanaHiddenB", p.hiddenBias);
    writeArray(f, "kKanaOutW", p.out);
    writeArray(f, "kKanaOutB", p.outBias);
    std::fprintf(f, "constexpr float kKanaTemperature = %.6g;\n", static_cast<double>(temperature));
    return std::fclose(f) == 0;
}

int run(const Options& o) {
    const std::vector<Typeface> all = loadTypefaces(o.fonts);
    const std::vector<Face> faces = kanaFaces(all, false), unseen = kanaFaces(all, true);
    if (faces.empty()) {
        std::fprintf(stderr, "no typefaces with katakana in %s: run scripts/fetch-fonts.sh\n",
                     o.fonts.c_str());
        return 1;
    }
    std::vector<Sample> train, kept, heldOut;
    drawAll(faces, o.per, kSeed, train, &kept);
    std::printf("%zu typefaces with katakana: %zu drawings to train on, %zu kept apart\n",
                faces.size(), train.size(), kept.size());
    std::fflush(stdout);
    NetParams p(import::kKanaNet);
    std::mt19937 rng(kSeed);
    p.initialise(rng);
    trainNet(p, train, kept, {o.epochs, kSeed + 1, 0.03f, "kana network"});
    const float temperature = fitTemperature(p, kept);
    std::printf("temperature %.2f; calibration error on the kept-apart drawings: %.2f %%\n",
                static_cast<double>(temperature), calibrationError(p, kept, temperature));
    drawAll(unseen, 4, kSeed + 7777, heldOut, nullptr);
    std::printf("%zu held-out typefaces with katakana: %.2f %% of %zu drawings read right\n",
                unseen.size(), netAccuracy(p, heldOut), heldOut.size());
    if (!write(p, temperature, o.out)) {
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
                     "usage: vekkura_train_kana OUT.inc [--fonts DIR] [--per N] "
                     "[--epochs E]\n");
        return 2;
    }
    vekkura::bench::Options o;
    o.out = argv[1];
    o.fonts = vekkura::bench::TypefacePool::defaultFontsDir();
    for (int i = 2; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--per")) o.per = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--epochs")) o.epochs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--fonts")) o.fonts = argv[++i];
    }
    return vekkura::bench::run(o);
}
