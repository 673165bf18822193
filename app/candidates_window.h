// The 候補 tool window: the runs through the display grid's current cell with the words that fit
// them, the puzzle's numbers, and ヒント and 解く.
#pragma once

#include <QWidget>

namespace vekkura {

class CandidatesWindow : public QWidget {
    Q_OBJECT
public:
    explicit CandidatesWindow(QWidget* parent = nullptr);
};

}  // namespace vekkura
