/*
 * Decides when a puzzle counts as finished, words the message with its times, and finds the runs
 * to frame. Both checks turn the board into a solver problem and share one word index, built on
 * first need. told_ keeps the finish from being announced twice until restart().
 */
#include "app/comfort/completion_watch.h"

#include "app/texts/ui_texts.h"

namespace vekkura {

QString durationText(std::int64_t seconds) {
    // 3723 seconds give h 1, m 62 % 60 = 2 and s 3. Hours are not wrapped into days.
    const std::int64_t h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    if (h) return QString::fromUtf8(texts::kHoursMinutesSeconds).arg(h).arg(m).arg(s);
    if (m) return QString::fromUtf8(texts::kMinutesSeconds).arg(m).arg(s);
    return QString::fromUtf8(texts::kSeconds).arg(s);
}

QString completionText(const SolvingTime& time, SolvingTime::Clock::time_point now) {
    QString text = QString::fromUtf8(texts::kFinished).arg(durationText(time.sessionSeconds(now)));
    if (time.kept() && time.earlier() > 0)
        text += QString::fromUtf8(texts::kFinishedInAll).arg(durationText(time.seconds(now)));
    return text;
}

CompletionWatch::CompletionWatch(std::function<const solver::Dictionary*()> words)
    : words_(std::move(words)) {}

CompletionWatch::~CompletionWatch() = default;

const solver::WordIndex* CompletionWatch::index() {
    const solver::Dictionary* words = words_ ? words_() : nullptr;
    if (!words) return nullptr;
    // The index is kept between calls and rebuilt only when the callback returns a list at another
    // address.
    if (!index_ || indexed_ != words) index_ = std::make_unique<solver::WordIndex>(*words);
    indexed_ = words;
    return index_.get();
}

bool CompletionWatch::justFinished(const Board& b) {
    if (told_) return false;
    const solver::Problem p = solver::makeProblem(b);
    // Every number with its character first: the word check (and the index it needs) only then.
    bool filled = !p.numbers.empty() && p.cellCount[0] == 0;
    for (const int n : p.numbers) filled = filled && p.given[n] != solver::kNoKana;
    if (!filled) return false;
    // With no word list, filled numbers are enough. A failed word check leaves told_ false, so a
    // later correction can still be announced.
    if (const solver::WordIndex* words = index();
        words && !solver::checkCompletion(p, *words).complete())
        return false;
    told_ = true;
    return true;
}

solver::RunFrames CompletionWatch::offWordFrames(const Board& b) {
    const solver::WordIndex* words = index();
    if (!words) return {};
    const solver::Problem p = solver::makeProblem(b);
    // Pencil letters count here, while justFinished() looks only at the given characters.
    return solver::RunFrames(
        p, solver::runsSpellingNoWord(p, *words, solver::kanaWithPencils(p, b.state.Pencil)));
}

}  // namespace vekkura
