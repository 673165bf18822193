#include "app/aids/solving_aids.h"

#include <QKeySequence>
#include <QMenu>
#include <QShortcut>

#include "app/aids/candidates_window.h"
#include "app/window/form1.h"
#include "app/aids/word_list.h"
#include "app/texts/ui_texts.h"
#include "app/widgets/string_grid.h"

namespace vekkura {

SolvingAids::SolvingAids(TForm1& form) : QObject(&form), form_(form) {
    auto key = [this](const QKeySequence& seq, void (SolvingAids::*action)()) {
        auto* s = new QShortcut(seq, &form_);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, [this, action] {
            if (keysApply()) (this->*action)();
        });
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_Z), &SolvingAids::undo);
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &SolvingAids::redo);
    key(QKeySequence(Qt::CTRL | Qt::Key_Y), &SolvingAids::redo);
    key(QKeySequence(Qt::Key_F2), &SolvingAids::showCandidates);
    // The window follows the display grid's current cell and every change of the table.
    connect(form_.GrdDsp, &ui::StringGrid::clicked, this, &SolvingAids::followCurrentCell);
    connect(form_.GrdTbl, &ui::StringGrid::clicked, this, &SolvingAids::followCurrentCell);

    for (ui::StringGrid* grid : {form_.GrdDsp, form_.GrdTbl}) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this,
                [this, grid](const QPoint& pos) { guarded([&] { openMenu(grid, pos); }); });
    }
}

SolvingAids::~SolvingAids() = default;

PuzzleState& SolvingAids::state() { return form_.state; }

QMenu* SolvingAids::menu() const { return menu_.data(); }

CandidatesWindow* SolvingAids::candidates() const { return candidates_.data(); }

bool SolvingAids::keysApply() const {
    return form_.GrdDsp->isVisible() && !form_.GrdUsr->isVisible();
}

void SolvingAids::afterLoad(const Snapshot& before, const std::string& fileBefore) {
    if (before.NumTbl != state().NumTbl || state().CurFile != fileBefore) history_.clear();
    followCurrentCell();
}

template <class F>
void SolvingAids::guarded(F&& command) {
    try {
        command();
    } catch (...) {
        form_.reportCurrentError();
    }
}

void SolvingAids::undo() {
    guarded([&] { undoStep(form_.board(), history_); });
    followCurrentCell();
}

void SolvingAids::redo() {
    guarded([&] { redoStep(form_.board(), history_); });
    followCurrentCell();
}

void SolvingAids::command(const std::function<void()>& f) { guarded(f); }

void SolvingAids::useWords(const solver::Dictionary* words, std::vector<std::string> notes) {
    words_ = words;
    wordNotes_ = std::move(notes);
    if (!words_ && wordNotes_.empty()) wordNotes_.push_back(texts::kNoWordList);
    wordsSet_ = true;
}

void SolvingAids::showCandidates() {
    guarded([&] {
        if (!candidates_) {
            if (!wordsSet_) {
                const WordList& list = wordList();
                useWords(list.usable(), list.notes);
            }
            candidates_ = new CandidatesWindow(form_, *this, words_, wordNotes_);
        }
        candidates_->refresh();
        candidates_->show();
        candidates_->raise();
    });
}

void SolvingAids::followCurrentCell() {
    guarded([&] {
        if (candidates_ && candidates_->isVisible()) candidates_->refresh();
    });
}

void SolvingAids::openMenu(ui::StringGrid* grid, const QPoint& pos) {
    if (menu_) menu_->close();
    auto* m = new QMenu(&form_);
    m->setAttribute(Qt::WA_DeleteOnClose);
    QAction* u = m->addAction(QString::fromUtf8(texts::kUndo), this, &SolvingAids::undo);
    u->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    u->setEnabled(history_.canUndo());
    QAction* r = m->addAction(QString::fromUtf8(texts::kRedo), this, &SolvingAids::redo);
    r->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    r->setEnabled(history_.canRedo());
    if (grid == form_.GrdDsp) {
        m->addSeparator();
        QAction* c = m->addAction(QString::fromUtf8(texts::kCandidatesMenu), this,
                                  &SolvingAids::showCandidates);
        c->setShortcut(QKeySequence(Qt::Key_F2));
    }
    menu_ = m;
    m->popup(grid->viewport()->mapToGlobal(pos));
}

}  // namespace vekkura
