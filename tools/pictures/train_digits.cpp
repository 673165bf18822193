// Trains the picture import's own digit reader (import/digit_classifier.h) and writes its weights
// as C++ arrays:
//   vekkura_train_digits OUT.inc [--pictures N] [--epochs E]
// The glyphs are cut by the import itself (import/picture_cut.h) out of grids drawn by
// tools/pictures/puzzle_picture.cpp, so the reader learns them as the import sees them. The pictures' seeds
// (kSeed + i) are none that the benchmark or the tests' pictures use, and their spoilings go
// beyond the measured ones: other resolutions and digit sizes, stronger blur and noise, other
// JPEG qualities, several spoilings on one picture. One picture in ten is kept apart to check the
// reader on.
#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "tools/pictures/puzzle_picture.h"
#include "import/digit_classifier.h"
#include "import/picture_cut.h"

namespace vekkura::bench {
namespace {

using import::kDigitClasses;
using import::kGlyphHidden;
using import::kGlyphInputs;

constexpr unsigned kSeed = 0x5eed0000u;

struct Sample {
    std::array<float, kGlyphInputs> x;
    int label;
};

// Shared by the worker threads, which add to it under the lock given to collect. A miscut cell is
// counted in cells too, so miscut / cells is a share.
struct Data {
    std::vector<Sample> train, check;
    long cells = 0, cut = 0, miscut = 0;
};

double uniform(std::mt19937& rng, double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(rng);
}

// One picture spoiled in a way drawn at random: one of the measured kinds, often more on top.
cv::Mat randomPicture(std::mt19937& rng, PrintedGrid& g) {
    std::uniform_int_distribution<int> side(8, 20);
    g = randomGrid(rng, side(rng), side(rng));
    static const int dpis[] = {140, 150, 170, 200, 230, 260, 300, 360};
    PrintStyle style;
    style.dpi = dpis[rng() % std::size(dpis)];
    style.mincho = rng() % 2 == 1;
    style.pageText = rng() % 8 == 0;
    style.digitShare = uniform(rng, 0.25, 0.36);
    // The + 1 lets the draw reach Spoil::Photo itself, the highest value taken.
    const Spoil kind = static_cast<Spoil>(rng() % (static_cast<int>(Spoil::Photo) + 1));
    cv::Mat m = spoil(printGrid(g, style, rng), kind, rng);
    if (rng() % 3 == 0) cv::GaussianBlur(m, m, cv::Size(0, 0), uniform(rng, 0.4, 1.6));
    if (rng() % 3 == 0) {
        // The noise is signed and is added in 16 bits, then clipped on the way back: 250 + 20
        // becomes 255, where 8-bit wrapping would give 14.
        cv::Mat n(m.size(), CV_16S), wide;
        cv::RNG(rng()).fill(n, cv::RNG::NORMAL, 0, uniform(rng, 4, 22));
        m.convertTo(wide, CV_16S);
        wide += n;
        wide.convertTo(m, CV_8U);
    }
    if (rng() % 3 == 0) {
        // A round trip through memory leaves real JPEG artefacts in the pixels.
        std::vector<std::uint8_t> bytes;
        cv::imencode(".jpg", m, bytes,
                     {cv::IMWRITE_JPEG_QUALITY, static_cast<int>(uniform(rng, 35, 90))});
        m = cv::imdecode(bytes, cv::IMREAD_GRAYSCALE);
    }
    return m;
}

// The glyphs of one picture with their digits, where the cut found as many glyphs as digits.
void collect(unsigned index, Data& data, std::mutex& lock) {
    // Seeded from the index alone, so the generator's draws for a picture do not depend on the
    // thread that makes it or on the number of threads.
    std::mt19937 rng(kSeed + index);
    PrintedGrid g;
    const cv::Mat picture = randomPicture(rng, g);
    const import::GridCut cut = import::cutGrid(picture);
    // The loop below uses one index for both the printed grid and the cut one, so a cut of another
    // size would pair cells with the wrong numbers. A picture dropped here does not enter the cell
    // counts.
    if (cut.status != import::ImportResult::Status::Ok || cut.rows != g.rows || cut.cols != g.cols)
        return;
    std::vector<Sample> samples;
    long cells = 0, miscut = 0;
    for (int i = 0; i < g.rows * g.cols; ++i) {
        if (g.numbers[i] == 0 || cut.cells[i].black) continue;
        ++cells;
        const std::string digits = std::to_string(g.numbers[i]);
        // Without one glyph per digit there is no telling which glyph is which: a 27 cut as one
        // glyph has no single label. The cell is counted and gives no samples.
        if (cut.cells[i].glyphs.size() != digits.size()) {
            ++miscut;
            continue;
        }
        // Relies on the glyphs coming in reading order: for 27, glyph 0 is labelled 2 and glyph 1
        // is labelled 7.
        for (std::size_t k = 0; k < digits.size(); ++k) {
            Sample s;
            const cv::Mat& in = cut.cells[i].glyphs[k];
            std::copy(in.begin<float>(), in.end<float>(), s.x.begin());
            s.label = digits[k] - '0';
            samples.push_back(s);
        }
    }
    // Taken only now, so that the slow drawing and cutting run in parallel.
    std::lock_guard<std::mutex> hold(lock);
    // The split goes by whole pictures (9, 19, 29 and so on), so glyphs sharing one picture's
    // spoiling never fall on both sides.
    auto& into = index % 10 == 9 ? data.check : data.train;
    into.insert(into.end(), samples.begin(), samples.end());
    data.cells += cells;
    data.miscut += miscut;
}

// Both weight tables are stored row by row: w1[j * kGlyphInputs + i] joins input i to hidden unit
// j, and w2[k * kGlyphHidden + j] joins hidden unit j to digit k. All values start at zero. What
// weights() returns points into these vectors, so the net must outlive it and the vectors must
// keep their size.
struct Net {
    std::vector<float> w1 = std::vector<float>(kGlyphHidden * kGlyphInputs),
                       b1 = std::vector<float>(kGlyphHidden),
                       w2 = std::vector<float>(kDigitClasses * kGlyphHidden),
                       b2 = std::vector<float>(kDigitClasses);
    import::DigitWeights weights() const {return {w1.data(), b1.data(), w2.data(), b2.data()};
}
};  // namespace

// The percentage of the set read right, 0 for an empty set, measured with the import's own
// classifyGlyph. The confusion table has a row per true digit and a column per digit read; counts
// are added to it, so the caller must pass it zeroed.
double accuracy(const Net& net, const std::vector<Sample>& set,
                std::array<std::array<int, kDigitClasses>, kDigitClasses>* confusion = nullptr) {
    long right = 0;
    const import::DigitWeights w = net.weights();
    for (const Sample& s : set) {
        // This header only borrows the sample's floats without copying them; the cast is there
        // because cv::Mat takes no pointer to const.
        const cv::Mat in(1, kGlyphInputs, CV_32F, const_cast<float*>(s.x.data()));
        const int got = import::classifyGlyph(in, w).digit;
        right += got == s.label;
        if (confusion) ++(*confusion)[s.label][got];
    }
    return set.empty() ? 0 : 100.0 * right / set.size();
}

// Plain stochastic gradient descent with momentum on the cross-entropy, in small batches.
void train(Net& net, std::vector<Sample>& set, const std::vector<Sample>& check, int epochs) {
    std::mt19937 rng(kSeed);
    // A variance of 2 over the number of inputs keeps the signal's size steady through units that
    // cut off at zero. The weights must differ at the start, or the hidden units would all receive
    // the same gradient and stay alike. The biases stay at zero.
    std::normal_distribution<float> he1(0, std::sqrt(2.0f / kGlyphInputs)),
        he2(0, std::sqrt(2.0f / kGlyphHidden));
    for (float& v : net.w1) v = he1(rng);
    for (float& v : net.w2) v = he2(rng);
    // A second net serves as the store of velocities, as it has the same shapes and starts at
    // zero.
    Net velocity;
    const int batch = 32;
    std::vector<float> g1(net.w1.size()), gb1(kGlyphHidden), g2(net.w2.size()), gb2(kDigitClasses);
    for (int epoch = 0; epoch < epochs; ++epoch) {
        std::shuffle(set.begin(), set.end(), rng);
        // The rate falls along half a cosine: with 16 epochs it is 0.05 in the first, 0.025 at
        // epoch 8 and about 0.0005 in the last.
        const float rate = 0.05f * 0.5f * (1.0f + std::cos(3.14159265f * epoch / epochs));
        // Taken once an epoch, since the updates write into the same vectors in place and are seen
        // through it.
        const import::DigitWeights weights = net.weights();
        for (std::size_t start = 0; start < set.size(); start += batch) {
            std::fill(g1.begin(), g1.end(), 0.0f);
            std::fill(gb1.begin(), gb1.end(), 0.0f);
            std::fill(g2.begin(), g2.end(), 0.0f);
            std::fill(gb2.begin(), gb2.end(), 0.0f);
            const std::size_t end = std::min(set.size(), start + batch);
            for (std::size_t n = start; n < end; ++n) {
                const float* x = set[n].x.data();
                std::array<float, kGlyphHidden> h{};
                std::array<float, kDigitClasses> p{};
                import::digitForward(x, weights, h.data(), p.data());
                std::array<float, kGlyphHidden> dh{};
                for (int k = 0; k < kDigitClasses; ++k) {
                    // The gradient of the cross-entropy by a softmax score is the probability less
                    // the target: 0.7 on the right digit gives -0.3, and 0.2 on a wrong one gives
                    // 0.2.
                    const float d = p[k] - (k == set[n].label ? 1.0f : 0.0f);
                    gb2[k] += d;
                    for (int j = 0; j < kGlyphHidden; ++j) {
                        g2[k * kGlyphHidden + j] += d * h[j];
                        // Carries the error back through the output weights the forward pass used;
                        // they change only after the whole batch.
                        dh[j] += d * net.w2[k * kGlyphHidden + j];
                    }
                }
                for (int j = 0; j < kGlyphHidden; ++j) {
                    // A hidden unit cut off at zero passes no gradient back to its inputs.
                    if (h[j] <= 0) continue;
                    gb1[j] += dh[j];
                    float* row = &g1[j * kGlyphInputs];
                    for (int i = 0; i < kGlyphInputs; ++i) row[i] += dh[j] * x[i];
                }
            }
            // Divides by the batch's true length, as the last may be short: 100 glyphs leave a
            // final batch of 4.
            const float step = rate / static_cast<float>(end - start);
            // The velocity keeps nine tenths of itself at each step, so under a steady gradient it
            // grows to ten times a single step. The decay pulls weights towards zero and is passed
            // as 0 for the biases.
            const auto update = [&](std::vector<float>& w, std::vector<float>& v,
                                    const std::vector<float>& g, float decay) {
                for (std::size_t i = 0; i < w.size(); ++i) {
                    v[i] = 0.9f * v[i] - step * g[i] - rate * decay * w[i];
                    w[i] += v[i];
                }
            };
            update(net.w1, velocity.w1, g1, 1e-4f);
            update(net.b1, velocity.b1, gb1, 0);
            update(net.w2, velocity.w2, g2, 1e-4f);
            update(net.b2, velocity.b2, gb2, 0);
        }
        std::printf("epoch %2d: %.2f %% of the training glyphs, %.2f %% of the kept-apart ones\n",
                    epoch + 1, accuracy(net, set), accuracy(net, check));
        std::fflush(stdout);
    }
}

// False when the file cannot be opened or closed; closing is checked because buffered output may
// reach the disk only then.
bool write(const Net& net, const char* path) {
    std::FILE* f = std::fopen(path, "w");
    if (!f) return false;
    std::fprintf(
        f,
        "// The weights of the picture import's digit reader, written by "
        "tools/pictures/train_digits.cpp\n// (vekkura_train_digits); not to be edited by hand.\n");
    const auto array = [&](const char* name, const std::vector<float>& v) {
        std::fprintf(f, "constexpr float %s[] = {", name);
        for (std::size_t i = 0; i < v.size(); ++i)
            std::fprintf(f, "%s%.5g,", i % 12 == 0 ? "\n" : "", static_cast<double>(v[i]));
        std::fprintf(f, "\n};\n");
    };
    array("kHiddenWeights", net.w1);
    array("kHiddenBias", net.b1);
    array("kOutWeights", net.w2);
    array("kOutBias", net.b2);
    return std::fclose(f) == 0;
}

int run(const char* out, int pictures, int epochs) {
    Data data;
    std::mutex lock;
    std::vector<std::thread> workers;
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of 1.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 6u);
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            // The pictures are dealt out in strides: with 4 threads, worker 1 takes 1, 5, 9 and so
            // on, so no picture is drawn twice.
            for (unsigned i = t; i < static_cast<unsigned>(pictures); i += threads)
                collect(i, data, lock);
        });
    for (std::thread& w : workers) w.join();
    std::printf(
        "%d pictures: %ld numbered cells, %ld cut into another number of glyphs (%.2f %%); "
        "%zu glyphs to train on, %zu to check on\n",
        pictures, data.cells, data.miscut, 100.0 * data.miscut / std::max(1L, data.cells),
        data.train.size(), data.check.size());
    Net net;
    // Runs after the workers are joined, as it reads the data without the lock and shuffles the
    // training set in place.
    train(net, data.train, data.check, epochs);
    std::array<std::array<int, kDigitClasses>, kDigitClasses> confusion{};
    accuracy(net, data.check, &confusion);
    std::printf("kept-apart glyphs, digit: read as 0 .. 9\n");
    for (int d = 0; d < kDigitClasses; ++d) {
        std::printf("%d:", d);
        for (int k = 0; k < kDigitClasses; ++k) std::printf(" %5d", confusion[d][k]);
        std::printf("\n");
    }
    if (!write(net, out)) {
        std::fprintf(stderr, "cannot write %s\n", out);
        return 1;
    }
    return 0;
}

}  // namespace vekkura::bench
}  // namespace vekkura::bench

int main(int argc, char** argv) {
    // Must come before the application object, which chooses its platform plugin when it is built.
    // Without a display the offscreen one lets the drawing run.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application object has taken Qt's own options out of argc and argv.
    if (argc < 2) {
        std::fprintf(stderr, "usage: vekkura_train_digits OUT.inc [--pictures N] [--epochs E]\n");
        return 2;
    }
    int pictures = 400, epochs = 16;
    // Stopping one short of the end keeps argv[++i] in range; an option left without its value is
    // ignored, as are unknown words.
    for (int i = 2; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--pictures")) pictures = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--epochs")) epochs = std::atoi(argv[++i]);
    }
    return vekkura::bench::run(argv[1], pictures, epochs);
}
