/*
 * Builds the 候補 window and keeps it in step with the board. refresh() is the centre: it brings
 * problem_ up to date, finds the runs through the display's cursor and rewrites the word and
 * number lists where they changed. Choosing an item either assigns kana through assign() or moves
 * the cursor through goToCell(), and both end in refresh(). Handlers that change the puzzle run
 * inside aids_.command(), so that errors reach the main window's report. Without a word list the
 * window still shows patterns and numbers, but starts no search.
 */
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

// Where the time limit is kept, once changed.
constexpr const char* kSettingsSection = "Aids";
constexpr const char* kSecondsKey = "Seconds";

}  // namespace

// `words` may be null. The order of the steps matters: layOut() sets the time field's range before
// readTimeLimit() puts a value in, since a spin box forces values into its range, and
// connectParts() comes last so that setting up sets off no handler.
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
    // Gives the buttons their idle state: キャンセル off, and the three search buttons on just when
    // there is a word list.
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
        // Ignored makes the layout disregard the label's preferred width; wrapping alone would
        // still let a long text ask for more.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    layout->addWidget(status);
    layout->addWidget(keyword);
    keyword->hide();
    layout->addWidget(acrossPattern);
    // The stretch factors share out spare height: three lists with 2 and the results with 1 get
    // about 200, 200, 200 and 100 of 700 pixels.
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
    // Hidden until showUnknownRuns() has something to list, which leaves the whole width to the
    // proposals.
    unknownHeading->hide();
    unknownRuns->hide();
    auto* apply = new QHBoxLayout;
    apply->addWidget(applyChosen);
    apply->addWidget(applyAll);
    layout->addLayout(apply);
    // The lists give way first when the screen is small: each keeps room for a line or two.
    for (QListWidget* l : {acrossWords, downWords, numbers, proposals, unknownRuns}) {
        // One line of text, the frame on both sides and 4 pixels more: a font height of 16 and a
        // frame of 1 give 22.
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
        // The inner closure refers to `item` on this handler's stack, so it relies on command()
        // running it before returning.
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
    // Goes straight to the runner, which just sets a flag and the stop request; the buttons change
    // back when ended() comes.
    connect(cancelButton, &QPushButton::clicked, runner_, &AidRunner::cancel);
    connect(secondsField, &QSpinBox::valueChanged, this,
            [this](int seconds) { aids_.command([&] { writeTimeLimit(seconds); }); });
    connect(applyChosen, &QPushButton::clicked, this, guarded([this] { applyProposals(true); }));
    connect(applyAll, &QPushButton::clicked, this, guarded([this] { applyProposals(false); }));
    // The button follows the selection, so it is off whenever nothing is chosen; addProposal()
    // turns on just the other one.
    connect(proposals, &QListWidget::itemSelectionChanged, this,
            [this] { applyChosen->setEnabled(!proposals->selectedItems().isEmpty()); });
    // The runner emits these on the window's thread, so the slots may touch the widgets. The
    // result comes before ended(), and the lists are thus filled before the buttons come back on.
    connect(runner_, &AidRunner::progressed, this, &CandidatesWindow::showProgress);
    connect(runner_, &AidRunner::solved, this, &CandidatesWindow::showSolved);
    connect(runner_, &AidRunner::hintsFound, this, &CandidatesWindow::takeHints);
    connect(runner_, &AidRunner::ended, this, &CandidatesWindow::runEnded);
}

void CandidatesWindow::readTimeLimit() {
    const ProfileFile settings(window_.settingsPath);
    const int seconds = settings.readInteger(kSettingsSection, kSecondsKey, kDefaultSeconds);
    const QSignalBlocker quiet(secondsField);  // what was read is not written back
    // A stored value outside the range falls back to the default; setValue() alone would move it
    // to the nearest end.
    secondsField->setValue(seconds >= kMinSeconds && seconds <= kMaxSeconds ? seconds
                                                                            : kDefaultSeconds);
}

void CandidatesWindow::writeTimeLimit(int seconds) {
    ProfileFile settings(window_.settingsPath);
    settings.writeInteger(kSettingsSection, kSecondsKey, seconds);
}

// Places count from 0 and the user from 1: row 0, col 4 reads 1行5列.
QString CandidatesWindow::runName(const RunPlace& place) const {
    return u(place.across ? texts::kAcross : texts::kDown) +
           QStringLiteral(" %1行%2列").arg(place.row + 1).arg(place.col + 1);
}

// Must run after a change to the board or its cursor, and before problem_ is handed to a search.
// The steps build on each other: counts, then givens, then the runs at the cursor, then the
// domains that follow from the givens, then the lists.
void CandidatesWindow::refresh() {
    const Board& b = window_.board;
    keyword->setText(keywordLine(b));
    keyword->setVisible(!keyword->text().isEmpty());
    // Counting is skipped while the number grid is unchanged. The givens below are read each time,
    // because a character can be assigned without touching that grid.
    if (b.GrdNum.changeCount() != countedAt_) {
        solver::countNumbers(problem_, b.GrdNum);
        countedAt_ = b.GrdNum.changeCount();
    }
    solver::readGivens(problem_, b.state.NumTbl, b.GrdTbl);
    // Either one is empty when the cursor's cell has no run in that direction; showRun() and
    // chooseWord() check for it.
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
    // Gathers what the list depends on, to compare it with what is on show. The domains are part
    // of it because the words that fit can change while the pattern reads the same; without a word
    // list they are left out.
    ShownRun now;
    if (run) {
        now = {true, run->col, run->row, run->numbers, solver::runPatternUtf8(problem_, *run), {}};
        if (words_)
            for (int n : run->numbers) now.domains.push_back(d[n]);
    }
    // `shown` is empty before the first call and so differs even from "no run", whose text is then
    // written once.
    if (shown == now) return;  // the same words fit: the list stays as it is, scrolled as it was
    shown = now;

    list->clear();
    const QString head = u(across ? texts::kAcross : texts::kDown) + QStringLiteral(": ");
    // `shown` was set above also for this case, so moving on to another place without a run
    // changes nothing.
    if (!run) {
        pattern->setText(head + u(texts::kNoRun));
        return;
    }
    QString text = head + u(now.pattern);
    if (words_) {
        const int L = int(run->numbers.size());
        const std::vector<std::uint32_t> fit = solver::fittingWords(*words_, *run, d);
        // Tells how many words fit, also when the list below stops at kShownWords.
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
    // Stable, so both groups keep the order of problem_.numbers: 1, 2, 3, 4 with 2 assigned
    // becomes 1, 3, 4, 2.
    std::stable_partition(order.begin(), order.end(),
                          [this](int n) { return problem_.givenText[n].empty(); });
    // After step i, rows 0 to i hold the first i + 1 numbers of `order`. Later steps depend on
    // that, as they move items from further down and never disturb the settled rows.
    for (int i = 0; i < int(order.size()); ++i) {
        const int n = order[i];
        const QString ch = problem_.givenText[n].empty() ? u(texts::kNoCharacter)
                                                         : u(cp932::toUtf8(problem_.givenText[n]));
        const QString text = QStringLiteral("%1　%2 %3　%4")
                                 .arg(n)
                                 .arg(problem_.cellCount[n])
                                 .arg(u(texts::kCells), ch);
        // A reference into the table, so that an item made below is remembered and found again at
        // the next refresh.
        QListWidgetItem*& item = numberItems_[n];
        if (!item) {
            item = new QListWidgetItem(text);
            item->setData(kNumberRole, n);
            numbers->insertItem(i, item);
            continue;
        }
        if (const int at = numbers->row(item); at != i) {
            // takeItem() makes the list pick another current item, so the user's place is noted
            // before the move and restored after it.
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
        // takeItem() hands the item over, so it is deleted here. The table forgets it first; if
        // the number returns to the grid, a new item is made instead of using a dead pointer.
        numberItems_[gone->data(kNumberRole).toInt()] = nullptr;
        delete gone;
    }
}

// The assignment and the cleared Saved flag go into one asStep(), so several kana from a word or a
// list of proposals count as a single step. The display is redrawn from the changed table
// afterwards, and refresh() comes last to read the new givens.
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
    // The list the item sits in tells which run is meant. Item and run are read to the end before
    // assign(), whose refresh() may delete the item and replace the run.
    const std::optional<solver::Run>& run = item->listWidget() == acrossWords ? across_ : down_;
    const std::optional<std::vector<solver::Kana>> w =
        solver::wordFromUtf8(item->text().toStdString());
    if (!run || !w) return;
    std::vector<std::pair<int, solver::Kana>> a;
    for (std::size_t i = 0; i < run->numbers.size() && i < w->size(); ++i) {
        const solver::Kana k = (*w)[i];
        // Kana that are already given are left out. For a run 3, 8, 5 where 8 already has the
        // word's second kana, just 3 and 5 are assigned.
        if (problem_.given[run->numbers[i]] != k) a.emplace_back(run->numbers[i], k);
    }
    assign(a);
}

void CandidatesWindow::goToCell(int col, int row) {
    window_.board.GrdDsp.setCol(col);
    window_.board.GrdDsp.setRow(row);
    // Runs the main window's own handler for a click on the display, so that it follows the new
    // cursor as if the user had clicked there.
    aids_.command(window_.GrdDspClick);
    refresh();
}

// Goes to the number's first cell, searching column by column from the left and downwards in each:
// with the number at column 2, row 0 and at column 0, row 3, it picks the latter. When no cell has
// the number, the cursor stays.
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
    // x holds the column and y the row, as showUnknownRuns() stored them.
    const QPoint cell = item->data(kCellRole).toPoint();
    goToCell(cell.x(), cell.y());
}

// An empty list hides the heading and the list as well, which is how clearProposals() puts them
// away.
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

}  // namespace vekkura
