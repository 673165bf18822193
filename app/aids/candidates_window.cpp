#include "app/aids/candidates_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

#include "app/aids/solving_aids.h"
#include "app/texts/ui_texts.h"
#include "app/widgets/desktop/screen_fit.h"
#include "core/cp932.h"
#include "puzzle/dsp_text.h"
#include "puzzle/notes/keyword.h"
#include "puzzle/selection.h"
#include "solver/fit.h"
#include "solver/hints.h"
#include "solver/search.h"

namespace vekkura {

namespace {

// Words shown per run; the count above the list says how many fit in all.
constexpr int kShownWords = 1000;
constexpr int kNumberRole = Qt::UserRole;
constexpr int kKanaRole = Qt::UserRole + 1;
constexpr int kRunRole = Qt::UserRole + 2;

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
      solveButton(new QPushButton(u(texts::kSolve), this)),
      proposalInfo(new QLabel(this)),
      proposals(new QListWidget(this)),
      unknownHeading(new QLabel(u(texts::kUnknownRuns), this)),
      unknownRuns(new QListWidget(this)),
      applyChosen(new QPushButton(u(texts::kApplyChosen), this)),
      applyAll(new QPushButton(u(texts::kApplyAll), this)),
      aids_(aids),
      window_(aids.window()),
      words_(words) {
    setWindowTitle(u(texts::kCandidatesTitle));
    QStringList lines;
    for (const std::string& note : notes) lines << u(note);
    status->setText(lines.join(QLatin1Char('\n')));
    status->setVisible(!lines.isEmpty());
    layOut();
    applyChosen->setEnabled(false);
    applyAll->setEnabled(false);
    hintButton->setEnabled(words_ != nullptr);
    solveButton->setEnabled(words_ != nullptr);
    resize(320, 640);
    ui::keepWithinScreen(*this);
    connectParts();
}

void CandidatesWindow::layOut() {
    auto* layout = new QVBoxLayout(this);
    // Close-set, so that it fits even a small screen at twice the scale.
    layout->setSpacing(4);
    layout->setContentsMargins(6, 6, 6, 6);
    // Long texts wrap inside the window instead of widening it.
    for (QLabel* l : {status, keyword, acrossPattern, downPattern, proposalInfo}) {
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
    buttons->addWidget(hintButton);
    buttons->addWidget(solveButton);
    layout->addLayout(buttons);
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
    for (QListWidget* l : {acrossWords, downWords, numbers, proposals, unknownRuns})
        l->setMinimumHeight(l->fontMetrics().height() + 2 * l->frameWidth() + 4);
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
    connect(hintButton, &QPushButton::clicked, this, guarded([this] { hint(); }));
    connect(solveButton, &QPushButton::clicked, this, guarded([this] { solve(); }));
    connect(applyChosen, &QPushButton::clicked, this, guarded([this] { applyProposals(true); }));
    connect(applyAll, &QPushButton::clicked, this, guarded([this] { applyProposals(false); }));
    connect(proposals, &QListWidget::itemSelectionChanged, this,
            [this] { applyChosen->setEnabled(!proposals->selectedItems().isEmpty()); });
}

QString CandidatesWindow::runName(int run) const {
    const solver::Run& r = problem_.runs[run];
    return u(r.across ? texts::kAcross : texts::kDown) +
           QStringLiteral(" %1行%2列").arg(r.row + 1).arg(r.col + 1);
}

void CandidatesWindow::showKeyword() {
    QStringList letters;
    for (const KeywordLetter& l : keywordLetters(window_.board))
        letters << QStringLiteral("%1 %2").arg(QString(QLatin1Char(letterName(l.letter))),
                                                l.kana.empty() ? u(texts::kKeywordUnknown)
                                                               : u(cp932::toUtf8(l.kana)));
    keyword->setText(u(texts::kKeywordLine) + letters.join(QStringLiteral("　")));
    keyword->setVisible(!letters.isEmpty());
}

void CandidatesWindow::refresh() {
    showKeyword();
    problem_ = solver::makeProblem(window_.board);
    const TextGrid& dsp = window_.board.GrdDsp;
    showRun(true, solver::runThrough(problem_.runs, true, dsp.col(), dsp.row()), acrossPattern,
            acrossWords);
    showRun(false, solver::runThrough(problem_.runs, false, dsp.col(), dsp.row()), downPattern,
            downWords);

    std::vector<int> order = problem_.numbers;
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return problem_.givenText[a].empty() && !problem_.givenText[b].empty();
    });
    numbers->clear();
    for (int n : order) {
        const QString ch = problem_.givenText[n].empty() ? u(texts::kNoCharacter)
                                                         : u(cp932::toUtf8(problem_.givenText[n]));
        auto* item = new QListWidgetItem(QStringLiteral("%1　%2 %3　%4")
                                             .arg(n)
                                             .arg(problem_.cellCount[n])
                                             .arg(u(texts::kCells), ch));
        item->setData(kNumberRole, n);
        numbers->addItem(item);
    }
}

void CandidatesWindow::showRun(bool across, int run, QLabel* pattern, QListWidget* list) {
    list->clear();
    const QString head = u(across ? texts::kAcross : texts::kDown) + QStringLiteral(": ");
    if (run < 0) {
        pattern->setText(head + u(texts::kNoRun));
        return;
    }
    const solver::Run& r = problem_.runs[run];
    QString text = head + u(solver::runPatternUtf8(problem_, r));
    if (words_) {
        const int L = int(r.numbers.size());
        const std::vector<std::uint32_t> fit =
            solver::fittingWords(*words_, r, solver::givenDomains(problem_));
        text += QStringLiteral("（%1 %2）").arg(fit.size()).arg(u(texts::kWords));
        for (std::size_t i = 0; i < fit.size() && int(i) < kShownWords; ++i) {
            const solver::Kana* w = words_->words(L) + std::size_t(fit[i]) * L;
            auto* item = new QListWidgetItem(u(solver::utf8OfWord(w, L)));
            item->setData(kRunRole, run);
            item->setData(kKanaRole, QByteArray(reinterpret_cast<const char*>(w), L));
            list->addItem(item);
        }
    }
    pattern->setText(text);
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
    const int run = item->data(kRunRole).toInt();
    const QByteArray w = item->data(kKanaRole).toByteArray();
    const solver::Run& r = problem_.runs[run];
    std::vector<std::pair<int, solver::Kana>> a;
    for (std::size_t i = 0; i < r.numbers.size() && int(i) < w.size(); ++i) {
        const auto k = static_cast<solver::Kana>(w[int(i)]);
        if (problem_.given[r.numbers[i]] != k) a.emplace_back(r.numbers[i], k);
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
    const int run = item->data(kRunRole).toInt();
    if (run < 0 || run >= int(problem_.runs.size())) return;
    goToCell(problem_.runs[run].col, problem_.runs[run].row);
}

void CandidatesWindow::showUnknownRuns(const std::vector<int>& runs) {
    unknownRuns->clear();
    for (int run : runs) {
        auto* item = new QListWidgetItem(runName(run));
        item->setData(kRunRole, run);
        unknownRuns->addItem(item);
    }
    unknownHeading->setVisible(!runs.empty());
    unknownRuns->setVisible(!runs.empty());
}

void CandidatesWindow::hint() {
    if (!words_) return;
    refresh();
    const solver::HintResult h = solver::findHints(problem_, *words_);
    proposals->clear();
    for (const solver::Hint& x : h.forced) {
        QStringList by;
        for (int r : x.runs) by << runName(r);
        auto* item = new QListWidgetItem(
            QStringLiteral("%1 → %2（%3）")
                .arg(x.number)
                .arg(u(solver::utf8OfKana(x.kana)), by.join(QStringLiteral("、"))));
        item->setData(kNumberRole, x.number);
        item->setData(kKanaRole, int(x.kana));
        proposals->addItem(item);
    }
    proposalInfo->setText(u(texts::kHintFigures).arg(h.forced.size()).arg(h.unknownRuns.size()));
    showUnknownRuns(h.unknownRuns);
    applyAll->setEnabled(proposals->count() > 0);
}

void CandidatesWindow::solve() {
    if (!words_) return;
    refresh();
    const solver::SolveResult r = solver::solve(problem_, *words_);
    proposals->clear();
    for (const auto& [n, kana] : solver::foundBeyondGiven(problem_, r)) {
        auto* item =
            new QListWidgetItem(QStringLiteral("%1 → %2").arg(n).arg(u(solver::utf8OfKana(kana))));
        item->setData(kNumberRole, n);
        item->setData(kKanaRole, int(kana));
        proposals->addItem(item);
    }
    QString info = u(texts::kSolveResult)
                       .arg(r.assigned)
                       .arg(r.numbers)
                       .arg(r.unknownRuns.size())
                       .arg(r.seconds, 0, 'f', 2);
    if (r.timedOut) info += u(texts::kTimedOut);
    proposalInfo->setText(info);
    showUnknownRuns(r.unknownRuns);
    applyAll->setEnabled(proposals->count() > 0);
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
    proposals->clear();
    proposalInfo->clear();
    showUnknownRuns({});
    applyChosen->setEnabled(false);
    applyAll->setEnabled(false);
    assign(a);
}

}  // namespace vekkura
