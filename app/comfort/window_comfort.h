// What the window offers beyond its design, reached by keys and right-click menus only: the
// grids' zoom, Ctrl+S, 印刷…, the F1 list of keys and the recovery file. With none of it used,
// the window is as designed.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>

#include <QFont>

#include "app/widgets/desktop/prompter.h"
#include "app/widgets/drawing_tile.h"
#include "app/comfort/recovery_keeper.h"
#include "puzzle/board.h"
#include "puzzle/layout/page_layout.h"

class QMenu;

namespace vekkura {
class KeysWindow;
namespace ui {
class Prompter;
class StringGrid;
}  // namespace ui

// What the window gives of itself.
struct ComfortedWindow {
    QWidget& window;         // its keys; the parent of the F1 window
    Board& board;            // the puzzle printed and kept for recovery; its mode
    ui::StringGrid& GrdNum;  // the grids zoomed, Ctrl+wheel over either
    ui::StringGrid& GrdDsp;
    ui::DrawingTile& Image1;   // the design's tile, painted through at 100 %
    PuzzleDocument& document;  // what Ctrl+S writes and the recovery keeps
    FileCommandUi& fileUi;     // the save's dialog, the caption
    ui::Prompter& prompter;    // the print dialog, the recovery's question, the error report
    std::function<std::string()> settingsPath;  // where the zoom is kept
};

class WindowComfort : public QObject {
    Q_OBJECT
public:
    // A child object of `window.window`; the recovery file goes into `recoveryFolder`.
    WindowComfort(ComfortedWindow window, std::string recoveryFolder);
    ~WindowComfort() override;

    // The start-up is done: the grids' cells have their design size. Applies the stored zoom.
    void started();
    // The start-up's offer of a recovery left behind; the mode it was in, when one was put back.
    std::optional<bool> offerRecovery();

    // The grids' zoom in percent, 50 to 400. A change resizes their cells and text, and is kept
    // in the settings file.
    int zoom() const { return zoom_; }
    void setZoom(int percent);
    void zoomIn();
    void zoomOut();
    void zoomReset();
    // The tile the display grid paints through at this zoom: the design's at 100 %.
    ui::DrawingTile& tile();

    // Ctrl+S: the puzzle to its file, the save's dialog only while it has none.
    void quickSave();
    // 印刷… (Ctrl+P): the print dialog, then the page printed.
    void print();
    // F1: the list of keys and menus, brought up.
    void showKeys();

    // The window's events that the recovery follows.
    void modeSwitched() { recovery_.keep(); }
    void saved() { recovery_.drop(); }
    void closing() { recovery_.drop(); }
    RecoveryKeeper& recovery() { return recovery_; }

    // The window's own commands, for the end of each grid's right-click menu.
    void addWindowCommands(QMenu& menu);
    KeysWindow* keysWindow() const;

    // The font a grid shows its numbers in at a zoom: the design's at 100 %, else scaled and,
    // where needed, made smaller so that 1 to 99 show whole in the cell.
    static QFont fittedFont(const QFont& design, int cell, int percent);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void applyZoom();

    ComfortedWindow w_;
    RecoveryKeeper recovery_;
    int zoom_ = 100;
    // What the design gave the grids, taken at the start-up.
    int baseCell_ = 0;
    QFont numFont_, dspFont_;
    std::optional<ui::DrawingTile> zoomTile_;  // the tile at a zoom other than 100 %
    QPointer<KeysWindow> keys_;
    ui::PrintRequest lastPrint_;  // the next print dialog starts from the last choices
};

}  // namespace vekkura
