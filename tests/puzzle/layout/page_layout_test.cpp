// The printed page: it fits the paper whatever the grid, carries every number, black square and
// keyword cell, and puts the kana where the options say.
#include <gtest/gtest.h>

#include <algorithm>

#include "puzzle/layout/page_layout.h"
#include "tests/puzzle/board_fixture.h"

namespace vekkura {
namespace {

using testing::lit;

std::vector<PageItem> itemsOf(const PageLayout& l, PageItem::Kind kind) {
    std::vector<PageItem> out;
    std::copy_if(l.items.begin(), l.items.end(), std::back_inserter(out),
                 [kind](const PageItem& i) { return i.kind == kind; });
    return out;
}

bool inside(const PageRect& r, const PageRect& area) {
    constexpr double e = 1e-9;
    return r.x >= area.x - e && r.y >= area.y - e && r.x + r.w <= area.x + area.w + e &&
           r.y + r.h <= area.y + area.h + e;
}

bool sameBox(const PageRect& a, const PageRect& b) {
    constexpr double e = 1e-9;
    return std::abs(a.x - b.x) < e && std::abs(a.y - b.y) < e && std::abs(a.w - b.w) < e &&
           std::abs(a.h - b.h) < e;
}

// The texts of the items within `area`, in order.
std::vector<std::string> textsIn(const PageLayout& l, const PageRect& area) {
    std::vector<std::string> out;
    for (const PageItem& i : itemsOf(l, PageItem::Text))
        if (inside(i.box, area)) out.push_back(cp932::toUtf8(i.text));
    return out;
}

// サ カ ナ / ク ■ ミ / ラ ク ダ with サ, ク and ダ known, A on ナ, C on ラ.
struct PrintedSquare : ::testing::Test {
    testing::PuzzleBoard p;
    void SetUp() override {
        p.numbers({"1 2 3", "4 . 5", "6 4 7"});
        p.state.NumTbl.set(1, lit("サ"));
        p.state.NumTbl.set(4, lit("ク"));
        p.state.NumTbl.set(7, lit("ダ"));
        p.state.Keyword.mark(0, {2, 0});
        p.state.Keyword.mark(2, {0, 2});
    }
    PageRect gridBox(const PageLayout& l) const { return itemsOf(l, PageItem::Outline).at(0).box; }
    PageRect cellBox(const PageLayout& l, int c, int r) const {
        const PageRect g = gridBox(l);
        return {g.x + c * l.cell, g.y + r * l.cell, l.cell, l.cell};
    }
};

TEST(PageLayoutTest, EveryGridFitsThePaperInsideItsMargins) {
    const struct {
        int cols, rows;
    } grids[] = {{1, 1}, {3, 3}, {15, 20}, {40, 30}, {99, 5}, {5, 99}, {999, 999}};
    for (const Paper paper : {Paper::A4, Paper::B5})
        for (const auto& g : grids) {
            SCOPED_TRACE(std::to_string(g.cols) + " x " + std::to_string(g.rows) +
                         (paper == Paper::A4 ? " on A4" : " on B5"));
            testing::PuzzleBoard p;
            p.GrdNum.setColCount(g.cols);
            p.GrdNum.setRowCount(g.rows);
            // Every number 1 to 99 somewhere, every third cell black, a keyword of 26 letters.
            for (int c = 0; c < std::min(g.cols, 60); ++c)
                for (int r = 0; r < std::min(g.rows, 60); ++r)
                    if ((c + r) % 3) p.GrdNum.setCell(c, r, std::to_string((c * 7 + r) % 99 + 1));
            for (int k = 0; k < KeywordCells::kLetters; ++k)
                p.state.Keyword.mark(k, {k % g.cols, k / g.cols % g.rows});
            const PageLayout l = layoutPage(p.board, {paper, PrintedKana::All, lit("題名")});
            const PaperSize s = paperSize(paper);
            const PageRect area{kPageMargin, kPageMargin, s.width - 2 * kPageMargin,
                                s.height - 2 * kPageMargin};
            for (const PageItem& i : l.items) ASSERT_TRUE(inside(i.box, area)) << int(i.kind);
            EXPECT_LE(l.cell, kMaxPrintedCell);
            EXPECT_GT(l.cell, 0);
        }
    EXPECT_EQ(paperSize(Paper::A4).width, 210);
    EXPECT_EQ(paperSize(Paper::B5).height, 257);
}

TEST_F(PrintedSquare, NumbersBlackSquaresAndTheKanaFound) {
    const PageLayout l = layoutPage(p.board, {});
    EXPECT_EQ(l.cell, kMaxPrintedCell);  // a small grid is not blown up
    const std::vector<PageItem> fills = itemsOf(l, PageItem::Fill);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_TRUE(sameBox(fills[0].box, cellBox(l, 1, 1)));
    EXPECT_EQ(itemsOf(l, PageItem::Line).size(), 8u);  // 4 + 4 lines of a 3 x 3 grid

    // Each white cell: its number in the corner, its kana in the middle when it has one, both
    // sized to the cell so that two digits fit.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            SCOPED_TRACE(std::to_string(c) + "," + std::to_string(r));
            std::vector<PageItem> in;
            for (const PageItem& i : itemsOf(l, PageItem::Text))
                if (inside(i.box, cellBox(l, c, r))) in.push_back(i);
            const std::string number(p.GrdNum.cell(c, r));
            if (number.empty()) {
                EXPECT_TRUE(in.empty());
                continue;
            }
            ASSERT_FALSE(in.empty());
            EXPECT_EQ(in[0].text, number);
            EXPECT_EQ(in[0].align, PageItem::TopLeft);
            EXPECT_LE(in[0].size * 2 * 0.6, l.cell);  // two digits about 0.6 of their height wide
            const Text kana = p.state.NumTbl.at(std::stoi(number));
            const bool lettered = p.state.Keyword.letterAt({c, r}) >= 0;
            ASSERT_EQ(in.size(), 1u + !kana.empty() + lettered);
            if (!kana.empty()) {
                EXPECT_EQ(in[1].text, kana);
                EXPECT_EQ(in[1].align, PageItem::Centre);
                EXPECT_LE(in[1].size, l.cell);
            }
        }
}

TEST_F(PrintedSquare, TheKanaGoWhereTheOptionsSay) {
    p.state.NumTbl.set(3, lit("ナ"));  // A's cell
    const struct {
        PrintedKana kana;
        std::vector<std::string> grid, line, table;
    } cases[] = {
        {PrintedKana::All,
         {"1", "サ", "2", "3", "ナ", "A", "4", "ク", "4", "ク", "5", "6", "C", "7", "ダ"},
         {"A", "ナ", "B", "C"},
         {"1", "サ", "2", "3", "ナ", "4", "ク", "5", "6", "7", "ダ"}},
        {PrintedKana::TableOnly,
         {"1", "2", "3", "A", "4", "4", "5", "6", "C", "7"},
         {"A", "B", "C"},
         {"1", "サ", "2", "3", "ナ", "4", "ク", "5", "6", "7", "ダ"}},
        {PrintedKana::None,
         {"1", "2", "3", "A", "4", "4", "5", "6", "C", "7"},
         {"A", "B", "C"},
         {"1", "2", "3", "4", "5", "6", "7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kana));
        const PageLayout l = layoutPage(p.board, {Paper::A4, c.kana, {}});
        const PageRect g = gridBox(l);
        std::vector<std::string> grid = textsIn(l, g), want = c.grid;
        std::sort(grid.begin(), grid.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(grid, want);
        // Below the grid: the keyword's line, then the table.
        const std::vector<PageItem> frames = itemsOf(l, PageItem::Frame);
        ASSERT_EQ(frames.size(), 10u);
        const PageRect line{frames[0].box.x, frames[0].box.y, 210, frames[0].box.h};
        const PageRect table{0, frames[3].box.y, 210, 297};
        EXPECT_EQ(textsIn(l, line), c.line);
        EXPECT_EQ(textsIn(l, table), c.table);
    }
}

TEST_F(PrintedSquare, KeywordCellsAreShadedAndLetteredAndTheirLineShowsTheKanaFound) {
    p.state.NumTbl.set(3, lit("ナ"));
    const PageLayout l = layoutPage(p.board, {});
    const std::vector<PageItem> shades = itemsOf(l, PageItem::Shade);
    ASSERT_EQ(shades.size(), 2u);
    EXPECT_TRUE(sameBox(shades[0].box, cellBox(l, 2, 0)));
    EXPECT_TRUE(sameBox(shades[1].box, cellBox(l, 0, 2)));
    // Shades lie under the grid's lines.
    const auto first = [&](PageItem::Kind k) {
        return std::find_if(l.items.begin(), l.items.end(),
                            [k](const PageItem& i) { return i.kind == k; }) -
               l.items.begin();
    };
    EXPECT_LT(first(PageItem::Shade), first(PageItem::Line));
    EXPECT_LT(first(PageItem::Line), first(PageItem::Text));

    // The line: one framed box per letter up to C, B empty, A with ナ.
    const PageRect g = gridBox(l);
    std::vector<PageItem> frames = itemsOf(l, PageItem::Frame);
    ASSERT_GE(frames.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_LT(frames[k].box.y, g.y + g.h + 2 * kMaxPrintedCell);
    EXPECT_EQ(textsIn(l, frames[0].box), (std::vector<std::string>{"A", "ナ"}));
    EXPECT_EQ(textsIn(l, frames[1].box), (std::vector<std::string>{"B"}));
    EXPECT_EQ(textsIn(l, frames[2].box), (std::vector<std::string>{"C"}));
    // 3 line boxes and 7 table entries.
    EXPECT_EQ(frames.size(), 10u);
}

TEST(PageLayoutTest, BlackSquaresGoAsRunsAndAHugeGridWithoutTexts) {
    testing::PuzzleBoard p;
    p.numbers({"1 .", ". .", ". 2", "3 ."});
    const PageLayout l = layoutPage(p.board, {});
    const std::vector<PageItem> fills = itemsOf(l, PageItem::Fill);
    ASSERT_EQ(fills.size(), 3u);  // column 0: rows 1-2; column 1: rows 0-1 and row 3
    EXPECT_DOUBLE_EQ(fills[0].box.h, 2 * l.cell);
    EXPECT_DOUBLE_EQ(fills[1].box.h, 2 * l.cell);
    EXPECT_DOUBLE_EQ(fills[2].box.h, l.cell);

    testing::PuzzleBoard huge;
    huge.GrdNum.setColCount(999);
    huge.GrdNum.setRowCount(999);
    for (int c = 0; c < 999; ++c) huge.GrdNum.setCell(c, c, "5");
    const PageLayout h = layoutPage(huge.board, {});
    EXPECT_LT(h.cell, kMinTextCell);
    // The number table still lists 5; the cells' texts are left out.
    EXPECT_EQ(itemsOf(h, PageItem::Text).size(), 1u);
    EXPECT_LT(h.items.size(), 4000u);
}

}  // namespace
}  // namespace vekkura
