// TForm1: the one main window, its controls and one handler per control event.
#pragma once

#include <QWidget>

#include <memory>
#include <string>

#include "puzzle/board.h"
#include "puzzle/display/cell_look.h"
#include "puzzle/input/number_entry.h"
#include "puzzle/puzzle_state.h"
#include "app/widgets/drawing_tile.h"

class QLabel;
class QPushButton;

namespace vekkura {
class FormDocument;
class FormFileUi;
class FormPlacement;
class PuzzleDocument;
class SolvingAids;
class WindowComfort;
namespace ui {
class Prompter;
class PictureButton;
class SpinEdit;
class StringGrid;
}  // namespace ui

// The window's controls, named as in its design.
struct FormControls {
    // Makes every control, a child of `window`; createControls puts them in place.
    explicit FormControls(QWidget* window);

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
    ui::DrawingTile Image1;
};

// The window's controls are its own: each of its collaborators is given what it needs of them
// when it is made.
class TForm1 : public QWidget, private FormControls {
    Q_OBJECT
public:
    // `prompter` answers every box and dialog; it must outlive the window.
    explicit TForm1(ui::Prompter& prompter, QWidget* parent = nullptr);
    ~TForm1() override;

    PuzzleState state;
    Board& board() { return board_; }
    PuzzleDocument* document();

    // Handlers.
    void FormShow();
    bool FormClose();  // true: the close goes ahead
    void FormResize();
    void GrdNumKeyDown(int key, Qt::KeyboardModifiers mods);
    void GrdNumKeyPress(unsigned char& ch);
    void RowCntChange();
    void RowCntExit();
    void ColCntChange();
    void ColCntExit();
    void cmdAnsClick();
    void cmdInpClick();
    void GrdDspClick();
    void GrdTblClick();
    void GrdTblDblClick();
    void cmdAddTblClick();
    void GrdDspDrawCell(int col, int row, const QRect& rect, QPainter& canvas);
    void GrdTblDrawCell(int col, int row, const QRect& rect, QPainter& canvas);
    void cmdUpTblClick();
    void cmdDownTblClick();
    void cmdSaveClick();
    void cmdLoadClick();
    void cmdExitClick();

    // The display rebuilt from the number grid and NumTbl, and the file save with its dialog;
    // members, so that each works on its own window and a test can hold two windows at once.
    void DspRefresh();
    bool FileSave();
    // A puzzle named on the command line: loaded as 読込 loads a confirmed file, errors reported alike.
    void openFile(const std::string& path);

    // Undo and redo, the right-click menus, the 候補 window, pencil letters and the keyword.
    SolvingAids& aids() { return *aids_; }
    // The zoom, Ctrl+S, 印刷…, the F1 list and the recovery file.
    WindowComfort& comfort() { return *comfort_; }
    // At the start: what a run that ended without closing left behind, offered back
    // (復元しますか); true when it was put back.
    bool offerRecovery();

    // Where the settings file lies; tests point it elsewhere.
    void setSettingsPath(std::string path) { settingsPath_ = std::move(path); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool event(QEvent* e) override;

private:
    // Tests, benchmarks and tools drive the window through its controls (form_controls.h).
    friend FormControls& controlsOf(TForm1& form);

    void createControls();
    // Colours, input methods, screen readers' names and the wheel: see desktop_fit.h.
    void fitToDesktop();
    void connectHandlers();
    void disconnectHandlers();
    void setTabOrder();
    void readPlacement();
    // The guarded steps of the count handlers; false when the text is no 16-bit number.
    bool applyCount(ui::SpinEdit* field, CountAxis axis);
    // The window's two switches, independent of each other: each keeps its value in `state` and
    // sets the visible or enabled flags of its own controls, and of no other.
    void setPuzzleMode(PuzzleMode mode);
    void setTableArea(TableArea area);
    void paintThroughTile(const CellLook& look, const QRect& rect, QPainter& canvas);
    // Beyond the design, drawn only once the user asked for them: the keyword's letter in its
    // cell and the frames round runs that spell no word.
    void paintNotes(int col, int row, const QRect& rect, QPainter& canvas);
    void giveToolTips();

    ui::Prompter& prompter_;
    Board board_;
    // Held apart, so that this header does not bring the file layer to every file that includes it.
    std::unique_ptr<FormDocument> document_;
    std::unique_ptr<FormPlacement> placement_;
    std::unique_ptr<FormFileUi> fileUi_;
    std::string settingsPath_;
    bool shown_ = false;
    SolvingAids* aids_ = nullptr;        // a child object of the window
    WindowComfort* comfort_ = nullptr;  // a child object of the window
};

}  // namespace vekkura
