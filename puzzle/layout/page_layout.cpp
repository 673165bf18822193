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

    const std::vector<int> numbers = numbersIn(g);
    const int perRow = tableColumns(numbers.size());
    const double entry = std::min(width / perRow, kMaxPrintedCell);
    const int tableRows = int((numbers.size() + perRow - 1) / perRow);
    const double tableHeight = tableRows ? tableRows * entry + kGap : 0;
    const int letters = b.state.Keyword.length();
    const double box = letters ? std::min(width / letters, kMaxKeywordBox) : 0;
    const double keywordHeight = letters ? box + kGap : 0;

    const int cols = std::max(g.colCount(), 1), rows = std::max(g.rowCount(), 1);
    const double room = l.size.height - m - y - tableHeight - keywordHeight;
    const double cell = std::min({width / cols, room / rows, kMaxPrintedCell});
    l.cell = cell;
    const double x0 = m + (width - cols * cell) / 2, y0 = y;
    const auto cellBox = [&](int c, int r) {
        return PageRect{x0 + c * cell, y0 + r * cell, cell, cell};
    };
    const bool gridKana = o.kana == PrintedKana::All;
    const auto kanaOf = [&](std::string_view number) -> Text {
        const auto n = numberIndex(number);
        return n ? b.state.NumTbl.at(*n) : Text();
    };

    for (int letter = 0; letter < letters; ++letter)
        if (const auto c = b.state.Keyword.cell(letter); c && c->col < cols && c->row < rows)
            add.add(PageItem::Shade, cellBox(c->col, c->row));
    for (int c = 0; c <= cols; ++c) add.add(PageItem::Line, {x0 + c * cell, y0, 0, rows * cell});
    for (int r = 0; r <= rows; ++r) add.add(PageItem::Line, {x0, y0 + r * cell, cols * cell, 0});
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows;) {
            int end = r;
            while (end < rows && g.cell(c, end).empty()) ++end;
            if (end > r)
                add.add(PageItem::Fill, {x0 + c * cell, y0 + r * cell, cell, (end - r) * cell});
            r = std::max(end, r + 1);
        }
    add.add(PageItem::Outline, {x0, y0, cols * cell, rows * cell});
    if (cell >= kMinTextCell) {
        for (int c = 0; c < cols; ++c)
            for (int r = 0; r < rows; ++r) {
                const std::string_view number = numberView(g, c, r);
                if (number.empty()) continue;
                add.entry(cellBox(c, r), Text(number), gridKana ? kanaOf(number) : Text(), false);
            }
        for (int letter = 0; letter < letters; ++letter)
            if (const auto c = b.state.Keyword.cell(letter); c && c->col < cols && c->row < rows)
                add.text(cellBox(c->col, c->row), Text(1, letterName(letter)), cell * kLetterPart,
                         PageItem::BottomRight);
    }
    y = y0 + rows * cell + kGap;

    // The keyword's line: a box per letter, the kana found in it.
    const double kx = m + (width - letters * box) / 2;
    for (int letter = 0; letter < letters; ++letter) {
        const auto c = b.state.Keyword.cell(letter);
        const Text ch = gridKana && c ? kanaOf(numberView(g, c->col, c->row)) : Text();
        add.entry({kx + letter * box, y, box, box}, Text(1, letterName(letter)), ch);
    }
    y += keywordHeight;

    // The number table, row by row.
    const double tx = m + (width - perRow * entry) / 2;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const int n = numbers[i];
        const PageRect at{tx + double(i % perRow) * entry, y + double(i / perRow) * entry, entry,
                          entry};
        add.entry(at, std::to_string(n),
                  o.kana == PrintedKana::None ? Text() : b.state.NumTbl.at(n));
    }
    return l;
}

}  // namespace vekkura
