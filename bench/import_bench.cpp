// The picture import measured on magazine-like pages in typefaces it was not trained or tuned on:
// scans, and phone photos of the whole page on a table or held over the grid. Per kind of picture
// and per typeface group: how often the grid size is right, how many cells are read right, how
// many wrong cells are flagged, how many cells the user is asked to check, how many printed givens
// are read, how long it takes and how much memory the import helper needs.
//   vekkura_import_bench [--count N]       the figures, N pictures per kind (40)
//   --split train|held-out                 the typefaces to measure on (held-out: the goals')
//   --only KIND   one kind;  --verbose   every picture and wrong cell
//   --save DIR    the pictures, each with its contents (.txt) and givens (.givens);  --draw-only
//                 with --save: the pictures only, nothing read
//   --from DIR    the pictures --save wrote, instead of drawing them again
//   --cut-only    the grid found and cut, black squares called, nothing read: cells right are
//                 the black-or-white calls
//   --threads T   pictures drawn on T threads (6); the import itself always runs on one
//   --seed S      the first picture's seed (else one that no tuning used)
//   --fonts DIR   the folder of scripts/fetch-fonts.sh (else VEKKURA_FONTS, else build/fonts)
//   --typefaces   lists the typefaces found, by split and group
//   vekkura_import_bench --pictures DIR    writes the tests' small pictures with their contents
#include <QGuiApplication>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "import/picture_cut.h"
#include "import/picture_import.h"
#include "tools/pictures/render/page_picture.h"
#include "tools/pictures/render/phone_photo.h"
#include "tools/pictures/render/puzzle_picture.h"
#include "tools/pictures/render/typeface_pool.h"

namespace vekkura::bench {
namespace {

enum class Source { Grid, Scan, Photo };

struct Kind {
    const char* name;
    Source source;
    double dpi;       // scans
    bool closeUp;     // photos
    int scale;        // photos: 2 for 48 megapixels
    int share;        // the kind's pictures, per 10 of the count
    double cellGoal;  // percent
    // Spoils the style drawn at random, for the kinds that stress one thing.
    void (*adjust)(PhotoStyle&, std::mt19937&);
};

double uniform(std::mt19937& rng, double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(rng);
}

void strongCurl(PhotoStyle& s, std::mt19937& rng) { s.curl = uniform(rng, 0.04, 0.08); }
void deepShadow(PhotoStyle& s, std::mt19937& rng) { s.shadow = uniform(rng, 0.35, 0.55); }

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
constexpr double kSizeGoal = 99.0, kFlaggedGoal = 98.0, kAskedGoal = 5.0, kGivensGoal = 95.0;
constexpr double kSeconds12 = 1.0, kSeconds48 = 1.5, kMemoryGoalMb = 300;
// The photos whose helper's memory is measured, and those read again at full resolution.
constexpr int kMemorySamples = 4, kFullSamples = 10;

// One picture to read, with what it shows.
struct Sample {
    std::string group, face, package;
    NumberPlace place = NumberPlace::TopLeft;
    PrintedGrid grid;
    std::vector<Given> givens;
    std::vector<std::uint8_t> file;
    std::string ext;
    cv::Size size;
};

struct Tally {
    long cells = 0, right = 0, wrong = 0, wrongFlagged = 0, flagged = 0;
    int pictures = 0, sizeRight = 0, givens = 0, givensRight = 0;
    std::vector<double> seconds;
    double memoryMb = 0;
    void add(const Tally& t) {
        cells += t.cells, right += t.right, wrong += t.wrong, wrongFlagged += t.wrongFlagged;
        flagged += t.flagged, pictures += t.pictures, sizeRight += t.sizeRight;
        givens += t.givens, givensRight += t.givensRight;
        seconds.insert(seconds.end(), t.seconds.begin(), t.seconds.end());
        memoryMb = std::max(memoryMb, t.memoryMb);
    }
};

double since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

double pct(double a, double b) { return b > 0 ? 100.0 * a / b : 100.0; }

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool blackOnly = false;  // --cut-only: a cell is right when its black-or-white call is

bool cellRight(int n, const import::ImportedCell& cell) {
    if (blackOnly) return cell.black == (n == 0);
    return n == 0 ? cell.black : (!cell.black && cell.text == std::to_string(n));
}

void check(const Sample& s, const import::ImportResult& r, Tally& t) {
    const PrintedGrid& g = s.grid;
    ++t.pictures;
    t.cells += g.rows * g.cols;
    t.givens += static_cast<int>(s.givens.size());
    // A given is read right when the import gives its number the printed kana.
    for (const Given& given : s.givens)
        t.givensRight += std::any_of(r.givens.begin(), r.givens.end(), [&](const auto& read) {
            return read.number == given.number && read.kana == given.kana;
        });
    if (r.status != import::ImportResult::Status::Ok || r.rows != g.rows || r.cols != g.cols) {
        t.wrong += g.rows * g.cols;  // every cell of a wrong grid counts as wrong and unflagged
        return;
    }
    ++t.sizeRight;
    for (int row = 0; row < g.rows; ++row)
        for (int col = 0; col < g.cols; ++col) {
            const auto& cell = r.cell(col, row);
            t.flagged += cell.lowConfidence;
            if (cellRight(g.at(col, row), cell)) {
                ++t.right;
            } else {
                ++t.wrong;
                t.wrongFlagged += cell.lowConfidence;
            }
        }
}

// The peak resident memory of the import helper reading `file`, in MB; 0 when it cannot run.
double helperMemoryMb(const std::vector<std::uint8_t>& file, const std::string& ext) {
    char path[] = "/tmp/vekkura_import_bench_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return 0;
    const std::string picture = std::string(path) + ext;
    close(fd);
    std::rename(path, picture.c_str());
    {
        std::ofstream out(picture, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()),
                  static_cast<std::streamsize>(file.size()));
    }
    double mb = 0;
    std::fflush(stdout);  // else the child's copy of the buffer is printed twice
    const pid_t child = fork();
    if (child == 0) {
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(127);
        execl(VEKKURA_IMPORT_HELPER, VEKKURA_IMPORT_HELPER, "--cells", picture.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child > 0) {
        int status = 0;
        rusage use{};
        if (wait4(child, &status, 0, &use) == child && WIFEXITED(status) &&
            WEXITSTATUS(status) != 127)
            mb = use.ru_maxrss / 1024.0;
    }
    std::remove(picture.c_str());
    return mb;
}

void writeContents(const std::string& path, const PrintedGrid& g);
void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The givens of a picture, a line "number kana" each.
void writeGivens(const std::string& path, const std::vector<Given>& givens) {
    std::ofstream out(path);
    for (const Given& g : givens) out << g.number << ' ' << g.kana << '\n';
}

struct Options {
    int count = 40, threads = 6;
    // The pictures' seeds start here; the figures are measured on seeds none of the tuning used.
    int seed = 900000;
    std::string split = "held-out", only, saveDir, fromDir, fontsDir;
    bool verbose = false, drawOnly = false, cutOnly = false;
};

// The picture `index` of a kind, drawn from its own seed so that it does not depend on the
// order the threads draw in.
Sample draw(const Kind& k, int index, const TypefacePool& faces,
            const std::vector<std::string>& groups, std::mt19937 rng) {
    Sample s;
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

std::vector<Sample> drawAll(const Kind& k, int count, const TypefacePool& faces,
                            const std::vector<std::string>& groups, int threads, int seed) {
    std::vector<Sample> out(count);
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    const int seedBase = seed + static_cast<int>(&k - kKinds) * 10000;
    for (int t = 0; t < std::max(1, threads); ++t)
        pool.emplace_back([&] {
            for (int i = next++; i < count; i = next++)
                out[i] = draw(k, i, faces, groups, std::mt19937(seedBase + i));
        });
    for (std::thread& t : pool) t.join();
    return out;
}

std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pictures of a kind that --save wrote into `dir`, with what they show.
std::vector<Sample> readSaved(const Kind& k, const std::string& dir) {
    std::vector<Sample> out;
    for (int i = 0;; ++i) {
        const std::string name = dir + "/" + k.name + "_" + std::to_string(i);
        std::ifstream info(name + ".info"), contents(name + ".txt");
        if (!info || !contents) break;
        Sample s;
        int centred = 0;
        info >> s.ext >> s.group >> centred >> std::ws;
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

// The grid cut without reading its digits: its size, and each cell's black-or-white call.
import::ImportResult cutOnly(const std::vector<std::uint8_t>& file){import::ImportResult r;
cv::setNumThreads(1);  // as the import reads
const cv::Mat gray = cv::imdecode(file, cv::IMREAD_GRAYSCALE);
const import::GridCut cut = import::cutGrid(gray);
r.status = cut.status;
r.message = cut.message;
if (cut.status != import::ImportResult::Status::Ok) return r;
r.rows = cut.rows;
r.cols = cut.cols;
for (const import::CellCut& c : cut.cells) {
    import::ImportedCell cell;
    cell.black = c.black;
    cell.lowConfidence = c.confidence < import::kLowConfidence;
    r.cells.push_back(cell);
}
return r;
}  // namespace

void printRow(const char* label, const Tally& t, bool memory) {
    char givens[16] = "-";
    if (t.givens) std::snprintf(givens, sizeof givens, "%.1f", pct(t.givensRight, t.givens));
    std::printf("%-22s %5d %7.1f %9.2f %9.1f %8.2f %8s %8.2f %8.2f", label, t.pictures,
                pct(t.sizeRight, t.pictures), pct(t.right, t.cells), pct(t.wrongFlagged, t.wrong),
                pct(t.flagged, t.cells), givens, median(t.seconds),
                t.seconds.empty() ? 0.0 : *std::max_element(t.seconds.begin(), t.seconds.end()));
    if (memory && t.memoryMb > 0) std::printf(" %7.0f", t.memoryMb);
    else std::printf(" %7s", "-");
}

// Cells right, wrong cells flagged and cells flagged of pictures of every kind, grouped.
void printAcross(const char* title, const std::map<std::string, Tally>& tallies) {
    std::printf("%s:\n", title);
    for (const auto& [name, t] : tallies)
        std::printf("  %-28s %5d pictures  cells %6.2f %%  wrong flagged %5.1f %% (%ld of %ld)  "
                    "flagged %5.2f %%\n",
                    name.c_str(), t.pictures, pct(t.right, t.cells), pct(t.wrongFlagged, t.wrong),
                    t.wrongFlagged, t.wrong, pct(t.flagged, t.cells));
}

// One picture read, and each of its cells read wrong.
void printPicture(const Kind& k, int i, const Sample& s, const import::ImportResult& r,
                  double seconds) {
    std::printf("  %s #%d %s (%s, %s) %dx%d %dx%d px: found %dx%d %s %.2f s\n", k.name, i,
                s.group.c_str(), s.face.c_str(),
                s.place == NumberPlace::Centred ? "centred" : "top-left", s.grid.rows, s.grid.cols,
                s.size.width, s.size.height, r.rows, r.cols, r.message.c_str(), seconds);
    if (r.rows == s.grid.rows && r.cols == s.grid.cols)
        for (int row = 0; row < r.rows; ++row)
            for (int col = 0; col < r.cols; ++col) {
                const auto& c = r.cell(col, row);
                const int n = s.grid.at(col, row);
                if (!cellRight(n, c))
                    std::printf("    (%d,%d) want %d got %s'%s' conf %.2f%s\n", col, row, n,
                                c.black ? "black " : "", c.text.c_str(), c.confidence,
                                c.lowConfidence ? " flagged" : "");
            }
    std::fflush(stdout);
}

// A kind's figures, in all and per group; whether its goals are met.
bool printKind(const Kind& k, const Tally& kind, const std::map<std::string, Tally>& byGroup,
               const Tally& atFull, const Tally& sameReduced) {
    printRow(k.name, kind, k.source == Source::Photo);
    const double cells = pct(kind.right, kind.cells);
    bool met = cells >= k.cellGoal;
    for (const auto& [group, t] : byGroup)
        met = met && pct(t.sizeRight, t.pictures) >= kSizeGoal;
    const double secondsGoal = k.scale == 2 ? kSeconds48 : kSeconds12;
    if (k.source == Source::Photo)
        met = met && median(kind.seconds) <= secondsGoal && kind.memoryMb <= kMemoryGoalMb;
    std::printf("  goal cells >= %.1f, size >= %.0f%s: %s\n", k.cellGoal, kSizeGoal,
                k.source == Source::Photo
                    ? (k.scale == 2 ? ", <= 1.5 s, <= 300 MB" : ", <= 1 s, <= 300 MB")
                    : "",
                met ? "met" : "NOT MET");
    for (const auto& [group, t] : byGroup) {
        printRow(("  " + group).c_str(), t, k.source == Source::Photo);
        std::printf("\n");
    }
    if (atFull.pictures > 0)
        std::printf(
            "  cells cut at full resolution, first %d: cells %.2f %% (cut as above: "
            "%.2f %%), median %.2f s (%.2f s)\n",
            atFull.pictures, pct(atFull.right, atFull.cells),
            pct(sameReduced.right, sameReduced.cells), median(atFull.seconds),
            median(sameReduced.seconds));
    std::fflush(stdout);
    return met;
}

// The figures over all kinds, and the goals not met.
void printTotals(const Tally& all, std::vector<std::string>& notMet) {
    const double flagged = pct(all.wrongFlagged, all.wrong), asked = pct(all.flagged, all.cells);
    std::printf(
        "all kinds: %ld of %ld wrong cells flagged (%.1f %%, goal >= %.0f %%), %.2f %% of "
        "all cells flagged (goal <= %.0f %%)\n",
        all.wrongFlagged, all.wrong, flagged, kFlaggedGoal, asked, kAskedGoal);
    const double givensRead = pct(all.givensRight, all.givens);
    std::printf("givens printed: %d; read right: %d (%.1f %%, goal >= %.0f %%)\n", all.givens,
                all.givensRight, givensRead, kGivensGoal);
    if (givensRead < kGivensGoal) notMet.push_back("givens read");
    if (flagged < kFlaggedGoal) notMet.push_back("wrong cells flagged");
    if (asked > kAskedGoal) notMet.push_back("cells flagged");
    std::printf("goals %s", notMet.empty() ? "met\n" : "NOT met:");
    for (const std::string& n : notMet) std::printf(" %s", n.c_str());
    if (!notMet.empty()) std::printf("\n");
}

int figures(const Options& o) {
    std::string error;
    TypefacePool faces;
    std::vector<std::string> groups;
    if (o.fromDir.empty()) {
        faces = TypefacePool::load(TypefacePool::defaultList(), o.fontsDir, error);
        if (faces.all().empty()) {
            std::fprintf(stderr, "vekkura_import_bench: %s\n", error.c_str());
            return 1;
        }
        groups = faces.groups(o.split);
        if (groups.empty()) {
            std::fprintf(stderr, "vekkura_import_bench: no typefaces in the split %s\n",
                         o.split.c_str());
            return 1;
        }
        std::printf("typefaces: %s groups", o.split.c_str());
        for (const std::string& g : groups) std::printf(" %s", g.c_str());
        std::printf("; numbers top-left and centred in turn\n");
    } else {
        std::printf("pictures of %s\n", o.fromDir.c_str());
    }
    std::printf("%-22s %5s %7s %9s %9s %8s %8s %8s %8s %7s\n", "pictures", "count", "size %",
                "cells %", "flagged%", "asked %", "givens%", "median s", "max s", "mem MB");
    Tally all;
    // Across the kinds: clean pages (grids and scans) and photos by where the numbers stand, and
    // each font package of the split.
    std::map<std::string, Tally> byPlace, byPackage;
    std::vector<std::string> notMet;
    for (const Kind& k : kKinds) {
        if (!o.only.empty() && o.only != k.name) continue;
        const std::vector<Sample> samples =
            o.fromDir.empty()
                ? drawAll(k, std::max(1, o.count * k.share / 10), faces, groups, o.threads, o.seed)
                : readSaved(k, o.fromDir);
        const int count = static_cast<int>(samples.size());
        if (count == 0) continue;
        Tally kind, atFull, sameReduced;
        std::map<std::string, Tally> byGroup;
        for (int i = 0; i < count; ++i) {
            const Sample& s = samples[i];
            if (!o.saveDir.empty()) {
                const std::string name = o.saveDir + "/" + k.name + "_" + std::to_string(i);
                writeFile(name + s.ext, s.file);
                writeContents(name + ".txt", s.grid);
                writeGivens(name + ".givens", s.givens);
                std::ofstream(name + ".info")
                    << s.ext << ' ' << s.group << ' ' << (s.place == NumberPlace::Centred) << ' '
                    << s.face << '\n';
            }
            if (o.drawOnly) continue;
            const auto start = std::chrono::steady_clock::now();
            const import::ImportResult r =
                o.cutOnly ? cutOnly(s.file) : import::importPictureBytes(s.file);
            Tally t;
            t.seconds.push_back(since(start));
            check(s, r, t);
            if (k.source == Source::Photo && i < kMemorySamples && !o.cutOnly)
                t.memoryMb = helperMemoryMb(s.file, s.ext);
            // The same photo with its cells cut at the picture's full resolution, for comparison.
            if (k.source == Source::Photo && i < kFullSamples && !o.cutOnly) {
                Tally reduced = t, full;
                const auto again = std::chrono::steady_clock::now();
                const import::ImportResult f =
                    import::importPictureBytes(s.file, import::CutOptions{1e9});
                full.seconds.push_back(since(again));
                check(s, f, full);
                atFull.add(full);
                sameReduced.add(reduced);
            }
            kind.add(t);
            byGroup[s.group].add(t);
            const bool photo = k.source == Source::Photo;
            byPlace[std::string(photo ? "photos" : "clean") +
                    (s.place == NumberPlace::Centred ? ", centred" : ", top-left")]
                .add(t);
            byPackage[s.package].add(t);
            if (o.verbose) printPicture(k, i, s, r, t.seconds[0]);
        }
        if (!printKind(k, kind, byGroup, atFull, sameReduced)) notMet.push_back(k.name);
        all.add(kind);
    }
    printAcross("by where the numbers stand", byPlace);
    printAcross("by font package", byPackage);
    printTotals(all, notMet);
    return 0;  // the figures are reported, not enforced
}

int listTypefaces(const std::string& fontsDir) {
    std::string error;
    const TypefacePool faces = TypefacePool::load(TypefacePool::defaultList(), fontsDir, error);
    if (faces.all().empty()) {
        std::fprintf(stderr, "vekkura_import_bench: %s\n", error.c_str());
        return 1;
    }
    for (const PoolFace& f : faces.all())
        std::printf("%-9s %-11s %-28s %-40s %3d %s\n", f.split.c_str(), f.group.c_str(),
                    f.package.c_str(), f.name.c_str(), f.weight, f.kana ? "kana" : "");
    return 0;
}

void writeContents(const std::string& path, const PrintedGrid& g) {
    std::ofstream out(path);
    out << g.rows << ' ' << g.cols << '\n';
    for (int r = 0; r < g.rows; ++r) {
        for (int c = 0; c < g.cols; ++c)
            out << (c ? " " : "") << (g.at(c, r) ? std::to_string(g.at(c, r)) : "#");
        out << '\n';
    }
}

// Into its kind's folder (grids/, pages/, photos/, …), made when missing.
void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Pictures of whole pages for the tests, in typefaces held out of training: a clean page with
// centred numbers and givens in the strip, one with givens in the cells too, a phone's photo of
// a page on a table (at a quarter of a phone's resolution, to keep the file small), a page with
// two grids, and grids of more cells than are read.
int pagePictures(const std::string& dir, const std::string& fontsDir) {
    std::string error;
    const TypefacePool faces = TypefacePool::load(TypefacePool::defaultList(), fontsDir, error);
    if (faces.all().empty()) {
        std::fprintf(stderr, "vekkura_import_bench: %s\n", error.c_str());
        return 1;
    }
    std::mt19937 rng(20261221);
    const auto save = [&](const std::string& name, const std::string& ext, const cv::Mat& picture,
                          const PrintedPage& page, int quality) {
        writeFile(dir + "/" + name + ext,
                  ext == ".jpg" ? encodeJpeg(picture, quality) : encode(picture, ".png"));
        writeContents(dir + "/" + name + ".txt", page.grid);
        writeGivens(dir + "/" + name + ".givens", page.givens);
    };
    {
        const PrintedGrid g = magazineGrid(rng, 9, 10);
        PageStyle style = randomPageStyle(faces, "bizud", NumberPlace::Centred, 150, rng);
        style.givens = 2;
        style.givensInCells = false;
        style.frame = false;
        const PrintedPage page = printPage(g, style, faces, rng);
        save("pages/page_centred_9x10", ".png", page.picture, page, 0);
    }
    {
        const PrintedGrid g = magazineGrid(rng, 8, 8);
        PageStyle style = randomPageStyle(faces, "liberation", NumberPlace::TopLeft, 150, rng);
        style.givens = 3;
        style.givensInCells = true;
        const PrintedPage page = printPage(g, style, faces, rng);
        save("pages/page_givens_in_cells_8x8", ".png", page.picture, page, 0);
    }
    {
        // A soft shadow across the page and a gentle curl; the table a dark one.
        const PrintedGrid g = magazineGrid(rng, 8, 9);
        PageStyle style = randomPageStyle(faces, "mplus", NumberPlace::Centred, 150, rng);
        PhotoStyle photo = randomPhotoStyle(false, rng);
        photo.width = 1008;
        photo.height = 1344;
        photo.share = 0.85;
        photo.shadow = 0.45;
        photo.curl = 0.03;
        photo.blur = 0.6;
        photo.table = Table::Wood;
        style.dpi = photoDpi(photo, pageGeometry(g, style));
        const PrintedPage page = printPage(g, style, faces, rng);
        save("photos/photo_page_8x9", ".jpg", takePhoto(page, photo, rng), page, 70);
    }
    {
        // A big grid above a small one: the big one is read, and both are seen.
        const PrintedGrid big = randomGrid(rng, 9, 9), small = randomGrid(rng, 5, 6);
        const cv::Mat top = printGrid(big, PrintStyle{150, false, false}, rng);
        const cv::Mat bottom = printGrid(small, PrintStyle{150, true, false}, rng);
        cv::Mat page(top.rows + bottom.rows, top.cols, CV_8U, cv::Scalar(255));
        top.copyTo(page(cv::Rect(0, 0, top.cols, top.rows)));
        bottom.copyTo(page(cv::Rect(0, top.rows, bottom.cols, bottom.rows)));
        writeFile(dir + "/pages/two_grids_9x9_5x6.png", encode(page, ".png"));
        writeContents(dir + "/pages/two_grids_9x9_5x6.txt", big);
    }
    // As many cells as are read, and more: never read as a smaller grid.
    {
        const PrintedGrid g = randomGrid(rng, 60, 60);
        writeFile(dir + "/limits/grid_60x60.png",
                  encode(printGrid(g, PrintStyle{40, false, false}, rng), ".png"));
    }
    for (const int side : {61, 100}) {
        const PrintedGrid g = randomGrid(rng, side, side);
        writeFile(dir + "/limits/too_many_cells_" + std::to_string(side) + ".png",
                  encode(printGrid(g, PrintStyle{40, false, false}, rng), ".png"));
    }
    return 0;
}

// Small pictures of known content for the tests.
int pictures(const std::string& dir, const std::string& fontsDir) {
    std::mt19937 rng(20261220);
    struct Item {
        const char* name;
        int rows, cols, dpi;
        bool mincho;
        Spoil spoil;
        const char* ext;
    };
    const Item items[] = {
        {"grids/clean_gothic_6x7", 6, 7, 150, false, Spoil::None, ".png"},
        {"grids/clean_mincho_5x5", 5, 5, 150, true, Spoil::None, ".png"},
        {"grids/rotated_7x6", 7, 6, 150, false, Spoil::Rotate, ".png"},
        {"photos/photo_6x6", 6, 6, 150, false, Spoil::Photo, ".jpg"},
    };
    for (const Item& it : items) {
        const PrintedGrid g = randomGrid(rng, it.rows, it.cols);
        const PrintStyle style{it.dpi, it.mincho, false};
        writeFile(dir + "/" + it.name + it.ext,
                  encode(spoil(printGrid(g, style, rng), it.spoil, rng), it.ext));
        writeContents(dir + "/" + it.name + ".txt", g);
    }
    // A page of text with no grid on it.
    PrintedGrid none{1, 1, {1}};
    cv::Mat page = printGrid(none, PrintStyle{100, false, true}, rng);
    writeFile(dir + "/limits/no_grid.png",
              encode(page(cv::Rect(0, 0, page.cols, page.rows / 3)), ".png"));
    // Every digit alone and in both places of a two-digit number, for the digit reader's tests.
    const PrintedGrid digits{
        4, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 21, 32, 43, 54, 65, 76, 87, 98, 19, 60}};
    const struct {
        const char* name;
        int dpi;
        bool mincho;
        Spoil spoil;
    } sheets[] = {{"digits/digits_gothic_4x5", 150, false, Spoil::None},
                  {"digits/digits_mincho_4x5", 150, true, Spoil::None},
                  {"digits/digits_blurred_mincho_4x5", 200, true, Spoil::Blur}};
    for (const auto& sheet : sheets) {
        const PrintStyle style{sheet.dpi, sheet.mincho, false};
        writeFile(dir + "/" + sheet.name + ".png",
                  encode(spoil(printGrid(digits, style, rng), sheet.spoil, rng), ".png"));
        writeContents(dir + "/" + sheet.name + ".txt", digits);
    }
    // A photo spoiled beyond the measured kinds (small IPAMincho digits, blurred once more): the
    // reader leaves cells to check on it, for the window's tests of that list.
    const PrintedGrid smudged = randomGrid(rng, 6, 6);
    cv::Mat photo = spoil(printGrid(smudged, PrintStyle{150, true, false}, rng), Spoil::Photo, rng);
    cv::GaussianBlur(photo, photo, cv::Size(0, 0), 0.9);
    writeFile(dir + "/photos/smudged_6x6.jpg", encode(photo, ".jpg"));
    writeContents(dir + "/photos/smudged_6x6.txt", smudged);
    return pagePictures(dir, fontsDir);
}

}  // namespace vekkura::bench
}  // namespace vekkura::bench

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The import is measured on one core, Tesseract's OpenMP threads included (they spin while
    // they wait, and only slow a shared machine down).
    qputenv("OMP_THREAD_LIMIT", "1");
    QGuiApplication app(argc, argv);
    vekkura::bench::Options o;
    o.fontsDir = vekkura::bench::TypefacePool::defaultFontsDir();
    bool list = false;
    std::string pictureDir;
    for (int i = 1; i < argc; ++i) {
        const auto is = [&](const char* name) { return !std::strcmp(argv[i], name); };
        const bool value = i + 1 < argc;
        if (is("--pictures") && value) pictureDir = argv[++i];
        if (is("--count") && value) o.count = std::atoi(argv[++i]);
        else if (is("--threads") && value) o.threads = std::atoi(argv[++i]);
        else if (is("--seed") && value) o.seed = std::atoi(argv[++i]);
        else if (is("--split") && value) o.split = argv[++i];
        else if (is("--only") && value) o.only = argv[++i];
        else if (is("--save") && value) o.saveDir = argv[++i];
        else if (is("--fonts") && value) o.fontsDir = argv[++i];
        else if (is("--verbose")) o.verbose = true;
        else if (is("--draw-only")) o.drawOnly = true;
        else if (is("--cut-only")) o.cutOnly = true;
        else if (is("--from") && value) o.fromDir = argv[++i];
        else if (is("--typefaces")) list = true;
    }
    if (list) return vekkura::bench::listTypefaces(o.fontsDir);
    if (!pictureDir.empty()) return vekkura::bench::pictures(pictureDir, o.fontsDir);
    vekkura::bench::blackOnly = o.cutOnly;
    return vekkura::bench::figures(o);
}
