#include "app/aids/solving_aids.h"

#include <QKeySequence>
#include <QMenu>
#include <QShortcut>

#include "app/aids/candidates_window.h"
#include "app/aids/word_list.h"
#include "app/texts/ui_texts.h"
#include "app/widgets/context_menu.h"
#include "app/widgets/string_grid.h"
#include "app/window/error_report.h"

namespace vekkura {

SolvingAids::SolvingAids(AidedWindow window) : QObject(&window.window), window_(std::move(window)) {
    auto key = [this](const QKeySequence& seq, void (SolvingAids::*action)()) {
        auto* s = new QShortcut(seq, &window_.window);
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
    connect(&window_.GrdDsp, &ui::StringGrid::clicked, this, &SolvingAids::followCurrentCell);
    connect(&window_.GrdTbl, &ui::StringGrid::clicked, this, &SolvingAids::followCurrentCell);

    for (ui::StringGrid* grid : {&window_.GrdDsp, &window_.GrdTbl}) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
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
    if (before.NumTbl != state().NumTbl || state().CurFile != fileBefore) history_.clear();
    followCurrentCell();
}

void SolvingAids::undo() {
    command([&] { undoStep(window_.board, history_); });
    followCurrentCell();
}

void SolvingAids::redo() {
    command([&] { redoStep(window_.board, history_); });
    followCurrentCell();
}

void SolvingAids::command(const std::function<void()>& f) { guarded(window_.prompter, f); }

void SolvingAids::useWords(const solver::Dictionary* words, std::vector<std::string> notes) {
    words_ = words;
    wordNotes_ = std::move(notes);
    if (!words_ && wordNotes_.empty()) wordNotes_.push_back(texts::kNoWordList);
    wordsSet_ = true;
}

void SolvingAids::showCandidates() {
    command([&] {
        if (!candidates_) {
            if (!wordsSet_) {
                const WordList& list = wordList();
                useWords(list.usable(), list.notes);
            }
            candidates_ = new CandidatesWindow(*this, words_, wordNotes_);
        }
        candidates_->refresh();
        candidates_->show();
        candidates_->raise();
    });
}

void SolvingAids::followCurrentCell() {
    command([&] {
        if (candidates_ && candidates_->isVisible()) candidates_->refresh();
    });
}

void SolvingAids::openMenu(ui::StringGrid* grid, const QPoint& pos) {
    ui::popUpMenu(menu_, window_.window, *grid->viewport(), pos, [&](QMenu& m) {
        ui::addCommand(m, texts::kUndo, QKeySequence(Qt::CTRL | Qt::Key_Z), this,
                       &SolvingAids::undo)
            ->setEnabled(history_.canUndo());
        ui::addCommand(m, texts::kRedo, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), this,
                       &SolvingAids::redo)
            ->setEnabled(history_.canRedo());
        if (grid == &window_.GrdDsp) {
            m.addSeparator();
            ui::addCommand(m, texts::kCandidatesMenu, QKeySequence(Qt::Key_F2), this,
                           &SolvingAids::showCandidates);
        }
    });
}

}  // namespace vekkura
