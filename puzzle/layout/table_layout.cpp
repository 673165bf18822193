/*
 * Computes window positions and scroll rows purely from its arguments, with nothing kept between
 * calls. The client size is raised to its minimums first, and everything else is measured from the
 * result.
 */
#include "puzzle/layout/table_layout.h"

#include <algorithm>

namespace vekkura {
namespace {

// Fractional, so a partly visible row counts in comparisons: height 250 at pitch 24 gives 10.375.
double fit(int gridHeight, int rowPitch) { return static_cast<double>(gridHeight - 1) / rowPitch; }

// Height 241 at pitch 24 gives 5 + 1 = 6; the added 1 keeps every press moving.
int pageStep(int gridHeight, int rowPitch) {
    return static_cast<int>(static_cast<double>(gridHeight) / rowPitch / 2.0) + 1;
}

}  // namespace

int minClientHeight(const LayoutInputs& in) {
    return in.usrTop + in.usrRowHeight + in.downHeight + in.exitHeight;
}

int minClientWidth(const LayoutInputs& in) { return 2 * in.dspColWidth + in.dspLeft + 1; }

Layout layoutFor(const LayoutInputs& in, int clientWidth, int clientHeight) {
    Layout l{};
    l.clientHeight = std::max(clientHeight, minClientHeight(in));
    l.clientWidth = std::max(clientWidth, minClientWidth(in));
    l.gridHeight = l.clientHeight;
    l.gridWidth = l.clientWidth - in.numLeft;
    l.addTop = l.clientHeight - in.addHeight;
    l.exitTop = l.clientHeight - in.exitHeight;
    l.downTop = l.clientHeight - in.exitHeight - in.downHeight;
    l.tableHeight = l.clientHeight - in.exitHeight - in.downHeight - in.tblTop;
    return l;
}

int fittedTopRow(int gridHeight, int rowPitch, int rows, int topRow) {
    const double f = fit(gridHeight, rowPitch);
    // With 20 rows, f = 10 and topRow 15, the top goes back to 10; fewer rows than fit give 0.
    if (f > rows - topRow) return std::max(rows - static_cast<int>(f), 0);
    return topRow;
}

int pageUpTopRow(int gridHeight, int rowPitch, int topRow) {
    return std::max(topRow - pageStep(gridHeight, rowPitch), 0);
}

int pageDownTopRow(int gridHeight, int rowPitch, int rows, int topRow) {
    if (!(gridHeight < (rows - topRow) * rowPitch + 1)) return topRow;
    const int step = pageStep(gridHeight, rowPitch);
    const double f = fit(gridHeight, rowPitch);
    // The test above leaves f below rows - topRow, so this lands past topRow and needs no clamp at
    // 0.
    if (f > rows - topRow - step) return rows - static_cast<int>(f);
    return topRow + step;
}

}  // namespace vekkura
