// The 候補 tool window: the across and down runs through the display grid's current cell with the
// words that fit them, the puzzle's numbers, and ヒント and 解く with their proposals.
#pragma once

#include <QWidget>

#include <string>
#include <utility>
#include <vector>

#include "app/aids/solving_aids.h"
#include "solver/problem.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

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

    // Reads the puzzle again and shows the runs through the display grid's current cell.
    void refresh();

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
    QPushButton* solveButton;
    QLabel* proposalInfo;
    QListWidget* proposals;
    // The runs that spell no word after ヒント or 解く, one a line; hidden when there are none.
    QLabel* unknownHeading;
    QListWidget* unknownRuns;
    QPushButton* applyChosen;
    QPushButton* applyAll;

private:
    void layOut();
    void connectParts();
    void showRun(bool across, int run, QLabel* pattern, QListWidget* list);
    void chooseWord(QListWidgetItem* item);
    void chooseNumber(QListWidgetItem* item);
    void chooseUnknownRun(QListWidgetItem* item);
    void showUnknownRuns(const std::vector<int>& runs);
    // Moves the display grid's current cell to (col, row) as a click there would.
    void goToCell(int col, int row);
    void hint();
    void solve();
    // Assigns as table clicks would, as one undo step, then redraws.
    void assign(const std::vector<std::pair<int, solver::Kana>>& a);
    void applyProposals(bool chosenOnly);
    QString runName(int run) const;
    void showKeyword();

    SolvingAids& aids_;
    const AidedWindow window_;
    const solver::Dictionary* words_;  // null: no word list found
    solver::Problem problem_;
};

}  // namespace vekkura
