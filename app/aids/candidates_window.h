// The 候補 tool window: the across and down runs through the display grid's current cell with the
// words that fit them, the puzzle's numbers, and ヒント and 解く with their proposals.
#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/aids/aid_runner.h"
#include "app/aids/hint_session.h"
#include "app/aids/solving_aids.h"
#include "solver/fitting/fit.h"
#include "solver/problem.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;

namespace vekkura {
namespace solver {
class Dictionary;
}

class CandidatesWindow : public QWidget {
    Q_OBJECT
public:
    // A tool window of the aids' main window. `notes`: the lines said about the word list in the
    // status line (hidden when there are none).
    CandidatesWindow(SolvingAids& aids, const solver::Dictionary* words,
                     const std::vector<std::string>& notes);
    ~CandidatesWindow() override;

    // Reads the puzzle again and shows the runs through the display grid's current cell. Reads
    // the whole number grid only when it changed since the last look; otherwise only the two runs
    // and the character table.
    void refresh();

    // 解く and ヒント; tests put their own solver in.
    AidRunner& runner() { return *runner_; }

    // The time limit of 解く and ヒント: kept in the settings file's section "Aids" once changed.
    static constexpr int kDefaultSeconds = 5;
    static constexpr int kMinSeconds = 1;
    static constexpr int kMaxSeconds = 600;

    // The parts, for the tests.
    QLabel* status;
    // The keyword's letters with the kana found for them; hidden while no cell carries a letter.
    QLabel* keyword;
    QLabel* acrossPattern;
    QListWidget* acrossWords;
    QLabel* downPattern;
    QListWidget* downWords;
    QListWidget* numbers;
    QPushButton* hintButton;
    QPushButton* allHintsButton;  // すべて: every hint at once
    QPushButton* solveButton;
    QPushButton* cancelButton;
    QSpinBox* secondsField;
    QLabel* progress;  // while 解く or ヒント runs: how long, and where it is
    QLabel* proposalInfo;
    QListWidget* proposals;
    // The runs that spell no word after ヒント or 解く, one a line; hidden when there are none.
    QLabel* unknownHeading;
    QListWidget* unknownRuns;
    QPushButton* applyChosen;
    QPushButton* applyAll;

signals:
    // A run of 解く or ヒント has ended and its result is shown.
    void aidEnded();

protected:
    // Closing the window stops a run; the result it has is still shown.
    void closeEvent(QCloseEvent* event) override;

private:
    // What a list item carries beside its text.
    static constexpr int kNumberRole = Qt::UserRole;
    static constexpr int kKanaRole = Qt::UserRole + 1;
    static constexpr int kCellRole = Qt::UserRole + 2;  // of a run: its first cell

    // The window's texts and the solver's words are UTF-8.
    static QString u(const char* utf8) { return QString::fromUtf8(utf8); }
    static QString u(const std::string& utf8) { return QString::fromStdString(utf8); }

    // What a words list shows, so that a click in the same run with nothing changed keeps it.
    struct ShownRun {
        bool any = false;  // a run is shown (else "なし")
        int col = 0, row = 0;
        std::vector<int> numbers;
        std::string pattern;
        std::vector<solver::KanaSet> domains;
        bool operator==(const ShownRun&) const = default;
    };

    void layOut();
    void connectParts();
    void readTimeLimit();
    void writeTimeLimit(int seconds);
    void showRun(bool across, const solver::Domains& d, QLabel* pattern, QListWidget* list,
                 std::optional<ShownRun>& shown);
    void showNumbers();
    void chooseWord(QListWidgetItem* item);
    void chooseNumber(QListWidgetItem* item);
    void chooseUnknownRun(QListWidgetItem* item);
    void showUnknownRuns(const std::vector<RunPlace>& runs);
    // Moves the display grid's current cell to (col, row) as a click there would.
    void goToCell(int col, int row);

    // ヒント (one at a time) and すべて: from the hints found before while they hold, else found anew.
    void hint(bool all);
    void showHints(bool all);
    void solve();
    void clearProposals();
    void setRunning(bool running);
    void showProgress(const AidProgress& p);
    void showSolved(const SolveFinding& f);
    void takeHints(const HintFinding& f);
    void runEnded(std::exception_ptr error);
    void addProposal(const QString& text, int number, solver::Kana kana);
    void addHint(const solver::Hint& h);
    QString endNote(bool timedOut) const;

    // Assigns as table clicks would, as one undo step, then redraws.
    void assign(const std::vector<std::pair<int, solver::Kana>>& a);
    void applyProposals(bool chosenOnly);
    QString runName(const RunPlace& place) const;

    SolvingAids& aids_;
    const AidedWindow window_;
    const solver::Dictionary* words_;  // null: no word list found
    // The puzzle as the window shows it: its numbers and characters without its runs, and the
    // two runs through the current cell.
    solver::Problem problem_;
    std::optional<solver::Run> across_, down_;
    std::uint64_t countedAt_ = ~std::uint64_t{0};  // GrdNum's change count when last counted
    std::optional<ShownRun> shownAcross_, shownDown_;
    std::array<QListWidgetItem*, solver::kMaxNumber + 1> numberItems_{};

    AidRunner* runner_;
    std::optional<HintSession> hints_;
    bool pendingAllHints_ = false;  // the hints being found are to be listed all at once
};

}  // namespace vekkura
