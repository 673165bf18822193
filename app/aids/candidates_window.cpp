#include "app/aids/candidates_window.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <iterator>

#include "app/aids/solving_aids.h"
#include "app/comfort/keyword_line.h"
#include "app/texts/ui_texts.h"
#include "app/widgets/desktop/screen_fit.h"
#include "core/cp932.h"
#include "files/settings/profile_file.h"
#include "puzzle/display/dsp_text.h"
#include "puzzle/display/selection.h"
#include "solver/fitting/fit.h"
#include "solver/hints/hints.h"
#include "solver/search/search.h"

namespace vekkura {

namespace {

// Words shown per run; the count above the list says how many fit in all.
constexpr int kShownWords = 1000;
constexpr int kNumberRole = Qt::UserRole;
constexpr int kKanaRole = Qt::UserRole + 1;
constexpr int kCellRole = Qt::UserRole + 2;  // of a run: its first cell

// Where the time limit is kept, once changed.
constexpr const char* kSettingsSection = "Aids";
constexpr const char* kSecondsKey = "Seconds";

QString u(const char* utf8) { return QString::fromUtf8(utf8); }
QString u(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

CandidatesWindow::CandidatesWindow(SolvingAids& aids, const solver::Dictionary* words,
                                   const std::vector<std::string>& notes)
    : QWidget(&aids.window().window, Qt::Tool),
      status(new QLabel(this)),
      keyword(new QLabel(this)),
      acrossPattern(new QLabel(this)),
      acrossWords(new QListWidget(this)),
      downPattern(new QLabel(this)),
      downWords(new QListWidget(this)),
      numbers(new QListWidget(this)),
      hintButton(new QPushButton(u(texts::kHint), this)),
      allHintsButton(new QPushButton(u(texts::kAllHints), this)),
      solveButton(new QPushButton(u(texts::kSolve), this)),
      cancelButton(new QPushButton(u(texts::kCancel), this)),
      secondsField(new QSpinBox(this)),
      progress(new QLabel(this)),
      proposalInfo(new QLabel(this)),
      proposals(new QListWidget(this)),
      unknownHeading(new QLabel(u(texts::kUnknownRuns), this)),
      unknownRuns(new QListWidget(this)),
      applyChosen(new QPushButton(u(texts::kApplyChosen), this)),
      applyAll(new QPushButton(u(texts::kApplyAll), this)),
      aids_(aids),
      window_(aids.window()),
      words_(words),
      runner_(new AidRunner(this)) {
    setWindowTitle(u(texts::kCandidatesTitle));
    QStringList lines;
    for (const std::string& note : notes) lines << u(note);
    status->setText(lines.join(QLatin1Char('\n')));
    status->setVisible(!lines.isEmpty());
    layOut();
    applyChosen->setEnabled(false);
    applyAll->setEnabled(false);
    setRunning(false);
    readTimeLimit();
    resize(320, 640);
    ui::keepWithinScreen(*this);
    connectParts();
}

CandidatesWindow::~CandidatesWindow() = default;

void CandidatesWindow::layOut() {
    auto* layout = new QVBoxLayout(this);
    // Close-set, so that it fits even a small screen at twice the scale.
    layout->setSpacing(4);
    layout->setContentsMargins(6, 6, 6, 6);
    // Long texts wrap inside the window instead of widening it.
    for (QLabel* l : {status, keyword, acrossPattern, downPattern, progress, proposalInfo}) {
        l->setWordWrap(true);
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    layout->addWidget(status);
    layout->addWidget(keyword);
    keyword->hide();
    layout->addWidget(acrossPattern);
    layout->addWidget(acrossWords, 2);
    layout->addWidget(downPattern);
    layout->addWidget(downWords, 2);
    layout->addWidget(new QLabel(u(texts::kNumbersHeading), this));
    layout->addWidget(numbers, 2);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {hintButton, allHintsButton, solveButton}) buttons->addWidget(b);
    layout->addLayout(buttons);
    // The time limit and キャンセル under the buttons, then the progress line, which is empty (and
    // takes no room) unless ヒント or 解く runs.
    auto* running = new QHBoxLayout;
    running->addStretch(1);
    secondsField->setRange(kMinSeconds, kMaxSeconds);
    secondsField->setPrefix(u(texts::kTimeLimit));
    secondsField->setSuffix(u(texts::kSecondsSuffix));
    secondsField->setKeyboardTracking(false);  // a typed value counts once it is complete
    running->addWidget(secondsField);
    running->addWidget(cancelButton);
    layout->addLayout(running);
    layout->addWidget(progress);
    layout->addWidget(proposalInfo);
    proposals->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The unknown runs beside the proposals, so that listing them takes no height of its own.
    auto* results = new QHBoxLayout;
    results->addWidget(proposals, 1);
    auto* unknown = new QVBoxLayout;
    unknown->addWidget(unknownHeading);
    unknown->addWidget(unknownRuns, 1);
    results->addLayout(unknown, 1);
    layout->addLayout(results, 1);
    unknownHeading->hide();
    unknownRuns->hide();
    auto* apply = new QHBoxLayout;
    apply->addWidget(applyChosen);
    apply->addWidget(applyAll);
    layout->addLayout(apply);
    // The lists give way first when the screen is small: each keeps room for a line or two.
    for (QListWidget* l : {acrossWords, downWords, numbers, proposals, unknownRuns}) {
        l->setMinimumHeight(l->fontMetrics().height() + 2 * l->frameWidth() + 4);
        l->setUniformItemSizes(true);  // a thousand words are laid out at once, not one by one
    }
}

void CandidatesWindow::connectParts() {
    // Each runs as the main window's handlers do: an error goes to its error report.
    const auto guarded = [this](std::function<void()> work) {
        return [this, work] { aids_.command(work); };
    };
    const auto guardedItem = [this](void (CandidatesWindow::*work)(QListWidgetItem*)) {
        return [this, work](QListWidgetItem* item) { aids_.command([&] { (this->*work)(item); }); };
    };
    // itemActivated: a double click, or Enter on the current item.
    connect(acrossWords, &QListWidget::itemActivated, this,
            guardedItem(&CandidatesWindow::chooseWord));
    connect(downWords, &QListWidget::itemActivated, this,
            guardedItem(&CandidatesWindow::chooseWord));
    connect(numbers, &QListWidget::itemActivated, this,
            guardedItem(&CandidatesWindow::chooseNumber));
    connect(unknownRuns, &QListWidget::itemActivated, this,
            guardedItem(&CandidatesWindow::chooseUnknownRun));
    connect(hintButton, &QPushButton::clicked, this, guarded([this] { hint(false); }));
    connect(allHintsButton, &QPushButton::clicked, this, guarded([this] { hint(true); }));
    connect(solveButton, &QPushButton::clicked, this, guarded([this] { solve(); }));
    connect(cancelButton, &QPushButton::clicked, runner_, &AidRunner::cancel);
    connect(secondsField, &QSpinBox::valueChanged, this,
            [this](int seconds) { aids_.command([&] { writeTimeLimit(seconds); }); });
    connect(applyChosen, &QPushButton::clicked, this, guarded([this] { applyProposals(true); }));
    connect(applyAll, &QPushButton::clicked, this, guarded([this] { applyProposals(false); }));
    connect(proposals, &QListWidget::itemSelectionChanged, this,
            [this] { applyChosen->setEnabled(!proposals->selectedItems().isEmpty()); });
    connect(runner_, &AidRunner::progressed, this, &CandidatesWindow::showProgress);
    connect(runner_, &AidRunner::solved, this, &CandidatesWindow::showSolved);
    connect(runner_, &AidRunner::hintsFound, this, &CandidatesWindow::takeHints);
    connect(runner_, &AidRunner::ended, this, &CandidatesWindow::runEnded);
}

void CandidatesWindow::readTimeLimit() {
    const ProfileFile settings(window_.settingsPath);
    const int seconds = settings.readInteger(kSettingsSection, kSecondsKey, kDefaultSeconds);
    const QSignalBlocker quiet(secondsField);  // what was read is not written back
    secondsField->setValue(seconds >= kMinSeconds && seconds <= kMaxSeconds ? seconds
                                                                            : kDefaultSeconds);
}

void CandidatesWindow::writeTimeLimit(int seconds) {
    ProfileFile settings(window_.settingsPath);
    settings.writeInteger(kSettingsSection, kSecondsKey, seconds);
}

QString CandidatesWindow::runName(const RunPlace& place) const {
    return u(place.across ? texts::kAcross : texts::kDown) +
           QStringLiteral(" %1行%2列").arg(place.row + 1).arg(place.col + 1);
}

void CandidatesWindow::refresh() {
    const Board& b = window_.board;
    keyword->setText(keywordLine(b));
    keyword->setVisible(!keyword->text().isEmpty());
    if (b.GrdNum.changeCount() != countedAt_) {
        solver::countNumbers(problem_, b.GrdNum);
        countedAt_ = b.GrdNum.changeCount();
    }
    solver::readGivens(problem_, b.state.NumTbl, b.GrdTbl);
    across_ = solver::runAt(b.GrdNum, true, b.GrdDsp.col(), b.GrdDsp.row());
    down_ = solver::runAt(b.GrdNum, false, b.GrdDsp.col(), b.GrdDsp.row());
    const solver::Domains d = solver::givenDomains(problem_);
    showRun(true, d, acrossPattern, acrossWords, shownAcross_);
    showRun(false, d, downPattern, downWords, shownDown_);
    showNumbers();
}

void CandidatesWindow::showRun(bool across, const solver::Domains& d, QLabel* pattern,
                               QListWidget* list, std::optional<ShownRun>& shown) {
    const std::optional<solver::Run>& run = across ? across_ : down_;
    ShownRun now;
    if (run) {
        now = {true, run->col, run->row, run->numbers, solver::runPatternUtf8(problem_, *run), {}};
        if (words_)
            for (int n : run->numbers) now.domains.push_back(d[n]);
    }
    if (shown == now) return;  // the same words fit: the list stays as it is, scrolled as it was
    shown = now;

    list->clear();
    const QString head = u(across ? texts::kAcross : texts::kDown) + QStringLiteral(": ");
    if (!run) {
        pattern->setText(head + u(texts::kNoRun));
        return;
    }
    QString text = head + u(now.pattern);
    if (words_) {
        const int L = int(run->numbers.size());
        const std::vector<std::uint32_t> fit = solver::fittingWords(*words_, *run, d);
        text += QStringLiteral("（%1 %2）").arg(fit.size()).arg(u(texts::kWords));
        // Added at once, which the list takes as one change, not one per word.
        QStringList shownWords;
        for (std::size_t i = 0; i < fit.size() && int(i) < kShownWords; ++i)
            shownWords << u(solver::utf8OfWord(words_->words(L) + std::size_t(fit[i]) * L, L));
        list->addItems(shownWords);
    }
    pattern->setText(text);
}

void CandidatesWindow::showNumbers() {
    // Unassigned numbers first, each group in ascending order. Items are kept, moved and
    // retexted only where they changed.
    std::vector<int> order = problem_.numbers;
    std::stable_partition(order.begin(), order.end(),
                          [this](int n) { return problem_.givenText[n].empty(); });
    for (int i = 0; i < int(order.size()); ++i) {
        const int n = order[i];
        const QString ch = problem_.givenText[n].empty() ? u(texts::kNoCharacter)
                                                         : u(cp932::toUtf8(problem_.givenText[n]));
        const QString text = QStringLiteral("%1　%2 %3　%4")
                                 .arg(n)
                                 .arg(problem_.cellCount[n])
                                 .arg(u(texts::kCells), ch);
        QListWidgetItem*& item = numberItems_[n];
        if (!item) {
            item = new QListWidgetItem(text);
            item->setData(kNumberRole, n);
            numbers->insertItem(i, item);
            continue;
        }
        if (const int at = numbers->row(item); at != i) {
            const bool current = numbers->currentItem() == item;
            numbers->takeItem(at);
            numbers->insertItem(i, item);
            if (current) numbers->setCurrentItem(item);
        }
        if (item->text() != text) item->setText(text);
    }
    // What is left past them are numbers no longer in the grid.
    while (numbers->count() > int(order.size())) {
        QListWidgetItem* gone = numbers->takeItem(numbers->count() - 1);
        numberItems_[gone->data(kNumberRole).toInt()] = nullptr;
        delete gone;
    }
}

void CandidatesWindow::assign(const std::vector<std::pair<int, solver::Kana>>& a) {
    aids_.command([&] {
        PuzzleState& state = window_.board.state;
        aids_.asStep([&] {
            state.Saved = false;
            solver::assignKana(state.NumTbl, problem_, a);
        });
        refreshDisplay(window_.board);
        redrawTable(window_.board.GrdTbl);
    });
    refresh();
}

void CandidatesWindow::chooseWord(QListWidgetItem* item) {
    const std::optional<solver::Run>& run = item->listWidget() == acrossWords ? across_ : down_;
    const std::optional<std::vector<solver::Kana>> w =
        solver::wordFromUtf8(item->text().toStdString());
    if (!run || !w) return;
    std::vector<std::pair<int, solver::Kana>> a;
    for (std::size_t i = 0; i < run->numbers.size() && i < w->size(); ++i) {
        const solver::Kana k = (*w)[i];
        if (problem_.given[run->numbers[i]] != k) a.emplace_back(run->numbers[i], k);
    }
    assign(a);
}

void CandidatesWindow::goToCell(int col, int row) {
    window_.board.GrdDsp.setCol(col);
    window_.board.GrdDsp.setRow(row);
    aids_.command(window_.GrdDspClick);
    refresh();
}

void CandidatesWindow::chooseNumber(QListWidgetItem* item) {
    const int n = item->data(kNumberRole).toInt();
    const TextGrid& num = window_.board.GrdNum;
    for (int c = 0; c < num.colCount(); ++c)
        for (int r = 0; r < num.rowCount(); ++r) {
            if (num.cell(c, r).empty()) continue;
            const std::optional<int> v = numberIndex(numberView(num, c, r));
            if (!v || *v != n) continue;
            goToCell(c, r);
            return;
        }
}

void CandidatesWindow::chooseUnknownRun(QListWidgetItem* item) {
    const QPoint cell = item->data(kCellRole).toPoint();
    goToCell(cell.x(), cell.y());
}

void CandidatesWindow::showUnknownRuns(const std::vector<RunPlace>& runs) {
    unknownRuns->clear();
    for (const RunPlace& place : runs) {
        auto* item = new QListWidgetItem(runName(place));
        item->setData(kCellRole, QPoint(place.col, place.row));
        unknownRuns->addItem(item);
    }
    unknownHeading->setVisible(!runs.empty());
    unknownRuns->setVisible(!runs.empty());
}

void CandidatesWindow::clearProposals() {
    proposals->clear();
    proposalInfo->clear();
    showUnknownRuns({});
    applyChosen->setEnabled(false);
    applyAll->setEnabled(false);
}

void CandidatesWindow::addProposal(const QString& text, int number, solver::Kana kana) {
    auto* item = new QListWidgetItem(text);
    item->setData(kNumberRole, number);
    item->setData(kKanaRole, int(kana));
    proposals->addItem(item);
    applyAll->setEnabled(true);
}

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

QString CandidatesWindow::endNote(bool timedOut) const {
    if (!timedOut) return QString();
    return u(runner_->cancelled() ? texts::kCancelled : texts::kTimedOut);
}

void CandidatesWindow::setRunning(bool running) {
    const bool cancelHadFocus = cancelButton->hasFocus();
    for (QPushButton* b : {hintButton, allHintsButton, solveButton})
        b->setEnabled(!running && words_ != nullptr);
    cancelButton->setEnabled(running);
    // The focus goes back to the buttons, not on to the time limit after キャンセル.
    if (cancelHadFocus && solveButton->isEnabled()) solveButton->setFocus();
    if (!running) progress->clear();
}

static_assert(std::size(texts::kSolvePhases) == std::size_t(solver::SolvePhase::Done) + 1);

void CandidatesWindow::showProgress(const AidProgress& p) {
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
    if (error) aids_.command([&] { std::rethrow_exception(error); });
    emit aidEnded();
}

void CandidatesWindow::closeEvent(QCloseEvent* event) {
    runner_->cancel();
    QWidget::closeEvent(event);
}

void CandidatesWindow::hint(bool all) {
    if (!words_ || runner_->busy()) return;
    refresh();
    if (hints_ && !hints_->found().result.timedOut &&
        hints_->holdsFor(problem_, window_.board.GrdNum.changeCount())) {
        showHints(all);
        return;
    }
    hints_.reset();
    clearProposals();
    pendingAllHints_ = all;
    setRunning(true);
    runner_->findHints(window_.board, problem_, *words_, secondsField->value());
}

void CandidatesWindow::takeHints(const HintFinding& f) {
    hints_.emplace(f);
    refresh();
    showHints(pendingAllHints_);
}

void CandidatesWindow::showHints(bool all) {
    clearProposals();
    const solver::HintResult& found = hints_->found().result;
    const int unknown = int(found.unknownRuns.size());
    QString info;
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
    clearProposals();
    assign(a);
}

}  // namespace vekkura
