// The 候補 window's proposals: ヒント and 解く started on their runner, its progress, and what
// they found listed for the user to apply.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <iterator>

#include "app/aids/candidates_window.h"
#include "app/aids/solving_aids.h"
#include "app/texts/ui_texts.h"
#include "solver/hints/hints.h"
#include "solver/search/search.h"

namespace vekkura {

// Leaves hints_ alone, so that showHints() can clear the list and fill it again from the same
// finding.
void CandidatesWindow::clearProposals() {
    proposals->clear();
    proposalInfo->clear();
    showUnknownRuns({});
    applyChosen->setEnabled(false);
    applyAll->setEnabled(false);
}

// applyProposals() reads the number and kana from the item's data; the text is just for the user.
void CandidatesWindow::addProposal(const QString& text, int number, solver::Kana kana) {
    auto* item = new QListWidgetItem(text);
    item->setData(kNumberRole, number);
    item->setData(kKanaRole, int(kana));
    proposals->addItem(item);
    applyAll->setEnabled(true);
}

// Needs hints_ to be set. The runs the hint rests on follow in brackets; one without a known place
// is left out of them.
void CandidatesWindow::addHint(const solver::Hint& h) {
    const std::unordered_map<int, RunPlace>& places = hints_->found().places;
    QStringList by;
    for (int r : h.runs)
        if (const auto at = places.find(r); at != places.end()) by << runName(at->second);
    addProposal(QStringLiteral("%1 → %2（%3）")
                    .arg(h.number)
                    .arg(u(solver::utf8OfKana(h.kana)), by.join(QStringLiteral("、"))),
                h.number, h.kana);
}

// timedOut also covers a cancelled run, and the runner tells which it was. A キャンセル that came too
// late to cut the search short leaves no note.
QString CandidatesWindow::endNote(bool timedOut) const {
    if (!timedOut) return QString();
    return u(runner_->cancelled() ? texts::kCancelled : texts::kTimedOut);
}

void CandidatesWindow::setRunning(bool running) {
    // Asked first, because disabling a button that has the focus makes Qt move the focus on.
    const bool cancelHadFocus = cancelButton->hasFocus();
    for (QPushButton* b : {hintButton, allHintsButton, solveButton})
        b->setEnabled(!running && words_ != nullptr);
    cancelButton->setEnabled(running);
    // The focus goes back to the buttons, not on to the time limit after キャンセル.
    if (cancelHadFocus && solveButton->isEnabled()) solveButton->setFocus();
    if (!running) progress->clear();
}

// showProgress() uses the phase as an index into these texts, so a phase added without its text
// must not compile.
static_assert(std::size(texts::kSolvePhases) == std::size_t(solver::SolvePhase::Done) + 1);

void CandidatesWindow::showProgress(const AidProgress& p) {
    // One decimal, as fine as the reports come: kProgressMs is 100, a tenth of a second.
    QString line = u(p.solving ? texts::kSolving : texts::kHinting).arg(p.seconds, 0, 'f', 1);
    if (p.solving) {
        line += QStringLiteral("　") + u(texts::kSolvePhases[int(p.phase)]);
        if (p.hasBest)
            line += u(texts::kSolveBest).arg(p.bestAssigned).arg(p.numbers).arg(p.bestUnknown);
    }
    progress->setText(line);
}

void CandidatesWindow::runEnded(std::exception_ptr error) {
    setRunning(false);
    // Thrown again inside command(), so that an error from the work's thread is reported like one
    // from a button.
    if (error) aids_.command([&] { std::rethrow_exception(error); });
    emit aidEnded();
}

void CandidatesWindow::closeEvent(QCloseEvent* event) {
    // Does not wait for the work; the run's result still arrives and is listed in the closed
    // window.
    runner_->cancel();
    QWidget::closeEvent(event);
}

void CandidatesWindow::hint(bool all) {
    if (!words_ || runner_->busy()) return;
    // Brings problem_ up to the board first, since both the check below and a new search rest on
    // it.
    refresh();
    // A complete finding that still holds is shown again without a search, so pressing ヒント
    // repeatedly steps through its hints. One cut short is searched anew, as more time may find
    // more.
    if (hints_ && !hints_->found().result.timedOut &&
        hints_->holdsFor(problem_, window_.board.GrdNum.changeCount())) {
        showHints(all);
        return;
    }
    hints_.reset();
    clearProposals();
    // The search answers later, in takeHints(), which needs to know which button was pressed.
    pendingAllHints_ = all;
    setRunning(true);
    runner_->findHints(window_.board, problem_, *words_, secondsField->value());
}

void CandidatesWindow::takeHints(const HintFinding& f) {
    hints_.emplace(f);
    // The board may have been edited during the search; the hints are picked against problem_ as
    // it is now.
    refresh();
    showHints(pendingAllHints_);
}

void CandidatesWindow::showHints(bool all) {
    clearProposals();
    const solver::HintResult& found = hints_->found().result;
    const int unknown = int(found.unknownRuns.size());
    QString info;
    // With nothing forced, a single hint also takes this way, so the user sees the figures instead
    // of a note that the hints are used up.
    if (all || found.forced.empty()) {
        const std::vector<const solver::Hint*> open = hints_->open(problem_);
        for (const solver::Hint* h : open) addHint(*h);
        info = u(texts::kHintFigures).arg(open.size()).arg(unknown);
    } else if (const solver::Hint* h = hints_->next(problem_)) {
        addHint(*h);
        info = u(texts::kHintShown).arg(hints_->shownCount()).arg(found.forced.size()).arg(unknown);
    } else {
        info = u(texts::kNoMoreHints).arg(found.forced.size());
    }
    proposalInfo->setText(info + endNote(found.timedOut));
    std::vector<RunPlace> places;
    for (int r : found.unknownRuns)
        if (const auto at = hints_->found().places.find(r); at != hints_->found().places.end())
            places.push_back(at->second);
    showUnknownRuns(places);
}

void CandidatesWindow::solve() {
    if (!words_ || runner_->busy()) return;
    refresh();
    clearProposals();
    setRunning(true);
    runner_->solve(window_.board, problem_, *words_, secondsField->value());
}

void CandidatesWindow::showSolved(const SolveFinding& f) {
    clearProposals();
    const solver::SolveResult& r = f.result;
    for (const auto& [n, kana] : f.found)
        addProposal(QStringLiteral("%1 → %2").arg(n).arg(u(solver::utf8OfKana(kana))) +
                        u(r.sure[n] ? texts::kSure : texts::kUnsure),
                    n, kana);
    proposalInfo->setText(u(texts::kSolveResult)
                              .arg(r.assigned)
                              .arg(r.numbers)
                              .arg(r.unknownRuns.size())
                              .arg(r.seconds, 0, 'f', 2) +
                          endNote(r.timedOut));
    showUnknownRuns(f.unknown);
}

void CandidatesWindow::applyProposals(bool chosenOnly) {
    std::vector<std::pair<int, solver::Kana>> a;
    for (int i = 0; i < proposals->count(); ++i) {
        QListWidgetItem* item = proposals->item(i);
        if (chosenOnly && !item->isSelected()) continue;
        a.emplace_back(item->data(kNumberRole).toInt(),
                       static_cast<solver::Kana>(item->data(kKanaRole).toInt()));
    }
    if (a.empty()) return;
    // Clearing deletes the items, so their data was collected above. Applying a few chosen
    // proposals thus drops the others from the list too.
    clearProposals();
    assign(a);
}

}  // namespace vekkura
