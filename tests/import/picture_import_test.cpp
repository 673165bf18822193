// The picture import on small printed grids and pages of known content, and on files that hold
// none.
// The pictures and their contents come from `vekkura_import_bench --pictures DIR`; damaged.png is
// the first 400 bytes of clean_gothic_6x7.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>

#include "import/picture_import.h"

namespace vekkura::import {
namespace {

const std::string kDir = VEKKURA_PICTURES;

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
}

INSTANTIATE_TEST_SUITE_P(Pictures, KnownPicture,
                         testing::Values(Picture{"clean_gothic_6x7", ".png", 0, 0},
                                         Picture{"clean_mincho_5x5", ".png", 0, 0},
                                         Picture{"rotated_7x6", ".png", 0, 0},
                                         Picture{"photo_6x6", ".jpg", 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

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
                         testing::Values(std::pair{"page_centred_9x10.png", 1},
                                         std::pair{"page_givens_in_cells_8x8.png", 1},
                                         std::pair{"photo_page_8x9.jpg", 1},
                                         std::pair{"two_grids_9x9_5x6.png", 2}),
                         [](const auto& info) {
    const std::string f = info.param.first;
    return f.substr(0, f.rfind('.'));
});

TEST(PictureImport, UnderASoftShadowWhiteCellsStayWhite) {
    // The clean 6 x 7 grid with the light falling to 40 % across two cells, as the edge of a
    // hand's shadow: white cells in the dark are darker than the paper two cells away.
    cv::Mat picture = cv::imdecode(bytesOf("clean_gothic_6x7.png"), cv::IMREAD_GRAYSCALE);
    for (int x = 0; x < picture.cols; ++x) {
        const double f = std::clamp((x - 0.45 * picture.cols) / (0.2 * picture.cols), 0.0, 1.0);
        picture.col(x) *= 1.0 - 0.6 * f;
    }
    std::vector<std::uint8_t> png;
    cv::imencode(".png", picture, png);
    const Contents want = contentsOf("clean_gothic_6x7");
    const ImportResult got = importPictureBytes(png);
    ASSERT_EQ(got.status, ImportResult::Status::Ok) << got.message;
    ASSERT_EQ(got.rows, want.rows);
    ASSERT_EQ(got.cols, want.cols);
    for (int i = 0; i < want.rows * want.cols; ++i)
        EXPECT_EQ(got.cells[i].black, want.cells[i] == "#") << "cell " << i;
}

TEST(PictureImport, OfTwoGridsTheLargerIsReadAndWhereItIsSaid) {
    // two_grids_9x9_5x6.png: the 9 x 9 grid above, the 5 x 6 one below it.
    const ImportResult r = importPictureBytes(bytesOf("two_grids_9x9_5x6.png"));
    ASSERT_EQ(r.status, ImportResult::Status::Ok);
    EXPECT_EQ(r.gridsSeen, 2);
    EXPECT_LT(r.gridY, 0.5f);
    EXPECT_GT(r.gridX, 0.3f);
    EXPECT_LT(r.gridX, 0.7f);
}

TEST(PictureImport, GridsOfMoreThanSixtyCellsASideAreRefusedNeverReadSmaller) {
    const ImportResult most = importPictureBytes(bytesOf("grid_60x60.png"));
    ASSERT_EQ(most.status, ImportResult::Status::Ok) << most.message;
    EXPECT_EQ(most.rows, kMaxCells);
    EXPECT_EQ(most.cols, kMaxCells);
    for (const int side : {61, 100}) {
        SCOPED_TRACE(side);
        const ImportResult r =
            importPictureBytes(bytesOf("too_many_cells_" + std::to_string(side) + ".png"));
        EXPECT_EQ(r.status, ImportResult::Status::TooManyCells);
        EXPECT_EQ(r.rows, side);
        EXPECT_EQ(r.cols, side);
        EXPECT_TRUE(r.cells.empty());
    }
}

TEST(PictureImport, PageWithoutGridIsNoGrid) {
    const ImportResult r = importPictureBytes(bytesOf("no_grid.png"));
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
        {"damaged.png", "the file is no picture that can be read"},  // cut off after 400 bytes
        {"clean_gothic_6x7.txt", "the file is no picture that can be read"},  // text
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
