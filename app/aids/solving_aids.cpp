/*
 * Ties undo, pencil letters, keyword letters, word frames and the 候補 window to the two grids.
 * Shortcuts and menu items lead to methods that run their work inside command(), so an error ends
 * in the window's report. An edit also goes through asStep(), which snapshots the state, records
 * the step in history_ and calls afterChange(); undo and redo walk that same history and call
 * afterChange() themselves. followCurrentCell() comes after the command() block of an edit, so the
 * 候補 window catches up even when the edit ended in a reported error.
 */
#include "app/aids/solving_aids.h"

#include <QKeySequence>
#include <QMenu>
#include <QShortcut>

#include <algorithm>

#include "app/aids/candidates_window.h"
#include "app/aids/word_list.h"
#include "app/texts/ui_texts.h"
#include "app/widgets/context_menu.h"
#include "app/widgets/desktop/prompter.h"
#include "app/widgets/string_grid.h"
#include "app/window/error_report.h"
#include "puzzle/display/dsp_text.h"
#include "puzzle/notes/keyword.h"
#include "puzzle/display/selection.h"

namespace vekkura {

// completion_ gets a callback, not a list, so building the aids loads no words; words() runs when
// a check first needs them.
SolvingAids::SolvingAids(AidedWindow window)
    : QObject(&window.window),
      window_(std::move(window)),
      completion_([this] { return words(); }) {
    auto key = [this](const QKeySequence& seq, void (SolvingAids::*action)()) {
        auto* s = new QShortcut(seq, &window_.window);
        s->setContext(Qt::WindowShortcut);
        // The shortcut is active in the whole window, so keysApply() is asked at each press, when
        // mode and table area are current.
        connect(s, &QShortcut::activated, this, [this, action] {
            if (keysApply()) (this->*action)();
        });
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_Z), &SolvingAids::undo);
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &SolvingAids::redo);
    key(QKeySequence(Qt::CTRL | Qt::Key_Y), &SolvingAids::redo);
    key(QKeySequence(Qt::Key_F2), &SolvingAids::showCandidates);
    // The window follows the display grid's current cell and every change of the table.
    connect(&window_.GrdDsp, &ui::StringGrid::clicked, this, &SolvingAids::followCurrentCell);
    connect(&window_.GrdTbl, &ui::StringGrid::clicked, this, &SolvingAids::followCurrentCell);

    for (ui::StringGrid* grid : {&window_.GrdDsp, &window_.GrdTbl}) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        // The grid is captured by value: the loop variable is gone when a menu is asked for, and
        // openMenu() needs to know which grid it was.
        connect(grid, &QWidget::customContextMenuRequested, this,
                [this, grid](const QPoint& pos) { command([&] { openMenu(grid, pos); }); });
    }
}

SolvingAids::~SolvingAids() = default;

PuzzleState& SolvingAids::state() { return window_.board.state; }

QMenu* SolvingAids::menu() const { return menu_.data(); }

CandidatesWindow* SolvingAids::candidates() const { return candidates_.data(); }

bool SolvingAids::keysApply() const {
    const PuzzleState& s = window_.board.state;
    return s.mode == PuzzleMode::Answer && s.tableArea == TableArea::CharTable;
}

void SolvingAids::afterLoad(const Snapshot& before, const std::string& fileBefore) {
    // After a cancelled load both comparisons find nothing new, so the undo steps and the already
    // given finish message stay as they are.
    if (!before.sameSolving(state()) || state().CurFile != fileBefore) {
        history_.clear();
        completion_.restart();
    }
    // Frames are worked out anew even when the history is kept, since they are derived from the
    // board and not part of a step.
    if (framesShown_) frames_ = completion_.offWordFrames(window_.board);
    followCurrentCell();
}

void SolvingAids::undo() {
    command([&] {
        // afterChange() is called only when a step was really taken; with an empty history the
        // frames and the finish check are left alone.
        if (undoStep(window_.board, history_)) afterChange();
    });
    followCurrentCell();
}

void SolvingAids::redo() {
    command([&] {
        if (redoStep(window_.board, history_)) afterChange();
    });
    followCurrentCell();
}

void SolvingAids::command(const std::function<void()>& f) { guarded(window_.prompter, f); }

// Keeps the pointer, not a copy, so the list must outlive its use here. A null list without notes
// gets a standard note, which gives the 候補 window something to say.
void SolvingAids::useWords(const solver::Dictionary* words, std::vector<std::string> notes) {
    words_ = words;
    wordNotes_ = std::move(notes);
    if (!words_ && wordNotes_.empty()) wordNotes_.push_back(texts::kNoWordList);
    wordsSet_ = true;
}

const solver::Dictionary* SolvingAids::words() {
    // The flag, not a null test on words_, tells whether a list was chosen: null is a valid choice
    // and must not set off the built list's loading.
    if (!wordsSet_) {
        const WordList& list = wordList();
        useWords(list.usable(), list.notes);
    }
    return words_;
}

void SolvingAids::showCandidates() {
    command([&] {
        if (!candidates_) {
            // Called for its effect: it fills words_ and wordNotes_, which the constructor on the
            // next line takes.
            words();
            candidates_ = new CandidatesWindow(*this, words_, wordNotes_);
        }
        candidates_->refresh();
        candidates_->show();
        candidates_->raise();
    });
}

void SolvingAids::followCurrentCell() {
    command([&] {
        // A hidden window is skipped; showCandidates() refreshes it before showing it again.
        if (candidates_ && candidates_->isVisible()) candidates_->refresh();
    });
}

// --- pencil letters, the keyword, completion ---

void SolvingAids::redrawAll() {
    refreshDisplay(window_.board);
    redrawTable(window_.board.GrdTbl);
}

void SolvingAids::pencilFromTable() {
    // Inside asStep() so that the pencil mark and the settling after it become one undo step; the
    // outer command() reports what asStep() rethrows.
    command([&] { asStep([&] { pencilCharacter(window_.board); }); });
    followCurrentCell();
}

void SolvingAids::pencilAt(int col, int row) {
    // The cell is made current first because pencilFromTable() takes the table's current character
    // and has no cell argument.
    window_.board.GrdTbl.setCol(col);
    window_.board.GrdTbl.setRow(row);
    pencilFromTable();
}

void SolvingAids::confirmPencils() {
    // The vekkura:: prefix picks the free function; the bare name would find this class's own
    // method. The same holds for the three edits below.
    command([&] { asStep([&] { vekkura::confirmPencils(window_.board); }); });
    followCurrentCell();
}

void SolvingAids::erasePencils() {
    command([&] { asStep([&] { vekkura::erasePencils(window_.board); }); });
    followCurrentCell();
}

void SolvingAids::markKeyword(int letter, CellRef cell) {
    command([&] { asStep([&] { vekkura::markKeyword(window_.board, letter, cell); }); });
    followCurrentCell();
}

void SolvingAids::unmarkKeyword(CellRef cell) {
    command([&] { asStep([&] { vekkura::unmarkKeyword(window_.board, cell); }); });
    followCurrentCell();
}

void SolvingAids::showFrames(bool on) {
    framesShown_ = on;
    // Turning the frames off replaces them with an empty set, so nothing stale is left for
    // frames() to return; the repaint then shows the change.
    frames_ = on ? completion_.offWordFrames(window_.board) : solver::RunFrames();
    window_.GrdDsp.viewport()->update();
}

void SolvingAids::afterChange() {
    // While the frames are off this work is skipped; showFrames() computes them afresh when they
    // are turned on.
    if (framesShown_) {
        frames_ = completion_.offWordFrames(window_.board);
        window_.GrdDsp.viewport()->update();
    }
    // Undo and redo come here too, but justFinished() answers true once per restart, so stepping
    // back and forth over the last letter does not repeat the box.
    if (completion_.justFinished(window_.board))
        window_.prompter.messageBox(ui::BoxIcon::Information,
                                    QString::fromUtf8(texts::kFinishedCaption),
                                    completionText(state().Time), {ui::BoxButton::Ok});
}

// --- the right-click menus ---

void SolvingAids::addKeywordMenu(QMenu& m, CellRef cell) {
    QMenu* sub = m.addMenu(QString::fromUtf8(texts::kKeywordMenu));
    const KeywordCells& k = state().Keyword;
    // Negative when the cell has no letter: then no entry below is ticked and the removal item is
    // disabled.
    const int mine = k.letterAt(cell);
    // The letters in use, and the first one free after them.
    const int shown = std::min(KeywordCells::kLetters, std::max(k.length(), k.firstFree()) + 1);
    for (int letter = 0; letter < shown; ++letter) {
        // Letter and cell are captured by value because the action runs long after this loop has
        // ended.
        QAction* a = sub->addAction(QString(QLatin1Char(letterName(letter))), this,
                                    [this, letter, cell] { markKeyword(letter, cell); });
        a->setCheckable(true);
        a->setChecked(letter == mine);
    }
    sub->addSeparator();
    sub->addAction(QString::fromUtf8(texts::kKeywordNone), this, [this, cell] { unmarkKeyword(cell); })
        ->setEnabled(mine >= 0);
    // A cell without a number has no character to give to the keyword, so its submenu is shown but
    // disabled.
    sub->setEnabled(!numberView(window_.board.GrdNum, cell.col, cell.row).empty());
}

void SolvingAids::openMenu(ui::StringGrid* grid, const QPoint& pos) {
    // The cell under the pointer: what the keyword and pencil items act on.
    const QModelIndex at = grid->indexAt(pos);
    ui::popUpMenu(menu_, window_.window, *grid->viewport(), pos, [&](QMenu& m) {
        ui::addCommand(m, texts::kUndo, QKeySequence(Qt::CTRL | Qt::Key_Z), this,
                       &SolvingAids::undo)
            ->setEnabled(history_.canUndo());
        ui::addCommand(m, texts::kRedo, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), this,
                       &SolvingAids::redo)
            ->setEnabled(history_.canRedo());
        const bool answering = keysApply();
        m.addSeparator();
        if (grid == &window_.GrdDsp) {
            ui::addCommand(m, texts::kCandidatesMenu, QKeySequence(Qt::Key_F2), this,
                           &SolvingAids::showCandidates);
            // A click beyond the last cell gives an invalid index; the items that need a cell are
            // then left out and the rest remain.
            if (at.isValid()) addKeywordMenu(m, {at.column(), at.row()});
        } else if (at.isValid()) {
            const int col = at.column(), row = at.row();
            // The key beside it as Qt shows one, after a tab: a click with a key is no shortcut.
            m.addAction(QString::fromUtf8(texts::kPencilMenu) + QLatin1Char('\t') +
                            QString::fromUtf8(texts::kPencilKey),
                        this, [this, col, row] { pencilAt(col, row); })
                ->setEnabled(answering);
        }
        const bool pencilled = !state().Pencil.empty();
        m.addAction(QString::fromUtf8(texts::kConfirmPencils), this, &SolvingAids::confirmPencils)
            ->setEnabled(pencilled);
        m.addAction(QString::fromUtf8(texts::kErasePencils), this, &SolvingAids::erasePencils)
            ->setEnabled(pencilled);
        if (grid == &window_.GrdDsp) {
            // The action is checkable, so its trigger passes the new tick state as `on`.
            // setChecked() below does not trigger it, so opening the menu recomputes nothing.
            QAction* f = m.addAction(QString::fromUtf8(texts::kFramesMenu), this,
                                     [this](bool on) { command([&] { showFrames(on); }); });
            f->setCheckable(true);
            f->setChecked(framesShown_);
        }
        // The callback is optional; an empty std::function would throw if called.
        if (window_.windowCommands) window_.windowCommands(m);
    });
}

}  // namespace vekkura
