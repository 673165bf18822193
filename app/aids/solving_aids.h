// The solving aids of the window: undo and redo of the answer table (keys and a right-click menu
// on the display grid and the table), the 候補 tool window, pencil letters, the keyword's cells,
// the word that the puzzle is finished and the frames round runs that spell no word. With none
// of them used, the window behaves as it always has.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

#include "app/comfort/completion_watch.h"
#include "puzzle/board.h"
#include "puzzle/history.h"
#include "puzzle/notes/pencil.h"

class QMenu;
class QPoint;
class QWidget;

namespace vekkura {
class CandidatesWindow;
namespace ui {
class Prompter;
class StringGrid;
}  // namespace ui
namespace solver {
class Dictionary;
}

// What the aids use of the main window.
struct AidedWindow {
    QWidget& window;         // the parent of their menus and the 候補 window; its keys are theirs
    Board& board;            // the puzzle; its mode tells when the keys apply
    ui::StringGrid& GrdDsp;  // its clicks, its current cell and its right-click menu
    ui::StringGrid& GrdTbl;  // its clicks and its right-click menu
    ui::Prompter& prompter;  // the window's error report
    std::function<void()> GrdDspClick;  // the display grid's click handler
    const std::string& settingsPath;    // where the aids keep their settings (the time limit)
    // The window's own commands, added at the end of each grid's right-click menu.
    std::function<void(QMenu&)> windowCommands = {};
};

class SolvingAids : public QObject {
    Q_OBJECT
public:
    // A child object of `window.window`.
    explicit SolvingAids(AidedWindow window);
    ~SolvingAids() override;

    // Runs a change of the answer table, the pencil letters or the keyword's cells as one undo
    // step (also when it ends in an error, since what it changed stays changed). Then no number
    // keeps a pencil letter beside a real character, and the aids follow the change.
    template <class F>
    void asStep(F&& change) {
        const Snapshot before = snapshotOf(state());
        try {
            change();
        } catch (...) {
            settlePencils(state());
            history_.record(before, state());
            throw;
        }
        settlePencils(state());
        history_.record(before, state());
        afterChange();
    }
    // After a 読込 (`before` and `fileBefore` taken before it): a puzzle read from a file starts a
    // history of its own; a cancelled 読込 reads nothing and leaves the history alone.
    void afterLoad(const Snapshot& before, const std::string& fileBefore);

    History& history() { return history_; }
    const AidedWindow& window() const { return window_; }
    // Runs a command of the aids as a handler runs: an error goes to the window's error report.
    void command(const std::function<void()>& f);
    // The word list the aids use; the built one (loaded on first use) unless a test set another.
    // `notes` are the lines the 候補 window shows about it; without them a null list is said to
    // be missing.
    void useWords(const solver::Dictionary* words, std::vector<std::string> notes = {});
    void undo();
    void redo();
    // Opens the 候補 window (or brings it up) on the display grid's current cell.
    void showCandidates();

    // Shift+click in the table: the table's current character pencilled in for the display
    // grid's current number. pencilAt: the same for the table cell (col, row), which becomes the
    // current one. Each is one undo step, as are 確定 and 消去 of every pencil letter.
    void pencilFromTable();
    void pencilAt(int col, int row);
    void confirmPencils();
    void erasePencils();
    // The display cell takes the letter (0 for A), or gives up its letter; one undo step each.
    void markKeyword(int letter, CellRef cell);
    void unmarkKeyword(CellRef cell);

    // The thin red frames round the runs that spell no word with the characters on screen; off
    // until the user turns them on.
    bool framesShown() const { return framesShown_; }
    void showFrames(bool on);
    const solver::RunFrames& frames() const { return frames_; }
    // The right-click menu last opened, for the tests; null when none is open.
    QMenu* menu() const;
    CandidatesWindow* candidates() const;

private:
    PuzzleState& state();
    // The keys are the display grid's and the table's in answer mode only: elsewhere Ctrl+Z
    // belongs to the cell being typed.
    bool keysApply() const;
    void followCurrentCell();
    void openMenu(ui::StringGrid* grid, const QPoint& pos);
    void addKeywordMenu(QMenu& menu, CellRef cell);
    // The word list, loaded on first use unless a test set one.
    const solver::Dictionary* words();
    // After every change of the puzzle's solving: the 完成 word once, the frames, the 候補 window.
    void afterChange();
    // The display and the table drawn again, after a change of what they show.
    void redrawAll();

    AidedWindow window_;
    History history_;
    QPointer<QMenu> menu_;
    QPointer<CandidatesWindow> candidates_;
    const solver::Dictionary* words_ = nullptr;
    std::vector<std::string> wordNotes_;
    bool wordsSet_ = false;
    CompletionWatch completion_;
    bool framesShown_ = false;
    solver::RunFrames frames_;
};

}  // namespace vekkura
