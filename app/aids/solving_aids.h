// The solving aids of the window: undo and redo of the answer table (keys and a right-click menu
// on the display grid and the table) and the 候補 tool window. With none of them used, the
// window behaves as it always has.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

#include "puzzle/board.h"
#include "puzzle/history.h"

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
};

class SolvingAids : public QObject {
    Q_OBJECT
public:
    // A child object of `window.window`.
    explicit SolvingAids(AidedWindow window);
    ~SolvingAids() override;

    // Runs a change of the answer table as one undo step (also when it ends in an error, since
    // what it changed stays changed).
    template <class F>
    void asStep(F&& change) {
        const Snapshot before = snapshotOf(state());
        try {
            change();
        } catch (...) {
            history_.record(before, state());
            throw;
        }
        history_.record(before, state());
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

    AidedWindow window_;
    History history_;
    QPointer<QMenu> menu_;
    QPointer<CandidatesWindow> candidates_;
    const solver::Dictionary* words_ = nullptr;
    std::vector<std::string> wordNotes_;
    bool wordsSet_ = false;
};

}  // namespace vekkura
