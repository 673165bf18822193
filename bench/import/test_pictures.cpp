#include "bench/import/test_pictures.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include <opencv2/imgproc.hpp>

#include "tools/pictures/render/phone_photo.h"
#include "tools/pictures/render/typeface_pool.h"

namespace vekkura::bench {

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void writeGivens(const std::string& path, const std::vector<Given>& givens) {
    std::ofstream out(path);
    for (const Given& g : givens) out << g.number << ' ' << g.kana << '\n';
}

namespace {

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

}  // namespace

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
