/*
 * Gives the form undo and redo, through shortcut keys and a right-click menu on two of its grids.
 * Both routes end in the same two methods, which step the form's board through one shared history
 * and turn a standard exception into a report. Loading a different puzzle empties that history.
 */
#include "app/solving_aids.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>

#include "app/candidates_window.h"
#include "app/error_report.h"
#include "app/form1.h"
#include "core/errors.h"
#include "app/ui_texts.h"
#include "app/widgets/string_grid.h"

namespace vekkura {

SolvingAids::SolvingAids(TForm1& form) : QObject(&form), form_(form) {
    auto key = [this](const QKeySequence& seq, void (SolvingAids::*action)()) {
        // The form owns the shortcut, but the connection ends with this object, so a later press
        // can't reach it.
        auto* s = new QShortcut(seq, &form_);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, [this, action] {
            if (keysApply()) (this->*action)();
        });
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_Z), &SolvingAids::undo);
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &SolvingAids::redo);
    key(QKeySequence(Qt::CTRL | Qt::Key_Y), &SolvingAids::redo);

    for (ui::StringGrid* grid : {form_.GrdDsp, form_.GrdTbl}) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this,
                [this, grid](const QPoint& pos) { openMenu(grid, pos); });
    }
}

SolvingAids::~SolvingAids() = default;

PuzzleState& SolvingAids::state() { return form_.state; }

QMenu* SolvingAids::menu() const { return menu_.data(); }

CandidatesWindow* SolvingAids::candidates() const { return candidates_.data(); }

// Gates the shortcuts only; the menu's commands run without this test.
bool SolvingAids::keysApply() const {
    return form_.GrdDsp->isVisible() && !form_.GrdUsr->isVisible();
}

// Keeps the history only when number table and file name are both as before; a difference in
// either clears it.
void SolvingAids::afterLoad(const Snapshot& before, const std::string& fileBefore) {
    if (!sameTable(before.NumTbl, state().NumTbl) || state().CurFile != fileBefore) history_.clear();
}

// Exceptions must not escape a slot into Qt's event loop, so both commands run through here.
template <class F>
void SolvingAids::guarded(F&& command) {
    try {
        command();
    } catch (const AppError& e) {
        form_.report(e);
    } catch (const std::exception& e) {
        reportError(form_.prompter_, applicationTitle(QCoreApplication::applicationFilePath()),
                    QString::fromUtf8(e.what()));
    }
}

void SolvingAids::undo() {
    guarded([&] { undoStep(form_.board(), history_); });
}

void SolvingAids::redo() {
    guarded([&] { redoStep(form_.board(), history_); });
}

void SolvingAids::showCandidates() {}

void SolvingAids::openMenu(ui::StringGrid* grid, const QPoint& pos) {
    if (menu_) menu_->close();
    auto* m = new QMenu(&form_);
    // popup() returns at once, so the menu outlives this call and must delete itself.
    m->setAttribute(Qt::WA_DeleteOnClose);
    QAction* u = m->addAction(QString::fromUtf8(texts::kUndo), this, &SolvingAids::undo);
    u->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Read once per opening, as each menu is built afresh.
    u->setEnabled(history_.canUndo());
    QAction* r = m->addAction(QString::fromUtf8(texts::kRedo), this, &SolvingAids::redo);
    r->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    r->setEnabled(history_.canRedo());
    menu_ = m;
    m->popup(grid->viewport()->mapToGlobal(pos));
}

}  // namespace vekkura
