/*
 * Makes the benchmark's samples, each an encoded picture with the grid and givens it shows.
 * drawAll shares the picture numbers out among threads, and draw builds each picture from its own
 * random generator: grid, page style, printed page, then a photo, a spoiled scan or a plain PNG.
 * saveSample and readSaved are the two ends of one file format, so names and field order must
 * change in both.
 */
#include "bench/import/samples.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

#include <opencv2/imgproc.hpp>

#include "bench/import/test_pictures.h"
#include "tools/pictures/render/puzzle_picture.h"

namespace vekkura::bench {

namespace {

double uniform(std::mt19937& rng, double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(rng);
}

void strongCurl(PhotoStyle& s, std::mt19937& rng) { s.curl = uniform(rng, 0.04, 0.08); }
void deepShadow(PhotoStyle& s, std::mt19937& rng) { s.shadow = uniform(rng, 0.35, 0.55); }

}  // namespace

// A kind's place in this table goes into its pictures' seeds (see drawAll), so inserting or moving
// a row changes the pictures of the rows it shifts. A share of 3 turns a count of 40 into 12
// pictures.
const Kind kKinds[] = {
    {"grid-200", Source::Grid, 200, false, 1, 10, 99.5, nullptr},
    {"scan-300", Source::Scan, 300, false, 1, 10, 99.5, nullptr},
    {"scan-150", Source::Scan, 150, false, 1, 10, 99.5, nullptr},
    {"scan-tilted", Source::Scan, 200, false, 1, 10, 99.0, nullptr},
    {"photo-page", Source::Photo, 0, false, 1, 10, 99.0, nullptr},
    {"photo-close", Source::Photo, 0, true, 1, 10, 99.0, nullptr},
    {"photo-curl", Source::Photo, 0, true, 1, 10, 99.0, strongCurl},
    {"photo-shadow", Source::Photo, 0, false, 1, 10, 99.0, deepShadow},
    {"photo-48mp", Source::Photo, 0, false, 2, 3, 99.0, nullptr},
};

namespace {

// The picture `index` of a kind, drawn from its own seed so that it does not depend on the
// order the threads draw in.
Sample draw(const Kind& k, int index, const TypefacePool& faces,
            const std::vector<std::string>& groups, std::mt19937 rng) {
    Sample s;
    // Groups take turns, and the numbers' place changes after a full round: with 3 groups,
    // pictures 0 to 2 are top-left and 3 to 5 centred. The list must not be empty, as its size is
    // a divisor.
    s.group = groups[index % groups.size()];
    s.place =
        (index / static_cast<int>(groups.size())) % 2 ? NumberPlace::Centred : NumberPlace::TopLeft;
    std::uniform_int_distribution<int> side(8, 22);
    s.grid = magazineGrid(rng, side(rng), side(rng));
    PageStyle style = randomPageStyle(faces, s.group, s.place, k.dpi, rng);
    style.page = k.source != Source::Grid;
    s.face = style.digits->name;
    s.package = style.digits->package;
    if (k.source == Source::Photo) {
        PhotoStyle photo = randomPhotoStyle(k.closeUp, rng, k.scale);
        if (k.adjust) k.adjust(photo, rng);
        // Photo kinds have a dpi of 0 in the table; the real one follows from the finished photo
        // style, so it is set after adjust and before printing.
        style.dpi = photoDpi(photo, pageGeometry(s.grid, style));
        const PrintedPage page = printPage(s.grid, style, faces, rng);
        s.givens = page.givens;
        const cv::Mat picture = takePhoto(page, photo, rng);
        s.size = picture.size();
        s.file = encodeJpeg(picture, photo.quality);
        s.ext = ".jpg";
        return s;
    }
    const PrintedPage page = printPage(s.grid, style, faces, rng);
    s.givens = page.givens;
    cv::Mat picture = page.picture;
    if (std::string(k.name) == "scan-tilted") {
        // A page laid crooked on the scanner, a soft focus, the sensor's noise, JPEG 70.
        cv::Mat m = cv::getRotationMatrix2D(cv::Point2f(picture.cols / 2.0f, picture.rows / 2.0f),
                                            uniform(rng, -5, 5), 1.0);
        cv::warpAffine(picture, picture, m, picture.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                       cv::Scalar(255));
        cv::GaussianBlur(picture, picture, cv::Size(0, 0), uniform(rng, 0.4, 0.8));
        // Noise can be negative, so it is added in signed 16 bits and clipped on return to 8:
        // white 255 plus 4 stays 255, minus 4 becomes 251.
        cv::Mat n(picture.size(), CV_16S), wide;
        cv::RNG(rng()).fill(n, cv::RNG::NORMAL, 0, uniform(rng, 2, 6));
        picture.convertTo(wide, CV_16S);
        wide += n;
        wide.convertTo(picture, CV_8U);
        s.file = encodeJpeg(picture, 70);
        s.ext = ".jpg";
    } else {
        s.file = encode(picture, ".png");
        s.ext = ".png";
    }
    s.size = picture.size();
    return s;
}

std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::vector<Sample> drawAll(const Kind& k, int count, const TypefacePool& faces,
                            const std::vector<std::string>& groups, int threads, int seed) {
    // Sized up front, so each thread can fill the elements it claimed without a lock.
    std::vector<Sample> out(count);
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    // The subtraction needs k to be an element of kKinds, not a copy. For scan-150, at index 2,
    // seed 900000 gives 920000, and picture 5 draws from 920005; kinds stay apart up to 10000
    // pictures each.
    const int seedBase = seed + static_cast<int>(&k - kKinds) * 10000;
    for (int t = 0; t < std::max(1, threads); ++t)
        pool.emplace_back([&] {
            for (int i = next++; i < count; i = next++)
                out[i] = draw(k, i, faces, groups, std::mt19937(seedBase + i));
        });
    for (std::thread& t : pool) t.join();
    return out;
}

std::vector<Sample> readSaved(const Kind& k, const std::string& dir) {
    std::vector<Sample> out;
    for (int i = 0;; ++i) {
        const std::string name = dir + "/" + k.name + "_" + std::to_string(i);
        std::ifstream info(name + ".info"), contents(name + ".txt");
        // The first number lacking either file ends the list, so a gap hides the pictures after
        // it.
        if (!info || !contents) break;
        Sample s;
        int centred = 0;
        info >> s.ext >> s.group >> centred >> std::ws;
        // The typeface's name may hold spaces, so it takes the rest of the line.
        std::getline(info, s.face);
        s.place = centred ? NumberPlace::Centred : NumberPlace::TopLeft;
        contents >> s.grid.rows >> s.grid.cols;
        std::string t;
        while (contents >> t) s.grid.numbers.push_back(t == "#" ? 0 : std::stoi(t));
        std::ifstream givens(name + ".givens");
        Given g;
        while (givens >> g.number >> g.kana) s.givens.push_back(g);
        s.file = readBytes(name + s.ext);
        out.push_back(std::move(s));
    }
    return out;
}

// writeFile comes first because it makes the folder, which the streams for .givens and .info do
// not.
void saveSample(const Sample& s, const std::string& name) {
    writeFile(name + s.ext, s.file);
    writeContents(name + ".txt", s.grid);
    writeGivens(name + ".givens", s.givens);
    std::ofstream(name + ".info") << s.ext << ' ' << s.group << ' '
                                  << (s.place == NumberPlace::Centred) << ' ' << s.face << '\n';
}

}  // namespace vekkura::bench
