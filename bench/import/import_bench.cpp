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

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/import/samples.h"
#include "bench/import/tally.h"
#include "bench/import/test_pictures.h"
#include "import/picture_cut.h"
#include "import/picture_import.h"

namespace vekkura::bench {
namespace {

struct Options {
    int count = 40, threads = 6;
    // The pictures' seeds start here; the figures are measured on seeds none of the tuning used.
    int seed = 900000;
    std::string split = "held-out", only, saveDir, fromDir, fontsDir;
    bool verbose = false, drawOnly = false, cutOnly = false;
};

// The typefaces the pictures are drawn in and their groups of the split (none when the pictures
// are read from a folder); false when there are none to draw in.
bool loadFaces(const Options& o, TypefacePool& faces, std::vector<std::string>& groups) {
    if (!o.fromDir.empty()) {
        std::printf("pictures of %s\n", o.fromDir.c_str());
        return true;
    }
    std::string error;
    faces = TypefacePool::load(TypefacePool::defaultList(), o.fontsDir, error);
    if (faces.all().empty()) {
        std::fprintf(stderr, "vekkura_import_bench: %s\n", error.c_str());
        return false;
    }
    groups = faces.groups(o.split);
    if (groups.empty()) {
        std::fprintf(stderr, "vekkura_import_bench: no typefaces in the split %s\n",
                     o.split.c_str());
        return false;
    }
    std::printf("typefaces: %s groups", o.split.c_str());
    for (const std::string& g : groups) std::printf(" %s", g.c_str());
    std::printf("; numbers top-left and centred in turn\n");
    return true;
}

// What one kind's pictures came to: in all, by typeface group and by where the numbers sit,
// and for the first photos read again with their cells cut at full resolution.
struct KindFigures {
    Tally kind, atFull, sameReduced;
    std::map<std::string, Tally> byGroup, byPlace;
    // Summed over the kinds: clean pages (grids and scans) and photos by where the numbers sit,
    // and each font package.
    std::map<std::string, Tally> across;
};

// Cells right, wrong cells flagged and cells flagged, summed over the kinds.
void printAcross(const std::map<std::string, Tally>& across) {
    std::printf("over all kinds:\n");
    for (const auto& [name, t] : across)
        std::printf("  %-36s %5d pictures  cells %6.2f %%  wrong flagged %5.1f %% (%ld of %ld)  "
                    "flagged %5.2f %%\n",
                    name.c_str(), t.pictures, pct(t.right, t.cells), pct(t.wrongFlagged, t.wrong),
                    t.wrongFlagged, t.wrong, pct(t.flagged, t.cells));
}

// A picture read and the cells it read wrong (--verbose).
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

// Picture `i` of a kind read, timed and checked into the kind's figures.
void readSample(const Kind& k, int i, const Sample& s, const Options& o, KindFigures& f) {
    const auto start = std::chrono::steady_clock::now();
    const import::ImportResult r = o.cutOnly ? cutOnly(s.file) : import::importPictureBytes(s.file);
    Tally t;
    t.seconds.push_back(since(start));
    check(s, r, t);
    const bool photo = k.source == Source::Photo && !o.cutOnly;
    if (photo && i < kMemorySamples) t.memoryMb = helperMemoryMb(s.file, s.ext);
    // The same photo with its cells cut at the picture's full resolution, for comparison.
    if (photo && i < kFullSamples) {
        Tally full;
        const auto again = std::chrono::steady_clock::now();
        const import::ImportResult atFull =
            import::importPictureBytes(s.file, import::CutOptions{1e9});
        full.seconds.push_back(since(again));
        check(s, atFull, full);
        f.atFull.add(full);
        f.sameReduced.add(t);
    }
    f.kind.add(t);
    f.byGroup[s.group].add(t);
    f.byPlace[s.place == NumberPlace::Centred ? "centred" : "top-left"].add(t);
    f.across[std::string(k.source == Source::Photo ? "photos" : "clean") +
             (s.place == NumberPlace::Centred ? ", centred" : ", top-left")]
        .add(t);
    f.across["package " + s.package].add(t);
    if (o.verbose) printPicture(k, i, s, r, t.seconds[0]);
}

// The kind's rows: the kind against its goals, then by typeface group and by where the numbers
// sit, and the photos at full resolution. Whether the kind's goals are met.
bool printKind(const Kind& k, const KindFigures& f) {
    const bool photo = k.source == Source::Photo;
    printRow(k.name, f.kind, photo);
    bool met = pct(f.kind.right, f.kind.cells) >= k.cellGoal;
    for (const auto& [group, t] : f.byGroup) met = met && pct(t.sizeRight, t.pictures) >= kSizeGoal;
    const double secondsGoal = k.scale == 2 ? kSeconds48 : kSeconds12;
    if (photo)
        met = met && median(f.kind.seconds) <= secondsGoal && f.kind.memoryMb <= kMemoryGoalMb;
    std::printf("  goal cells >= %.1f, size >= %.0f%s: %s\n", k.cellGoal, kSizeGoal,
                photo ? (k.scale == 2 ? ", <= 1.5 s, <= 300 MB" : ", <= 1 s, <= 300 MB") : "",
                met ? "met" : "NOT MET");
    for (const auto* by : {&f.byGroup, &f.byPlace})
        for (const auto& [label, t] : *by) {
            printRow(("  " + label).c_str(), t, photo);
            std::printf("\n");
        }
    if (f.atFull.pictures > 0)
        std::printf(
            "  cells cut at full resolution, first %d: cells %.2f %% (cut as above: %.2f %%), "
            "median %.2f s (%.2f s)\n",
            f.atFull.pictures, pct(f.atFull.right, f.atFull.cells),
            pct(f.sameReduced.right, f.sameReduced.cells), median(f.atFull.seconds),
            median(f.sameReduced.seconds));
    std::fflush(stdout);
    return met;
}

// The figures over all kinds against their goals, and which goals are not met.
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
    TypefacePool faces;
    std::vector<std::string> groups;
    if (!loadFaces(o, faces, groups)) return 1;
    std::printf("%-22s %5s %7s %9s %9s %8s %8s %8s %8s %7s\n", "pictures", "count", "size %",
                "cells %", "flagged%", "asked %", "givens%", "median s", "max s", "mem MB");
    Tally all;
    std::map<std::string, Tally> across;
    std::vector<std::string> notMet;
    for (const Kind& k : kKinds) {
        if (!o.only.empty() && o.only != k.name) continue;
        const std::vector<Sample> samples =
            o.fromDir.empty()
                ? drawAll(k, std::max(1, o.count * k.share / 10), faces, groups, o.threads, o.seed)
                : readSaved(k, o.fromDir);
        if (samples.empty()) continue;
        KindFigures f;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            if (!o.saveDir.empty())
                saveSample(samples[i], o.saveDir + "/" + k.name + "_" + std::to_string(i));
            if (!o.drawOnly) readSample(k, static_cast<int>(i), samples[i], o, f);
        }
        if (!printKind(k, f)) notMet.push_back(k.name);
        all.add(f.kind);
        for (const auto& [name, t] : f.across) across[name].add(t);
    }
    printAcross(across);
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

}  // namespace
}  // namespace vekkura::bench

int main(int argc, char** argv) {
    // Before anything is loaded: the process that measures the helper stays small.
    if (argc > 2 && !std::strcmp(argv[1], vekkura::bench::kPeakOf))
        return vekkura::bench::peakOf(argv + 2);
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
