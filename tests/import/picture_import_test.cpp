// The picture import on small printed grids and pages of known content, and on files that hold
// none. The pictures and their contents come from `vekkura_import_bench --pictures DIR` and,
// those of grids in typefaces the reader was not trained on and the page with givens, from
// `vekkura_check_reader --pictures DIR`; damaged.png is the first 400 bytes of
// clean_gothic_6x7.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>

#include "import/picture_cut.h"
#include "import/picture_import.h"

namespace vekkura::import {
namespace {

const std::string kDir = VEKKURA_PICTURES;
// The rows of givens_7x7.png above its answer strip: the grid and a little paper under it.
constexpr int kGivensGridBottom = 345;

// What a picture shows: its counts and, row by row, each cell's number or "#" for black.
struct Contents {
    int rows = 0, cols = 0;
    std::vector<std::string> cells;
};

Contents contentsOf(const std::string& name) {
    std::ifstream in(kDir + "/" + name + ".txt");
    Contents c;
    in >> c.rows >> c.cols;
    std::string t;
    while (in >> t) c.cells.push_back(t);
    return c;
}

// A test's name for a picture: its file name without folder and extension.
std::string testName(const std::string& file) {
    const std::size_t from = file.rfind('/') + 1;
    return file.substr(from, file.find('.', from) - from);
}

std::vector<std::uint8_t> bytesOf(const std::string& file) {
    std::ifstream in(kDir + "/" + file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The cells read wrong, as "(col,row) want got" lines.
std::string wrongCells(const Contents& want, const ImportResult& got, bool onlyUnflagged) {
    std::ostringstream out;
    for (int r = 0; r < want.rows; ++r)
        for (int c = 0; c < want.cols; ++c) {
            const std::string& w = want.cells[r * want.cols + c];
            const ImportedCell& g = got.cell(c, r);
            const bool right = w == "#" ? g.black : !g.black && g.text == w;
            if (!right && !(onlyUnflagged && g.lowConfidence))
                out << "(" << c << "," << r << ") " << w << " " << (g.black ? "#" : g.text) << "\n";
        }
    return out.str();
}

struct Picture {
    const char* name;
    const char* ext;
    // Cells read wrong at most, and of them not flagged low-confidence at most: what the reader
    // reaches on these small 150 dpi pictures (the benchmark measures it on many more).
    int mostWrong, mostUnflagged;
};

int lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

class KnownPicture : public testing::TestWithParam<Picture> {};

TEST_P(KnownPicture, GridAndCellsAreRead) {
    const Picture& p = GetParam();
    const Contents want = contentsOf(p.name);
    const ImportResult got = importPictureBytes(bytesOf(std::string(p.name) + p.ext));
    ASSERT_EQ(got.status, ImportResult::Status::Ok) << got.message;
    EXPECT_TRUE(got.message.empty());
    ASSERT_EQ(got.rows, want.rows);
    ASSERT_EQ(got.cols, want.cols);
    ASSERT_EQ(got.cells.size(), want.cells.size());
    const std::string wrong = wrongCells(want, got, false), unflagged = wrongCells(want, got, true);
    EXPECT_LE(lines(wrong), p.mostWrong) << wrong;
    EXPECT_LE(lines(unflagged), p.mostUnflagged) << "read wrong and not flagged:\n" << unflagged;
    for (int i = 0; i < want.rows * want.cols; ++i) {
        // Black squares are found, and carry no text.
        EXPECT_EQ(got.cells[i].black, want.cells[i] == "#") << "cell " << i;
        if (got.cells[i].black) {
            EXPECT_EQ(got.cells[i].text, "");
        }
    }
    // No answer strip under the grid: no givens, and no cell takes a kana.
    EXPECT_TRUE(got.givens.empty());
    for (const ImportedCell& c : got.cells) EXPECT_EQ(c.kana, "");
}

INSTANTIATE_TEST_SUITE_P(Pictures, KnownPicture,
                         testing::Values(Picture{"grids/clean_gothic_6x7", ".png", 0, 0},
                                         Picture{"grids/clean_mincho_5x5", ".png", 0, 0},
                                         Picture{"grids/rotated_7x6", ".png", 0, 0},
                                         Picture{"photos/photo_6x6", ".jpg", 1, 0},
                                         // Typefaces the reader was not trained on, numbers
                                         // centred and big (a lone 8 and 4, 30, 38, 44 among
                                         // them), clean and as a photo, or in the top-right
                                         // corner (from `vekkura_check_reader --pictures DIR`).
                                         Picture{"grids/centred_serif_6x6", ".png", 0, 0},
                                         Picture{"photos/centred_bold_photo_6x6", ".jpg", 1, 0},
                                         Picture{"grids/top_right_6x7", ".png", 0, 0}),
                         [](const auto& info) { return testName(info.param.name); });

// Pages as a magazine prints them and a phone photographs them, in typefaces the digit reader
// never learnt: the grid is found (not the page, its frame, nor the answer strip under the grid)
// at its size, with every black square, also under the photo's soft shadow. How many numbers
// are read right the benchmark measures, on many more.
class PagePicture : public testing::TestWithParam<std::pair<const char*, int>> {};

TEST_P(PagePicture, TheGridAndItsBlackSquaresAreFound) {
    const std::string file = GetParam().first;
    const Contents want = contentsOf(file.substr(0, file.rfind('.')));
    const ImportResult got = importPictureBytes(bytesOf(file));
    ASSERT_EQ(got.status, ImportResult::Status::Ok) << got.message;
    ASSERT_EQ(got.rows, want.rows);
    ASSERT_EQ(got.cols, want.cols);
    for (int i = 0; i < want.rows * want.cols; ++i)
        EXPECT_EQ(got.cells[i].black, want.cells[i] == "#") << "cell " << i;
    EXPECT_EQ(got.gridsSeen, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Pages, PagePicture,
                         testing::Values(std::pair{"pages/page_centred_9x10.png", 1},
                                         std::pair{"pages/page_givens_in_cells_8x8.png", 1},
                                         std::pair{"photos/photo_page_8x9.jpg", 1},
                                         std::pair{"pages/two_grids_9x9_5x6.png", 2}),
                         [](const auto& info) { return testName(info.param.first); });

TEST(PictureImport, UnderASoftShadowWhiteCellsStayWhite) {
    // The clean 6 x 7 grid with the light falling to 40 % across two cells, as the edge of a
    // hand's shadow: white cells in the dark are darker than the paper two cells away.
    cv::Mat picture = cv::imdecode(bytesOf("grids/clean_gothic_6x7.png"), cv::IMREAD_GRAYSCALE);
    for (int x = 0; x < picture.cols; ++x) {
        const double f = std::clamp((x - 0.45 * picture.cols) / (0.2 * picture.cols), 0.0, 1.0);
        picture.col(x) *= 1.0 - 0.6 * f;
    }
    std::vector<std::uint8_t> png;
    cv::imencode(".png", picture, png);
    const Contents want = contentsOf("grids/clean_gothic_6x7");
    const ImportResult got = importPictureBytes(png);
    ASSERT_EQ(got.status, ImportResult::Status::Ok) << got.message;
    ASSERT_EQ(got.rows, want.rows);
    ASSERT_EQ(got.cols, want.cols);
    for (int i = 0; i < want.rows * want.cols; ++i)
        EXPECT_EQ(got.cells[i].black, want.cells[i] == "#") << "cell " << i;
}

TEST(PictureImport, OfTwoGridsTheLargerIsReadAndWhereItIsSaid) {
    // two_grids_9x9_5x6.png: the 9 x 9 grid above, the 5 x 6 one below it.
    const ImportResult r = importPictureBytes(bytesOf("pages/two_grids_9x9_5x6.png"));
    ASSERT_EQ(r.status, ImportResult::Status::Ok);
    EXPECT_EQ(r.gridsSeen, 2);
    EXPECT_LT(r.gridY, 0.5f);
    EXPECT_GT(r.gridX, 0.3f);
    EXPECT_LT(r.gridX, 0.7f);
}

TEST(PictureImport, GridsOfMoreThanSixtyCellsASideAreRefusedNeverReadSmaller) {
    // The grid alone: reading 3,600 numbers of 40 dpi would take the test half a minute.
    const GridCut most =
        cutGrid(cv::imdecode(bytesOf("limits/grid_60x60.png"), cv::IMREAD_GRAYSCALE));
    ASSERT_EQ(most.status, ImportResult::Status::Ok) << most.message;
    EXPECT_EQ(most.rows, kMaxCells);
    EXPECT_EQ(most.cols, kMaxCells);
    for (const int side : {61, 100}) {
        SCOPED_TRACE(side);
        const ImportResult r =
            importPictureBytes(bytesOf("limits/too_many_cells_" + std::to_string(side) + ".png"));
        EXPECT_EQ(r.status, ImportResult::Status::TooManyCells);
        EXPECT_EQ(r.rows, side);
        EXPECT_EQ(r.cols, side);
        EXPECT_TRUE(r.cells.empty());
    }
}

// The givens a picture prints ("number kana" lines), by number.
std::vector<std::pair<int, std::string>> givensOf(const std::string& name) {
    std::ifstream in(kDir + "/" + name + ".givens");
    std::vector<std::pair<int, std::string>> out;
    int n = 0;
    std::string kana;
    while (in >> n >> kana) out.emplace_back(n, kana);
    std::sort(out.begin(), out.end());
    return out;
}

// Pages with givens in their answer strip, some also in cells: the givens are read, and every
// cell of a given's number reads as that number, whether it shows the number or the kana.
class GivensPage : public testing::TestWithParam<const char*> {};

TEST_P(GivensPage, GivensAreReadAndTheirCellsTakeTheirNumbers) {
    const std::string file = GetParam(), name = file.substr(0, file.rfind('.'));
    const Contents want = contentsOf(name);
    const auto givens = givensOf(name);
    ASSERT_FALSE(givens.empty());
    const ImportResult got = importPictureBytes(bytesOf(file));
    ASSERT_EQ(got.status, ImportResult::Status::Ok) << got.message;
    ASSERT_EQ(got.cells.size(), want.cells.size());
    ASSERT_EQ(got.givens.size(), givens.size());
    for (std::size_t k = 0; k < givens.size(); ++k) {
        SCOPED_TRACE(givens[k].second);
        EXPECT_EQ(got.givens[k].number, givens[k].first);
        EXPECT_EQ(got.givens[k].kana, givens[k].second);
    }
    for (std::size_t i = 0; i < want.cells.size(); ++i)
        for (const auto& [number, kana] : givens)
            if (want.cells[i] == std::to_string(number)) {
                EXPECT_EQ(got.cells[i].text, want.cells[i]) << "cell " << i;
                EXPECT_TRUE(got.cells[i].kana.empty() || got.cells[i].kana == kana) << "cell " << i;
            }
}

INSTANTIATE_TEST_SUITE_P(Pages, GivensPage,
                         testing::Values("pages/givens_7x7.png", "pages/page_centred_9x10.png",
                                         "pages/page_givens_in_cells_8x8.png",
                                         "photos/photo_page_8x9.jpg"),
                         [](const auto& info) { return testName(info.param); });

TEST(PictureImport, GivensAreReadFromTheStripAndFoundInTheirCells) {
    // Three givens in the answer strip, their kana also in the cells of their numbers.
    const Contents want = contentsOf("pages/givens_7x7");
    const auto givens = givensOf("pages/givens_7x7");
    ASSERT_EQ(givens.size(), 3u);
    const ImportResult got = importPictureBytes(bytesOf("pages/givens_7x7.png"));
    ASSERT_EQ(got.status, ImportResult::Status::Ok) << got.message;
    ASSERT_EQ(got.cells.size(), want.cells.size());
    ASSERT_EQ(got.givens.size(), givens.size());
    for (std::size_t k = 0; k < givens.size(); ++k) {
        SCOPED_TRACE(givens[k].second);
        EXPECT_EQ(got.givens[k].number, givens[k].first);
        EXPECT_EQ(got.givens[k].kana, givens[k].second);
        EXPECT_FALSE(got.givens[k].lowConfidence);
    }
    EXPECT_EQ(wrongCells(want, got, false), "");
    for (std::size_t i = 0; i < want.cells.size(); ++i) {
        const auto given = std::find_if(givens.begin(), givens.end(), [&](const auto& g) {
            return std::to_string(g.first) == want.cells[i];
        });
        EXPECT_EQ(got.cells[i].kana, given == givens.end() ? "" : given->second) << "cell " << i;
    }
}

TEST(PictureImport, AKanaInACellWithoutAStripIsListed) {
    // The same page cut off above its answer strip: the cells showing a kana cannot know their
    // number, and are listed to check.
    const cv::Mat page = cv::imread(kDir + "/pages/givens_7x7.png", cv::IMREAD_GRAYSCALE);
    ASSERT_FALSE(page.empty());
    std::vector<std::uint8_t> bytes;
    cv::imencode(".png", page.rowRange(0, kGivensGridBottom), bytes);
    const ImportResult got = importPictureBytes(bytes);
    ASSERT_EQ(got.status, ImportResult::Status::Ok) << got.message;
    EXPECT_TRUE(got.givens.empty());
    const Contents want = contentsOf("pages/givens_7x7");
    const auto givens = givensOf("pages/givens_7x7");
    int kanaCells = 0;
    for (std::size_t i = 0; i < want.cells.size(); ++i)
        if (std::any_of(givens.begin(), givens.end(),
                        [&](const auto& g) { return std::to_string(g.first) == want.cells[i]; })) {
            ++kanaCells;
            EXPECT_TRUE(got.cells[i].lowConfidence) << "cell " << i;
        }
    EXPECT_GE(kanaCells, 3);
}

TEST(PictureImport, PageWithoutGridIsNoGrid) {
    const ImportResult r = importPictureBytes(bytesOf("limits/no_grid.png"));
    EXPECT_EQ(r.status, ImportResult::Status::NoGrid);
    EXPECT_EQ(r.message, "no puzzle grid was found in the picture");
    EXPECT_EQ(r.rows, 0);
    EXPECT_EQ(r.cols, 0);
    EXPECT_TRUE(r.cells.empty());
}

TEST(PictureImport, FilesThatAreNoPictureAreUnreadable) {
    const struct {
        std::string file;
        const char* message;
    } cases[] = {
        // cut off after 400 bytes
        {"limits/damaged.png", "the file is no picture that can be read"},
        {"grids/clean_gothic_6x7.txt", "the file is no picture that can be read"},  // text
        {"", "the file is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const ImportResult r =
            importPictureBytes(c.file.empty() ? std::vector<std::uint8_t>{} : bytesOf(c.file));
        EXPECT_EQ(r.status, ImportResult::Status::Unreadable);
        EXPECT_EQ(r.message, c.message);
        EXPECT_TRUE(r.cells.empty());
    }
}

TEST(PictureImport, LowConfidenceCountCountsFlaggedCells) {
    ImportResult r;
    r.cells.resize(4);
    r.cells[1].lowConfidence = r.cells[3].lowConfidence = true;
    EXPECT_EQ(r.lowConfidenceCount(), 2);
}

}  // namespace
}  // namespace vekkura::import
