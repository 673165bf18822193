// The picture import measured on printed grids and photo-like spoilings of them: how many cells
// are read right, how often the grid size is, how many wrong cells are flagged, how long it takes.
//   vekkura_import_bench [--count N]        the figures, N pictures per kind (50)
//   vekkura_import_bench --pictures DIR     writes the tests' small pictures with their contents
//   --only KIND    one kind of pictures;  --verbose    every wrong cell, and the pictures in /tmp
//   --dump DIR     with --verbose: each wrong cell's cut digits, enlarged, as a PNG in DIR
#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "tools/pictures/puzzle_picture.h"
#include "import/picture_cut.h"
#include "import/picture_import.h"

namespace vekkura::bench {
namespace {

struct Kind {
    Spoil spoil;
    int dpi;
    double cellGoal, sizeGoal;  // percent
};

struct Tally {
    long cells = 0, right = 0, wrong = 0, wrongFlagged = 0, flagged = 0;
    int pictures = 0, sizeRight = 0;
    double seconds = 0, slowest = 0;
};

double since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

void check(const PrintedGrid& g, const import::ImportResult& r, Tally& t) {
    ++t.pictures;
    t.cells += g.rows * g.cols;
    if (r.status != import::ImportResult::Status::Ok || r.rows != g.rows || r.cols != g.cols) {
        t.wrong += g.rows * g.cols;  // every cell of a wrong grid counts as wrong and unflagged
        return;
    }
    ++t.sizeRight;
    for (int row = 0; row < g.rows; ++row)
        for (int col = 0; col < g.cols; ++col) {
            const auto& cell = r.cell(col, row);
            const int n = g.at(col, row);
            const bool ok = n == 0 ? cell.black : (!cell.black && cell.text == std::to_string(n));
            t.flagged += cell.lowConfidence;
            if (ok) {
                ++t.right;
            } else {
                ++t.wrong;
                t.wrongFlagged += cell.lowConfidence;
            }
        }
}

double pct(double a, double b) { return b > 0 ? 100.0 * a / b : 100.0; }

bool verbose = false;
std::string only, dumpDir;

// The cut cell of a wrongly read one, enlarged, for a look at what went wrong.
void dumpCell(const cv::Mat& picture, int col, int row, int n, int index, Spoil s) {
    const import::GridCut cut = import::cutGrid(picture);
    if (cut.rows == 0) return;
    const import::CellCut& c = cut.cells[row * cut.cols + col];
    if (c.whole.empty()) return;
    cv::Mat big;
    cv::resize(c.whole, big, cv::Size(), 6, 6, cv::INTER_NEAREST);
    cv::imwrite(dumpDir + "/" + spoilName(s) + std::to_string(index) + "_" + std::to_string(col) +
                    "_" + std::to_string(row) + "_" + std::to_string(n) + "_" +
                    std::to_string(c.glyphs.size()) + ".png",
                big);
}

int figures(int count) {
    const Kind kinds[] = {
        {Spoil::None, 150, 99.8, 100},  {Spoil::None, 300, 99.8, 100},
        {Spoil::Rotate, 200, 99, 98},   {Spoil::Perspective, 200, 99, 98},
        {Spoil::Light, 200, 99, 98},    {Spoil::Blur, 200, 99, 98},
        {Spoil::Noise, 200, 99, 98},    {Spoil::Jpeg, 200, 99, 98},
        {Spoil::PageText, 200, 99, 98}, {Spoil::Photo, 200, 99, 98},
    };
    std::printf("%-14s %4s %5s %9s %8s %10s %9s %8s %8s  goals (cells, size, flagged)\n",
                "pictures", "dpi", "count", "cells %", "size %", "flagged %", "low %", "mean ms",
                "max ms");
    Tally allWrong;
    bool met = true;
    for (const Kind& k : kinds) {
        if (!only.empty() && only != spoilName(k.spoil)) continue;
        std::mt19937 rng(1000 + static_cast<int>(k.spoil) * 17 + k.dpi);
        std::uniform_int_distribution<int> side(8, 20);
        Tally t;
        for (int i = 0; i < count; ++i) {
            const PrintedGrid g = randomGrid(rng, side(rng), side(rng));
            const PrintStyle style{k.dpi, i % 2 == 1,
                                   k.spoil == Spoil::PageText || k.spoil == Spoil::Photo};
            const cv::Mat picture = spoil(printGrid(g, style, rng), k.spoil, rng);
            const std::vector<std::uint8_t> file =
                encode(picture, k.spoil == Spoil::Jpeg ? ".jpg" : ".png");
            const auto start = std::chrono::steady_clock::now();
            const import::ImportResult r = import::importPictureBytes(file);
            const double s = since(start);
            t.seconds += s;
            t.slowest = std::max(t.slowest, s);
            check(g, r, t);
            if (verbose) {
                std::printf("  %s #%d: %dx%d found %dx%d status %d %s\n", spoilName(k.spoil), i,
                            g.rows, g.cols, r.rows, r.cols, static_cast<int>(r.status),
                            r.message.c_str());
                if (r.rows == g.rows && r.cols == g.cols)
                    for (int row = 0; row < g.rows; ++row)
                        for (int col = 0; col < g.cols; ++col) {
                            const auto& c = r.cell(col, row);
                            const int n = g.at(col, row);
                            const bool ok =
                                n == 0 ? c.black : (!c.black && c.text == std::to_string(n));
                            if (!ok) {
                                std::printf("    (%d,%d) want %d got %s'%s' conf %.2f\n", col, row,
                                            n, c.black ? "black " : "", c.text.c_str(),
                                            c.confidence);
                                if (!dumpDir.empty()) dumpCell(picture, col, row, n, i, k.spoil);
                            }
                        }
                cv::imwrite("/tmp/imp_" + std::string(spoilName(k.spoil)) + std::to_string(k.dpi) +
                                "_" + std::to_string(i) + ".png",
                            picture);
            }
        }
        allWrong.wrong += t.wrong;
        allWrong.wrongFlagged += t.wrongFlagged;
        const double cells = pct(t.right, t.cells), size = pct(t.sizeRight, t.pictures);
        const double flagged = pct(t.wrongFlagged, t.wrong);
        const bool ok = cells >= k.cellGoal && size >= k.sizeGoal && flagged >= 90.0;
        met = met && ok;
        std::printf(
            "%-14s %4d %5d %9.2f %8.1f %10.1f %9.2f %8.0f %8.0f  >= %.1f, >= %.0f, >= 90  %s\n",
            spoilName(k.spoil), k.dpi, t.pictures, cells, size, flagged, pct(t.flagged, t.cells),
            1000 * t.seconds / t.pictures, 1000 * t.slowest, k.cellGoal, k.sizeGoal,
            ok ? "met" : "NOT MET");
        std::fflush(stdout);
    }
    std::printf("wrong cells flagged low-confidence, all kinds: %ld of %ld (%.1f %%)\n",
                allWrong.wrongFlagged, allWrong.wrong, pct(allWrong.wrongFlagged, allWrong.wrong));

    // The time goal: a 20 x 20 grid at 300 dpi, once the reader is loaded.
    std::mt19937 rng(7);
    const PrintedGrid g = randomGrid(rng, 20, 20);
    const std::vector<std::uint8_t> file =
        encode(printGrid(g, PrintStyle{300, false, false}, rng), ".png");
    std::vector<double> times;
    for (int i = 0; i < 10; ++i) {
        const auto start = std::chrono::steady_clock::now();
        import::importPictureBytes(file);
        times.push_back(since(start));
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    std::printf(
        "20 x 20 at 300 dpi (%zu KB PNG): median %.0f ms, slowest %.0f ms  goal <= 1000 ms %s\n",
        file.size() / 1024, 1000 * median, 1000 * times.back(), median <= 1.0 ? "met" : "NOT MET");
    std::printf("all goals %s\n", met && median <= 1.0 ? "met" : "NOT met");
    return 0;  // the figures are reported, not enforced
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

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Small pictures of known content for the tests.
int pictures(const std::string& dir) {
    std::mt19937 rng(20261220);
    struct Item {
        const char* name;
        int rows, cols, dpi;
        bool mincho;
        Spoil spoil;
        const char* ext;
    };
    const Item items[] = {
        {"clean_gothic_6x7", 6, 7, 150, false, Spoil::None, ".png"},
        {"clean_mincho_5x5", 5, 5, 150, true, Spoil::None, ".png"},
        {"rotated_7x6", 7, 6, 150, false, Spoil::Rotate, ".png"},
        {"photo_6x6", 6, 6, 150, false, Spoil::Photo, ".jpg"},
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
    writeFile(dir + "/no_grid.png", encode(page(cv::Rect(0, 0, page.cols, page.rows / 3)), ".png"));
    // Every digit alone and in both places of a two-digit number, for the digit reader's tests.
    const PrintedGrid digits{
        4, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 21, 32, 43, 54, 65, 76, 87, 98, 19, 60}};
    const struct {
        const char* name;
        int dpi;
        bool mincho;
        Spoil spoil;
    } sheets[] = {{"digits_gothic_4x5", 150, false, Spoil::None},
                  {"digits_mincho_4x5", 150, true, Spoil::None},
                  {"digits_blurred_mincho_4x5", 200, true, Spoil::Blur}};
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
    writeFile(dir + "/smudged_6x6.jpg", encode(photo, ".jpg"));
    writeContents(dir + "/smudged_6x6.txt", smudged);
    return 0;
}

}  // namespace
}  // namespace vekkura::bench

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int count = 50;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--pictures") && i + 1 < argc)
            return vekkura::bench::pictures(argv[i + 1]);
        if (!std::strcmp(argv[i], "--count") && i + 1 < argc) count = std::atoi(argv[++i]);
        if (!std::strcmp(argv[i], "--verbose")) vekkura::bench::verbose = true;
        if (!std::strcmp(argv[i], "--dump") && i + 1 < argc) vekkura::bench::dumpDir = argv[++i];
        if (!std::strcmp(argv[i], "--only") && i + 1 < argc) vekkura::bench::only = argv[++i];
    }
    return vekkura::bench::figures(count);
}
