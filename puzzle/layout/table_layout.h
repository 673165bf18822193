// The resize layout and the table scrolling as arithmetic, apart from the widgets they move.
#pragma once

namespace vekkura {

// Sizes read from the controls before a layout; all in pixels.
struct LayoutInputs {
    int usrTop, usrRowHeight;  // GrdUsr top and default row height
    int tblTop,
        tblRowHeight;  // GrdTbl top and default row height (its row pitch serves both tables)
    int dspLeft, dspColWidth;               // GrdDsp left and default column width
    int numLeft;                            // GrdNum left
    int downHeight, addHeight, exitHeight;  // cmdDownTbl, cmdAddTbl, cmdExit
};

struct Layout {
    int clientWidth, clientHeight;  // after the minimum has been applied
    int gridWidth, gridHeight;      // GrdNum and GrdDsp
    int addTop, exitTop, downTop;   // cmdAddTbl, cmdExit, cmdDownTbl
    int tableHeight;                // GrdTbl and GrdUsr
};

int minClientHeight(const LayoutInputs& in);
int minClientWidth(const LayoutInputs& in);
Layout layoutFor(const LayoutInputs& in, int clientWidth, int clientHeight);

// Pulls a table's top row back where the rows from it on no longer fill the grid.
int fittedTopRow(int gridHeight, int rowPitch, int rows, int topRow);
// ▲ and ▼: about half the visible height per press.
int pageUpTopRow(int gridHeight, int rowPitch, int topRow);
int pageDownTopRow(int gridHeight, int rowPitch, int rows, int topRow);

}  // namespace vekkura
