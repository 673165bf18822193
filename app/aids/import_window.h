// 画像から読み込む… in input mode: the number grid's right-click menu and Ctrl+I choose a picture,
// the helper reads it while a small progress box offers to cancel, and the counts and cells are
// set as typing them would. The cells read with low confidence are then listed in a small tool
// window beside the main window and marked in the number grid while it is open; choosing one
// moves the number grid's current cell there, and digits typed in the list go into that cell.
// With none of this used, the window behaves and looks as it always has.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <functional>

#include <utility>
#include <vector>

#include "app/commands/import_command.h"
#include "core/text.h"

class QAbstractButton;
class QLabel;
class QMenu;
class QListWidget;
class QPoint;
class QPushButton;

namespace vekkura {
class PuzzleDocument;
struct ImportedPuzzle;
namespace ui {
class Prompter;
class StringGrid;
}  // namespace ui

// What the picture import uses of the main window.
struct ImportingWindow {
    QWidget& window;  // the parent of the menu, the progress box and the list; its keys; where
                      // the list opens beside
    ui::StringGrid& GrdNum;    // its right-click menu, its cells and counts, the cell being typed
    QAbstractButton& cmdAns;   // 解答 ends the list
    PuzzleDocument& document;  // where the puzzle read goes; its mode tells when the import applies
    // The window's own commands, added at the end of the number grid's right-click menu.
    std::function<void(QMenu&)> windowCommands = {};
};

// Where a tool window of outer size `want` goes: beside `main` (the main window's outer bounds),
// top edges level, on its right when it fits there inside `screen` (the available area), else on
// its left, else against the screen's right edge; cut to the screen's size and always inside it.
QRect besideWindow(const QRect& main, QSize want, const QRect& screen);

// The list of cells to check against the page. An entry whose cell changes is shown with what
// the cell holds while it is the entry chosen, and goes once another entry is chosen; one whose
// cell changes otherwise (typed in the grid, cut off by the counts) goes at once. The window
// closes when no entry is left.
class UnsureCellsWindow : public QWidget {
    Q_OBJECT
public:
    UnsureCellsWindow(const ImportingWindow& window, QWidget* parent);
    ~UnsureCellsWindow() override;
    // Lists the unsure cells of `puzzle`, as the number grid holds them now, then its givens
    // (each at the first cell of its number), chooses the first and opens beside the main window.
    void show(const ImportedPuzzle& puzzle);
    QListWidget* list() const { return list_; }
    // (column, row) of each entry left.
    std::vector<std::pair<int, int>> cells() const;
    bool marks(int col, int row) const;

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        int col, row;
        Text written;  // what the import put into the cell
        QString read;  // what the reader saw, as shown
    };
    void chosen(int entry);
    void cellsChanged();
    bool changed(const Entry& e) const;
    void drop(int entry);
    QString label(const Entry& e) const;
    void place();

    const ImportingWindow window_;  // a copy: the list may outlive the import as the window goes
    QListWidget* list_;
    std::vector<Entry> entries_;
    int current_ = -1;     // the entry the grid's current cell was moved to
    bool retype_ = false;  // nothing typed yet for the current entry
};

// The reading's progress: the picture's name, the seconds so far, a busy bar and キャンセル
// (Esc and the close box cancel too). Window-modal, so the puzzle cannot change beneath the
// reading, while the main window still paints.
class ImportProgress : public QDialog {
    Q_OBJECT
public:
    ImportProgress(const QString& picture, QWidget* parent);
    QPushButton* cancelButton() const { return cancel_; }
    QString text() const;

signals:
    void cancelled();

protected:
    void reject() override;

private:
    void tick();
    QString name_;
    QLabel* label_;
    QPushButton* cancel_;
    QTimer ticker_;
    QElapsedTimer clock_;
};

class PictureImport : public QObject {
    Q_OBJECT
public:
    // A child object of `window.window`.
    PictureImport(ImportingWindow window, ui::Prompter& prompter);
    ~PictureImport() override;
    // Chooses a picture and starts reading it; nothing when not in input mode or while a reading
    // runs. Returns at once: the cells are set when the helper has answered.
    void run();
    bool reading() const { return helper_ != nullptr; }
    // The right-click menu last opened, the progress box and the list window, for the tests;
    // null when none.
    QMenu* menu() const { return menu_.data(); }
    ImportProgress* progress() const { return progress_.data(); }
    HelperRun* helper() const { return helper_.data(); }
    UnsureCellsWindow* unsureCells() const { return unsure_.data(); }

private:
    bool inputMode() const;
    void openMenu(const QPoint& pos);
    void readingEnded();
    // While the list is open, its cells are marked in the number grid.
    void markListedCells(bool on);
    ImportingWindow window_;
    ui::Prompter& prompter_;
    QPointer<QMenu> menu_;
    QPointer<HelperRun> helper_;
    QPointer<ImportProgress> progress_;
    QPointer<UnsureCellsWindow> unsure_;
};

}  // namespace vekkura
