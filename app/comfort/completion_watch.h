// Telling the user once that the puzzle is finished (完成), with the time it took; and the runs
// that spell no word, for the frames the display grid may draw round them.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "puzzle/board.h"
#include "solver/fitting/completion.h"

namespace vekkura {

// "12 分 34 秒", "1 時間 2 分 3 秒", "45 秒".
QString durationText(std::int64_t seconds);

// What the box says: finished, the time since the puzzle was loaded, and the time in all when
// its file carried earlier sessions' time.
QString completionText(const SolvingTime& time,
                       SolvingTime::Clock::time_point now = SolvingTime::Clock::now());

class CompletionWatch {
public:
    // `words` gives the word list the runs are checked against, asked for only once every number
    // has its character; null when there is none, and then that is enough to be finished.
    explicit CompletionWatch(std::function<const solver::Dictionary*()> words);
    ~CompletionWatch();

    // After a change: true the first time the puzzle is finished since the last restart().
    bool justFinished(const Board& b);
    // A load: a new puzzle, to be told of once again.
    void restart() { told_ = false; }

    // The runs that spell no word with the characters on screen (real and pencilled).
    solver::RunFrames offWordFrames(const Board& b);

private:
    const solver::WordIndex* index();

    std::function<const solver::Dictionary*()> words_;
    const solver::Dictionary* indexed_ = nullptr;  // what index_ was built over
    std::unique_ptr<solver::WordIndex> index_;
    bool told_ = false;
};

}  // namespace vekkura
