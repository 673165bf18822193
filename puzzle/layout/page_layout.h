// A printed page of the puzzle, laid out in millimetres: the grid with its numbers and, when
// asked, the kana found, the black squares, the keyword's cells with their letters and the
// keyword's line, and the number table with each number's kana. Nothing here draws: the window's
// 印刷… and `--pdf` paint the items.
#pragma once

#include <vector>

#include "core/text.h"
#include "puzzle/board.h"

namespace vekkura {

// B5 is the JIS size, the one Japanese paper and printers mean by B5.
enum class Paper { A4, B5 };

struct PaperSize {
    double width = 0, height = 0;  // mm
};
PaperSize paperSize(Paper paper);

// Which kana go on the page: in the grid's cells and in the number table, only in the number
// table (the puzzle to solve on paper, with what is known), or none at all.
enum class PrintedKana { All, TableOnly, None };

struct PageOptions {
    Paper paper = Paper::A4;
    PrintedKana kana = PrintedKana::All;
    Text title;  // CP932, above the grid; empty for none
};

struct PageRect {
    double x = 0, y = 0, w = 0, h = 0;  // mm from the page's top left corner
};

struct PageItem {
    enum Kind {
        Shade,    // light grey: a keyword cell, under the grid's lines
        Line,     // a thin line from (x, y) to (x + w, y + h): the grid's lines
        Fill,     // black: black squares, a column's run of them at a time
        Outline,  // a heavy outline round the whole grid
        Frame,    // a thin outline: an entry of the number table or of the keyword's line
        Text,     // `text` within `box`, `size` mm high
    } kind = Frame;
    PageRect box;
    vekkura::Text text;  // CP932
    double size = 0;
    enum Align { Centre, TopLeft, BottomRight } align = Centre;
};

struct PageLayout {
    Paper paper = Paper::A4;
    PaperSize size;
    double cell = 0;              // the side of a grid cell, mm
    std::vector<PageItem> items;  // in the order to paint them
};

// Margins, and the largest grid cell and table entry (a small grid is not blown up).
inline constexpr double kPageMargin = 15;
inline constexpr double kMaxPrintedCell = 12;
// Below this cell side no print can be read; such a grid goes on the page without its texts,
// which would cost a million items for nothing at 999 x 999.
inline constexpr double kMinTextCell = 1.5;

// The page for the puzzle on the board: the number grid over its counts, NumTbl's characters,
// the keyword's cells. The whole of it fits the paper inside the margins, whatever the grid's
// size; the numbers' text is sized to the cell so that 1 to 99 show whole. The number table
// lists the numbers the grid holds, ascending. Never throws.
PageLayout layoutPage(const Board& b, const PageOptions& options);

}  // namespace vekkura
