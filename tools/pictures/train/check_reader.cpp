// Checks the picture import's reading of numbers on grids drawn in the typefaces of one split of
// tools/pictures/typefaces.txt (the held-out groups unless told), clean and as phone photos:
// per group, how many cells are read right, how many of the wrong ones are flagged, and how many
// cells are flagged in all.
//   vekkura_check_reader [--fonts DIR] [--split held-out|train] [--grids N] [--verbose]
//                        [--dump DIR] [--face TEXT] [--groups G,G]
//   vekkura_check_reader --pictures DIR [--fonts DIR]   writes the reader's test pictures
// DIR is the folder scripts/fetch-fonts.sh prints ($VEKKURA_FONTS, else build/fonts).
// The grids' seeds are none the trainer draws.
#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>

#include "import/picture_cut.h"
#include "import/picture_import.h"
#include "tools/pictures/render/puzzle_picture.h"
#include "tools/pictures/render/typeface_pool.h"
#include "tools/pictures/train/number_grid.h"
#include "tools/pictures/train/typefaces.h"

namespace vekkura::bench {
namespace {

// Base of the seeds used here. run() adds an offset of 0 or more to it and pictures() takes the
// number just below, so the test pictures share no seed with a checked grid.
constexpr unsigned kCheckSeed = 0xc4ec0000u;

// Counts for one picture, or summed with add() over a group or a kind of picture. With two 6x6
// grids, one misread in size and the other with 35 cells right, cells is 72 and sizedCells 36, so
// the right share is 48.61 % overall and 97.22 % among the sized.
struct Tally {
    long cells = 0, right = 0, wrong = 0, wrongFlagged = 0, flagged = 0;
    long sizedCells = 0, sizedRight = 0;  // in the grids whose size was read right
    // wrong, wrongFlagged and flagged count the cells of those grids only
    int grids = 0, sizeRight = 0;
    void add(const Tally& t) {
        cells += t.cells, right += t.right, wrong += t.wrong, wrongFlagged += t.wrongFlagged,
            flagged += t.flagged, grids += t.grids, sizeRight += t.sizeRight,
            sizedCells += t.sizedCells, sizedRight += t.sizedRight;
    }
};

// An empty whole gives 100 and no division by zero. A group with no wrong cells thus shows 100.0 %
// of them flagged, and the sized columns show 100 when no grid's size was read right.
double pct(double a, double b) { return b > 0 ? 100.0 * a / b : 100.0; }

struct Options {
    std::string fonts, split = "held-out", dump, face, groups, pictures;
    int grids = 2;
    bool verbose = false;
};

// Cuts the picture again to get at the cell's image. The cut may find fewer cells than the index
// asks for, or an empty one; both are passed over, since imwrite cannot write an empty image. The
// folder must exist already, as imwrite makes none.
void dumpCell(const cv::Mat& picture, int index, const std::string& name) {
    const import::GridCut cut = import::cutGrid(picture);
    if (index >= static_cast<int>(cut.cells.size()) || cut.cells[index].whole.empty()) return;
    cv::imwrite(name, cut.cells[index].whole);
}

void check(const PrintedGrid& g, const cv::Mat& picture, const import::ImportResult& r,
           const std::string& what, const Options& o, Tally& t) {
    ++t.grids;
    t.cells += g.rows * g.cols;
    // A failed import or a wrong size ends the count here: the loop below indexes r.cells by the
    // printed grid's cells, and with other dimensions the same index would mean another place. The
    // grid's cells stay in t.cells, so they lower the overall share but not the sized one.
    if (r.status != import::ImportResult::Status::Ok || r.rows != g.rows || r.cols != g.cols) {
        if (o.verbose)
            std::printf("  %s: grid %dx%d read as %dx%d\n", what.c_str(), g.rows, g.cols, r.rows,
                        r.cols);
        return;
    }
    ++t.sizeRight;
    t.sizedCells += g.rows * g.cols;
    for (int i = 0; i < g.rows * g.cols; ++i) {
        const import::ImportedCell& c = r.cells[i];
        const int n = g.numbers[i];
        // The number 0 stands for a black cell. A numbered cell is compared as text, so an empty
        // reading or one with an extra digit is wrong.
        const bool ok = n == 0 ? c.black : (!c.black && c.text == std::to_string(n));
        // Counted before the verdict, so a right cell that is flagged adds to it too; the needless
        // flags are flagged minus wrongFlagged.
        t.flagged += c.lowConfidence;
        if (ok) {
            ++t.right;
            ++t.sizedRight;
            continue;
        }
        ++t.wrong;
        t.wrongFlagged += c.lowConfidence;
        // Without --verbose the cell images are skipped along with the messages, even when --dump
        // is given; run() still saves the whole pictures.
        if (!o.verbose) continue;
        std::printf("  %s cell %d: want %d got %s'%s' conf %.3f%s\n", what.c_str(), i, n,
                    c.black ? "black " : "", c.text.c_str(), c.confidence,
                    c.lowConfidence ? " flagged" : "");
        if (!o.dump.empty())
            dumpCell(picture, i,
                     o.dump + "/" + what + "_" + std::to_string(i) + "_" + std::to_string(n) +
                         (c.lowConfidence ? "_f" : "") + ".png");
    }
}

void print(const std::string& name, const Tally& t) {
    std::printf("%-34s %5d %7ld %9.2f %9.2f %9.1f %9.2f %7.1f\n", name.c_str(), t.grids, t.cells,
                pct(t.right, t.cells), pct(t.sizedRight, t.sizedCells),
                pct(t.wrongFlagged, t.wrong), pct(t.flagged, t.sizedCells),
                pct(t.sizeRight, t.grids));
}

// The name must match in full. The pointer goes into `faces`, so it holds only while that vector
// lives unchanged.
const Typeface* faceNamed(const std::vector<Typeface>& faces, const std::string& name) {
    for (const Typeface& t : faces)
        if (t.name == name) return &t;
    std::fprintf(stderr, "no typeface %s\n", name.c_str());
    return nullptr;
}

// The reader's own test pictures (tests/import/pictures), in held-out typefaces: numbers centred
// and big, among them the digits a cut or a reader gets wrong most (a lone 8 and 4, 30 and 38,
// two 4s), on a clean page and a photo; numbers in the top-right corner; and a page with givens
// in its answer strip and in cells.
int pictures(const Options& o) {
    const std::vector<Typeface> faces = loadTypefaces(o.fonts);
    const Typeface* serif = faceNamed(faces, "Liberation Serif Regular");
    const Typeface* bold = faceNamed(faces, "Liberation Sans Bold");
    const Typeface* corner = faceNamed(faces, "M PLUS 1 Regular");
    const Typeface* gothic = faceNamed(faces, "BIZ UDGothic Regular");
    if (!serif || !bold || !corner || !gothic) return 1;
    // One generator serves all the pictures in turn, so adding, dropping or reordering a draw
    // changes the pictures after it.
    std::mt19937 rng(kCheckSeed - 1);
    // clang-format off
    const PrintedGrid hard{6, 6, { 8,  4, 30,  0, 38, 44,
                                  11,  0, 83, 48,  4,  8,
                                   0, 34, 88, 10,  0,  3,
                                  40, 18,  0, 81, 14, 33,
                                  80,  0, 43,  8, 31,  0,
                                  13, 84,  3,  0, 41, 20}};
    // clang-format on
    const auto style = [&](const Typeface& face, Place place, double share) {
        NumberStyle s;
        s.face = &face;
        s.cellPx = 42;
        s.place = place;
        s.digitShare = share;
        s.lineWidth = 1.0;
        s.borderWidth = 3.0;
        return s;
    };
    const auto save = [&](const std::string& name, const cv::Mat& picture, const PrintedGrid& g) {
        const std::string ext = name.find("photo") != std::string::npos ? ".jpg" : ".png";
        const std::vector<std::uint8_t> bytes = encode(picture, ext);
        // The name carries a subfolder such as grids/, which ofstream would not create.
        std::filesystem::create_directories(
            std::filesystem::path(o.pictures + "/" + name).parent_path());
        std::ofstream(o.pictures + "/" + name + ext, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        writeContents(o.pictures + "/" + name + ".txt", g);
    };
    save("grids/centred_serif_6x6", drawNumberGrid(hard, style(*serif, Place::Centre, 0.5), rng),
         hard);
    save("photos/centred_bold_photo_6x6",
         spoil(drawNumberGrid(hard, style(*bold, Place::Centre, 0.58), rng), Spoil::Photo, rng),
         hard);
    const PrintedGrid right = randomGrid(rng, 6, 7);
    save("grids/top_right_6x7", drawNumberGrid(right, style(*corner, Place::TopRight, 0.32), rng),
         right);
    PrintedGrid strip = randomGrid(rng, 7, 7);
    Givens givens;
    givens.face = gothic;
    givens.inCells = true;
    const char16_t kana[] = {u'ア', u'ヌ', u'ホ'};
    // Gives the kana to the first three different numbers in cell order, passing over black cells
    // and repeats: 5, 0, 5, 12, 3 gives them to 5, 12 and 3. The list's size is both the count so
    // far and the index of the next kana.
    for (int n : strip.numbers)
        if (n > 0 && givens.list.size() < std::size(kana) &&
            std::none_of(givens.list.begin(), givens.list.end(),
                         [&](const PrintedGiven& g) { return g.number == n; }))
            givens.list.push_back({n, kana[givens.list.size()]});
    save("pages/givens_7x7",
         drawNumberGrid(strip, style(*gothic, Place::Centre, 0.45), rng, givens), strip);
    // Has to follow the save above, which creates pages/.
    std::ofstream out(o.pictures + "/pages/givens_7x7.givens");
    for (const PrintedGiven& g : givens.list)
        out << g.number << ' ' << QString(QChar(g.kana)).toStdString() << '\n';
    return 0;
}

int run(const Options& o) {
    const std::vector<Typeface> faces = loadTypefaces(o.fonts);
    const bool heldOut = o.split == "held-out";
    std::map<std::string, std::map<std::string, Tally>> byKind;  // kind, group
    std::map<std::string, Tally> total;
    int used = 0;
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const Typeface& face = faces[f];
        // A list of groups overrides the split. The commas put round both sides make only whole
        // names match, so a group "mono" is not found in the list "monospace,serif".
        if (o.groups.empty()
                ? face.heldOut != heldOut
                : ("," + o.groups + ",").find("," + face.group + ",") == std::string::npos)
            continue;
        if (!o.face.empty() && face.name.find(o.face) == std::string::npos) continue;
        ++used;
        for (int i = 0; i < o.grids; ++i) {
            // The seed depends on the face's place in the whole list, skipped faces included, so
            // --face or --groups gives a face the same grids as a full run: face 3, grid 1 has
            // kCheckSeed + 3001. With up to 1000 grids a face, no two share a seed.
            std::mt19937 rng(kCheckSeed + static_cast<unsigned>(f * 1000 + i));
            std::uniform_int_distribution<int> side(6, 14);
            const PrintedGrid g = randomGrid(rng, side(rng), side(rng));
            const NumberStyle style = randomNumberStyle(face, rng);
            const cv::Mat clean = drawNumberGrid(g, style, rng);
            // Both kinds come from one drawing, so the gap between their figures is down to the
            // photo effects and the JPEG.
            for (const bool photo : {false, true}) {
                const cv::Mat picture = photo ? spoil(clean, Spoil::Photo, rng) : clean;
                const std::string kind = photo ? "photo" : "clean";
                const import::ImportResult r =
                    import::importPictureBytes(encode(picture, photo ? ".jpg" : ".png"));
                Tally t;
                const std::string what = kind + "_" + face.name + "_" + std::to_string(i);
                check(g, picture, r, what, o, t);
                // t starts afresh for each picture, so a single misread cell is enough to save it;
                // a wrong size leaves right at 0 and saves it too.
                if (!o.dump.empty() && t.right < t.cells)
                    cv::imwrite(o.dump + "/" + what + ".png", picture);
                byKind[kind][face.group].add(t);
                total[kind].add(t);
            }
        }
        std::fflush(stdout);
    }
    std::printf("%d faces of the %s groups, %d grids each\n", used, o.split.c_str(), o.grids);
    std::printf("%-34s %5s %7s %9s %9s %9s %9s %7s\n", "group", "grids", "cells", "right %",
                "sized r%", "wrong fl%", "flagged %", "size %");
    for (const auto& [kind, groups] : byKind) {
        for (const auto& [group, t] : groups) print(kind + " " + group, t);
        print(kind + " all", total[kind]);
    }
    return 0;
}

}  // namespace
}  // namespace vekkura::bench

int main(int argc, char** argv) {
    // Must be set before QGuiApplication is built, which picks its platform then and could not
    // start on a desktop one without a display. A platform the user has set is kept.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    vekkura::bench::Options o;
    o.fonts = vekkura::bench::TypefacePool::defaultFontsDir();
    for (int i = 1; i < argc; ++i) {
        // Steps i past the value, so that it is not then read as an option itself. At the end of
        // the line it gives an empty string, which makes --grids 0 and leaves --pictures unset.
        const auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (!std::strcmp(argv[i], "--fonts")) o.fonts = next();
        else if (!std::strcmp(argv[i], "--split")) o.split = next();
        else if (!std::strcmp(argv[i], "--grids")) o.grids = std::atoi(next().c_str());
        else if (!std::strcmp(argv[i], "--dump")) o.dump = next();
        else if (!std::strcmp(argv[i], "--face")) o.face = next();
        else if (!std::strcmp(argv[i], "--groups")) o.groups = next();
        else if (!std::strcmp(argv[i], "--pictures")) o.pictures = next();
        else if (!std::strcmp(argv[i], "--verbose")) o.verbose = true;
    }
    return o.pictures.empty() ? vekkura::bench::run(o) : vekkura::bench::pictures(o);
}
