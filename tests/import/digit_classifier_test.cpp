// The import's own digit reader and the cutting of a cell into glyphs, on the digit sheets of
// tests/import/pictures (every digit alone and in both places of a two-digit number, from
// `vekkura_import_bench --pictures DIR`).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "import/read/digit_classifier.h"
#include "import/grid/cell_cut.h"
#include "import/picture_cut.h"

namespace vekkura::import {
namespace {

const std::string kDir = VEKKURA_PICTURES;

struct Sheet {
    GridCut cut;
    std::vector<std::string> numbers;  // row by row
};

Sheet sheet(const std::string& name) {
    Sheet s;
    s.cut = cutGrid(cv::imread(kDir + "/" + name + ".png", cv::IMREAD_GRAYSCALE));
    std::ifstream in(kDir + "/" + name + ".txt");
    int rows = 0, cols = 0;
    in >> rows >> cols;
    std::string t;
    while (in >> t) s.numbers.push_back(t);
    return s;
}

std::string readOwn(const CellCut& cell) {
    std::string t;
    for (const cv::Mat& g : cell.glyphs) t += static_cast<char>('0' + classifyGlyph(g).digit);
    return t;
}

class DigitSheet : public testing::TestWithParam<const char*> {};

TEST_P(DigitSheet, EveryDigitIsCutAndReadSurely) {
    const Sheet s = sheet(GetParam());
    ASSERT_EQ(s.cut.status, ImportResult::Status::Ok);
    ASSERT_EQ(s.cut.cells.size(), s.numbers.size());
    for (std::size_t i = 0; i < s.numbers.size(); ++i) {
        SCOPED_TRACE("cell " + std::to_string(i) + ": " + s.numbers[i]);
        const CellCut& cell = s.cut.cells[i];
        ASSERT_FALSE(cell.black);
        ASSERT_EQ(cell.glyphs.size(), s.numbers[i].size());
        EXPECT_EQ(readOwn(cell), s.numbers[i]);
        for (const cv::Mat& g : cell.glyphs) EXPECT_GT(classifyGlyph(g).probability, 0.9f);
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, DigitSheet,
                         testing::Values("digits/digits_gothic_4x5", "digits/digits_mincho_4x5",
                                         "digits/digits_blurred_mincho_4x5"));

// The glyph of `digit` on a sheet: the cell holding it alone.
cv::Mat glyphOf(const Sheet& s, int digit) {
    for (std::size_t i = 0; i < s.numbers.size(); ++i)
        if (s.numbers[i] == std::to_string(digit)) return s.cut.cells[i].glyphs.at(0);
    // 0 stands alone nowhere: the second glyph of 10.
    for (std::size_t i = 0; i < s.numbers.size(); ++i)
        if (s.numbers[i] == "10") return s.cut.cells[i].glyphs.at(1);
    return {};
}

TEST(DigitClassifier, LookAlikesAreToldApartClearly) {
    const int pairs[][2] = {{3, 8}, {6, 8}, {5, 6}, {1, 7}, {0, 8}, {4, 9}};
    for (const char* name : {"digits/digits_gothic_4x5", "digits/digits_mincho_4x5",
                             "digits/digits_blurred_mincho_4x5"}) {
        const Sheet s = sheet(name);
        for (const auto& pair : pairs)
            for (int side = 0; side < 2; ++side) {
                const int digit = pair[side], other = pair[1 - side];
                SCOPED_TRACE(std::string(name) + ": " + std::to_string(digit) + " against " +
                             std::to_string(other));
                const cv::Mat g = glyphOf(s, digit);
                ASSERT_FALSE(g.empty());
                const auto p = digitProbabilities(g);
                EXPECT_GT(p[digit], 0.9f);
                EXPECT_LT(p[other], 0.05f);
            }
    }
}

// A white cell with `digits` (dark on white) near its top-left corner.
constexpr int kCellSize = 56;
cv::Mat cellWith(const cv::Mat& digits, cv::Point at = {4, 3}) {
    cv::Mat cell(kCellSize, kCellSize, CV_8U, cv::Scalar(255));
    digits.copyTo(cell(cv::Rect(at.x, at.y, digits.cols, digits.rows)));
    return cell;
}

// The two digits of a cut cell moved together, no blank column left between them, and blurred
// as a photo would: they run together.
cv::Mat touching(const CellCut& cell) {
    cv::Mat cols;
    cv::reduce(cell.whole, cols, 0, cv::REDUCE_MIN);
    const auto ink = [&](int x) { return cols.at<uchar>(0, x) < 200; };
    int x = 0;
    while (x < cols.cols && !ink(x)) ++x;
    while (x < cols.cols && ink(x)) ++x;
    const int gapStart = x;
    while (x < cols.cols && !ink(x)) ++x;
    const int gapEnd = x;
    const cv::Mat left = cell.whole.colRange(0, gapStart),
                  right = cell.whole.colRange(gapEnd, cols.cols);
    cv::Mat out;
    cv::hconcat(left, right, out);
    cv::GaussianBlur(out, out, cv::Size(0, 0), 0.7);
    return out;
}

// Cells made from the clean IPAGothic sheet's cut digits.
class CutCell : public testing::Test {
protected:
    static void SetUpTestSuite() { sheet_ = new Sheet(sheet("digits/digits_gothic_4x5")); }
    static void TearDownTestSuite() { delete sheet_; }
    // The digits of the sheet's cell holding `number`, dark on white.
    static const cv::Mat& digitsOf(const std::string& number) {
        const auto at = std::find(sheet_->numbers.begin(), sheet_->numbers.end(), number);
        return sheet_->cut.cells.at(at - sheet_->numbers.begin()).whole;
    }
    static CellCut cut(const cv::Mat& cell) { return cutCell(cell, 255.0f, kCellSize); }
    static inline Sheet* sheet_ = nullptr;
};

TEST_F(CutCell, TwoDigitsRunTogetherAreSplit) {
    for (const char* number : {"43", "98", "32", "54", "60"}) {
        SCOPED_TRACE(number);
        CellCut digits;
        digits.whole = digitsOf(number);
        const cv::Mat joined = touching(digits);
        // They touch: one part of ink.
        cv::Mat ink, labels;
        cv::threshold(joined, ink, 200, 255, cv::THRESH_BINARY_INV);
        ASSERT_EQ(cv::connectedComponents(ink, labels, 8), 2);
        const CellCut c = cut(cellWith(joined));
        ASSERT_EQ(c.glyphs.size(), 2u);
        EXPECT_EQ(readOwn(c), number);
    }
}

TEST_F(CutCell, ADigitBrokenApartIsOneGlyph) {
    for (const char* number : {"8", "9", "6"}) {
        SCOPED_TRACE(number);
        cv::Mat broken = digitsOf(number).clone();
        // A faint print: a line of white across the middle of the digit.
        broken.rowRange(broken.rows / 2, broken.rows / 2 + 1).setTo(255);
        const CellCut c = cut(cellWith(broken));
        ASSERT_EQ(c.glyphs.size(), 1u);
        EXPECT_EQ(readOwn(c), number);
    }
}

TEST_F(CutCell, WhatIsLeftOfAGridLineIsNoDigit) {
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left ? "line along the left" : "line along the top");
        // The digits close to the corner, and three pixels of the neighbouring line on them.
        cv::Mat cell = cellWith(digitsOf("21"), {0, 0});
        if (left) cell.colRange(0, 3).setTo(40);
        else cell.rowRange(0, 3).setTo(40);
        EXPECT_EQ(readOwn(cut(cell)), "21");
    }
}

TEST_F(CutCell, ABigNumberByALineKeepsItsStrokes) {
    // The number half the cell high, six pixels off the line on one side, where that line has
    // left three pixels of itself: the long straight stroke of a 1 there is no rest of a line.
    const struct {
        const char* number;
        bool right;
    } cases[] = {{"21", true}, {"60", true}, {"10", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const cv::Mat& digits = digitsOf(c.number);
        std::vector<cv::Point> ink;
        cv::findNonZero(digits < 200, ink);
        const cv::Rect box = cv::boundingRect(ink);
        const double scale = 0.5 * kCellSize / box.height;
        cv::Mat big;
        cv::resize(digits(box), big, cv::Size(), scale, scale, cv::INTER_CUBIC);
        ASSERT_LE(big.cols, kCellSize - 9);
        const int x = c.right ? kCellSize - big.cols - 6 : 6;
        cv::Mat cell = cellWith(big, {x, (kCellSize - big.rows) / 2});
        if (c.right) cell.colRange(kCellSize - 3, kCellSize).setTo(40);
        else cell.colRange(0, 3).setTo(40);
        EXPECT_EQ(readOwn(cut(cell)), c.number);
    }
}

TEST_F(CutCell, BlankAndBlackCells) {
    const cv::Mat blank(kCellSize, kCellSize, CV_8U, cv::Scalar(250));
    const CellCut white = cutCell(blank, 250.0f, kCellSize);
    EXPECT_FALSE(white.black);
    EXPECT_TRUE(white.glyphs.empty());
    EXPECT_TRUE(white.whole.empty());
    const CellCut black =
        cutCell(cv::Mat(kCellSize, kCellSize, CV_8U, cv::Scalar(20)), 250.0f, kCellSize);
    EXPECT_TRUE(black.black);
    EXPECT_TRUE(black.glyphs.empty());
}

TEST(GlyphInput, KeepsTheShapeAndStretchesTheInk) {
    // A thin upright bar (a 1) stays thin, centred, and its faint ink becomes full.
    cv::Mat ink(20, 20, CV_32F, cv::Scalar(0));
    ink(cv::Rect(9, 2, 2, 14)).setTo(0.3);
    const cv::Mat in = glyphInput(ink, cv::Rect(9, 2, 2, 14)).reshape(1, kGlyphSide);
    double lo = 0, hi = 0;
    cv::minMaxLoc(in, &lo, &hi);
    EXPECT_FLOAT_EQ(static_cast<float>(hi), 1.0f);
    EXPECT_EQ(cv::countNonZero(in.row(0)), 0);  // a margin of paper
    EXPECT_GT(cv::countNonZero(in.row(kGlyphSide / 2)), 0);
    EXPECT_LE(cv::countNonZero(in.row(kGlyphSide / 2)), 3);
    EXPECT_EQ(cv::countNonZero(in.col(2)), 0);
    EXPECT_GT(
        cv::countNonZero(in.col(kGlyphSide / 2)) + cv::countNonZero(in.col(kGlyphSide / 2 - 1)),
        kGlyphSide / 2);
}

// Strokes drawn as a face might print them: 5s, and what readers new to a face take for one, a
// flat-topped 3 (M+, VL Gothic) whose top went with the border it touched, and a 6.
TEST(ShapedAsFive, TheTopLeftCornerAndTheOpenBowlMakeA5) {
    using Stroke = std::vector<cv::Point>;
    const struct {
        const char* what;
        std::vector<Stroke> strokes;
        bool five;
    } cases[] = {
        {"5", {{{22, 4}, {6, 4}, {6, 18}, {16, 17}, {22, 22}, {22, 30}, {16, 35}, {5, 34}}}, true},
        {"5 whose tail reaches further left than its stem",
         {{{26, 4}, {12, 4}, {12, 18}, {20, 17}, {26, 22}, {26, 30}, {20, 35}, {10, 35}, {2, 31}}},
         true},
        {"3 without its flat top",
         {{{22, 4}, {12, 17}, {20, 19}, {23, 25}, {22, 31}, {15, 35}, {5, 33}}},
         false},
        {"6",
         {{{20, 4}, {12, 8}, {7, 16}, {6, 26}, {9, 33}, {15, 35}, {21, 31}, {22, 25}, {17, 20},
           {10, 21}, {6, 26}}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cv::Mat ink(40, 30, CV_32F, cv::Scalar(0));
        cv::polylines(ink, c.strokes, false, cv::Scalar(0.8), 2);
        cv::Mat mask;
        ink.convertTo(mask, CV_8U, 255);
        EXPECT_EQ(shapedAsFive(ink, cv::boundingRect(mask)), c.five);
    }
}

}  // namespace
}  // namespace vekkura::import
