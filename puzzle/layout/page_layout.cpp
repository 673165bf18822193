#include "puzzle/layout/page_layout.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "puzzle/display/dsp_text.h"

namespace vekkura {

namespace {

constexpr double kTitleHeight = 10;  // a line of 5 mm text and the space under it
constexpr double kGap = 6;           // between the grid, the keyword's line and the table
constexpr double kMaxKeywordBox = 10;
// Text heights as parts of the cell: a number in its corner leaves room to write the kana, and
// two digits at 0.3 of the cell take about a third of its width.
constexpr double kNumberPart = 0.3, kKanaPart = 0.55, kLetterPart = 0.25;
// The kana is centred in the part of the box below and right of this, clear of the number.
constexpr double kKanaOffset = 0.2;

// The numbers of the table, 1 to 99, in the order they are listed.
std::vector<int> numbersIn(const TextGrid& g) {
    std::array<bool, 100> seen{};
    for (int c = 0; c < g.colCount(); ++c)
        for (int r = 0; r < g.rowCount(); ++r)
            if (const auto n = numberIndex(numberView(g, c, r)); n && *n < 100) seen[*n] = true;
    std::vector<int> out;
    for (int n = 1; n < 100; ++n)
        if (seen[n]) out.push_back(n);
    return out;
}

// Entries per row of the number table: one row for a few, ten or twenty a row for more.
int tableColumns(std::size_t numbers) {
    if (numbers <= 10) return std::max<int>(int(numbers), 1);
    return numbers <= 40 ? 10 : 20;
}

class Builder {
public:
    explicit Builder(PageLayout& l) : l_(l) {}
    void add(PageItem::Kind kind, PageRect box) { l_.items.push_back({kind, box, {}, 0, {}}); }
    void text(PageRect box, Text t, double size, PageItem::Align align) {
        if (!t.empty()) l_.items.push_back({PageItem::Text, box, std::move(t), size, align});
    }
    // A box with its label in the top left corner and a character below and right of it.
    void entry(PageRect box, Text label, Text ch, bool frame = true) {
        if (frame) add(PageItem::Frame, box);
        text(box, std::move(label), box.h * kNumberPart, PageItem::TopLeft);
        const double off = box.h * kKanaOffset;
        text({box.x + off, box.y + off, box.w - off, box.h - off}, std::move(ch),
             box.h * kKanaPart, PageItem::Centre);
    }

private:
    PageLayout& l_;
};

// Where the grid lies on the page.
struct GridPlace {
    double x0 = 0, y0 = 0, cell = 0;
    int cols = 1, rows = 1;
    PageRect box(int c, int r) const { return {x0 + c * cell, y0 + r * cell, cell, cell}; }
    bool holds(const CellRef& p) const { return p.col < cols && p.row < rows; }
};

// The kana NumTbl gives the number a cell shows; none for a cell without a number.
Text kanaOf(const Board& b, std::string_view number) {
    const auto n = numberIndex(number);
    return n ? b.state.NumTbl.at(*n) : Text();
}

// The keyword cells' shade, the lines, the black squares a column's run at a time, the outline,
// then the numbers with the kana found and the keyword's letters (unless the cells are too small
// to read).
void addGrid(Builder& add, const Board& b, const GridPlace& at, bool gridKana) {
    const TextGrid& g = b.GrdNum;
    const int letters = b.state.Keyword.length();
    const double cell = at.cell, x0 = at.x0, y0 = at.y0;
    for (int letter = 0; letter < letters; ++letter)
        if (const auto c = b.state.Keyword.cell(letter); c && at.holds(*c))
            add.add(PageItem::Shade, at.box(c->col, c->row));
    for (int c = 0; c <= at.cols; ++c)
        add.add(PageItem::Line, {x0 + c * cell, y0, 0, at.rows * cell});
    for (int r = 0; r <= at.rows; ++r)
        add.add(PageItem::Line, {x0, y0 + r * cell, at.cols * cell, 0});
    for (int c = 0; c < at.cols; ++c)
        for (int r = 0; r < at.rows;) {
            int end = r;
            while (end < at.rows && g.cell(c, end).empty()) ++end;
            if (end > r)
                add.add(PageItem::Fill, {x0 + c * cell, y0 + r * cell, cell, (end - r) * cell});
            r = std::max(end, r + 1);
        }
    add.add(PageItem::Outline, {x0, y0, at.cols * cell, at.rows * cell});
    if (cell < kMinTextCell) return;
    for (int c = 0; c < at.cols; ++c)
        for (int r = 0; r < at.rows; ++r) {
            const std::string_view number = numberView(g, c, r);
            if (number.empty()) continue;
            add.entry(at.box(c, r), Text(number), gridKana ? kanaOf(b, number) : Text(), false);
        }
    for (int letter = 0; letter < letters; ++letter)
        if (const auto c = b.state.Keyword.cell(letter); c && at.holds(*c))
            add.text(at.box(c->col, c->row), Text(1, letterName(letter)), cell * kLetterPart,
                     PageItem::BottomRight);
}

// The keyword's line centred in `width` from `x`: a box per letter, the kana found in it.
void addKeywordLine(Builder& add, const Board& b, double x, double y, double width, double box,
                    bool gridKana) {
    const int letters = b.state.Keyword.length();
    const double kx = x + (width - letters * box) / 2;
    for (int letter = 0; letter < letters; ++letter) {
        const auto c = b.state.Keyword.cell(letter);
        const Text ch = gridKana && c ? kanaOf(b, numberView(b.GrdNum, c->col, c->row)) : Text();
        add.entry({kx + letter * box, y, box, box}, Text(1, letterName(letter)), ch);
    }
}

// The number table centred in `width` from `x`, `perRow` entries of `entry` mm a row.
void addNumberTable(Builder& add, const Board& b, const std::vector<int>& numbers, int perRow,
                    double entry, double x, double y, double width, bool withKana) {
    const double tx = x + (width - perRow * entry) / 2;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const int n = numbers[i];
        const PageRect at{tx + double(i % perRow) * entry, y + double(i / perRow) * entry, entry,
                          entry};
        add.entry(at, std::to_string(n), withKana ? b.state.NumTbl.at(n) : Text());
    }
}

}  // namespace

PaperSize paperSize(Paper paper) {
    return paper == Paper::A4 ? PaperSize{210, 297} : PaperSize{182, 257};
}

PageLayout layoutPage(const Board& b, const PageOptions& o) {
    PageLayout l;
    l.paper = o.paper;
    l.size = paperSize(o.paper);
    Builder add(l);
    const TextGrid& g = b.GrdNum;
    const double m = kPageMargin, width = l.size.width - 2 * m;
    double y = m;
    if (!o.title.empty()) {
        add.text({m, y, width, kTitleHeight / 2}, o.title, kTitleHeight / 2, PageItem::TopLeft);
        y += kTitleHeight;
    }

    // The parts under the grid first: the grid takes the room they leave.
    const std::vector<int> numbers = numbersIn(g);
    const int perRow = tableColumns(numbers.size());
    const double entry = std::min(width / perRow, kMaxPrintedCell);
    const int tableRows = int((numbers.size() + perRow - 1) / perRow);
    const double tableHeight = tableRows ? tableRows * entry + kGap : 0;
    const int letters = b.state.Keyword.length();
    const double box = letters ? std::min(width / letters, kMaxKeywordBox) : 0;
    const double keywordHeight = letters ? box + kGap : 0;

    GridPlace at;
    at.cols = std::max(g.colCount(), 1);
    at.rows = std::max(g.rowCount(), 1);
    const double room = l.size.height - m - y - tableHeight - keywordHeight;
    at.cell = std::min({width / at.cols, room / at.rows, kMaxPrintedCell});
    at.x0 = m + (width - at.cols * at.cell) / 2;
    at.y0 = y;
    l.cell = at.cell;
    const bool gridKana = o.kana == PrintedKana::All;
    addGrid(add, b, at, gridKana);
    y = at.y0 + at.rows * at.cell + kGap;
    addKeywordLine(add, b, m, y, width, box, gridKana);
    y += keywordHeight;
    addNumberTable(add, b, numbers, perRow, entry, m, y, width, o.kana != PrintedKana::None);
    return l;
}

}  // namespace vekkura
