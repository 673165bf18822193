// The main window's controls by their names in its design, for what drives the window from outside
// as its user would: the tests, the benchmarks and the screenshot maker. The program's own parts
// never include this: each gets what it needs of the window when it is made.
#pragma once

#include "app/window/form1.h"

namespace vekkura {

struct FormControls {
    explicit FormControls(TForm1& f)
        : Label1(f.Label1),
          Label2(f.Label2),
          RowCnt(f.RowCnt),
          ColCnt(f.ColCnt),
          GrdNum(f.GrdNum),
          GrdDsp(f.GrdDsp),
          cmdInp(f.cmdInp),
          cmdAns(f.cmdAns),
          cmdSave(f.cmdSave),
          cmdLoad(f.cmdLoad),
          cmdUpTbl(f.cmdUpTbl),
          GrdTbl(f.GrdTbl),
          GrdUsr(f.GrdUsr),
          cmdDownTbl(f.cmdDownTbl),
          cmdAddTbl(f.cmdAddTbl),
          cmdExit(f.cmdExit),
          Image1(f.Image1) {}

    QLabel* Label1;
    QLabel* Label2;
    ui::SpinEdit* RowCnt;
    ui::SpinEdit* ColCnt;
    ui::StringGrid* GrdNum;
    ui::StringGrid* GrdDsp;
    QPushButton* cmdInp;
    QPushButton* cmdAns;
    QPushButton* cmdSave;
    QPushButton* cmdLoad;
    QPushButton* cmdUpTbl;
    ui::StringGrid* GrdTbl;
    ui::StringGrid* GrdUsr;
    QPushButton* cmdDownTbl;
    QPushButton* cmdAddTbl;
    ui::PictureButton* cmdExit;
    ui::DrawingTile& Image1;
};

}  // namespace vekkura
