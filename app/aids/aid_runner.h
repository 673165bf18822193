// 解く and ヒント of the 候補 window, each off the window's thread (aid_job.h) on a copy of the
// puzzle: the time limit holds as wall time from the press, a progress report comes while it runs,
// and a cancelled run gives the best it has.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/aids/aid_job.h"
#include "app/aids/hint_session.h"
#include "puzzle/board.h"
#include "solver/search/search.h"

class QTimer;

namespace vekkura {

// Where a run stands, for the progress line.
struct AidProgress {
    bool solving = true;  // 解く; else ヒント
    double seconds = 0;   // since the press
    // 解く's phase as it last told, and its best answer so far: numbers with a kana of all, and
    // runs that spell no word (hasBest false before there is one).
    solver::SolvePhase phase = solver::SolvePhase::Lists;
    bool hasBest = false;
    int bestAssigned = 0, numbers = 0, bestUnknown = 0;
};

struct SolveFinding {
    solver::SolveResult result;
    std::vector<std::pair<int, solver::Kana>> found;  // the kana beyond the given ones
    std::vector<RunPlace> unknown;                    // the runs that spell no word
};

class AidRunner : public QObject {
    Q_OBJECT
public:
    using SolveFunction = std::function<solver::SolveResult(
        const solver::Problem&, const solver::Dictionary&, const solver::SolveOptions&)>;
    using HintFunction = std::function<solver::HintResult(
        const solver::Problem&, const solver::Dictionary&, const solver::HintOptions&)>;

    explicit AidRunner(QObject* parent);
    ~AidRunner() override;

    // Starts 解く or ヒント on `b` as it is now, unless one runs. `base`: b's problem without its
    // runs (see countNumbers, readGivens); the runs are found on the work's thread, from a copy of
    // b's number grid. `words` must stay unchanged while it runs, and outlive the program's
    // threads (see AidJob::kStopWait).
    void solve(const Board& b, solver::Problem base, const solver::Dictionary& words,
               double seconds);
    void findHints(const Board& b, solver::Problem base, const solver::Dictionary& words,
                   double seconds);
    // Asks the run to end with what it has; its result still comes.
    void cancel();
    bool busy() const { return job_ != nullptr; }
    // Whether the user asked the run that ended last to stop (rather than its time running out).
    bool cancelled() const { return cancelled_; }

    // The solver and the hints the runs call; tests put their own in.
    void setSolver(SolveFunction f) { solver_ = std::move(f); }
    void setHinter(HintFunction f) { hinter_ = std::move(f); }

    // How often the progress report comes while a run goes on.
    static constexpr int kProgressMs = 100;

signals:
    void progressed(const AidProgress& p);
    void solved(const SolveFinding& f);
    void hintsFound(const HintFinding& f);
    // After the result (or the error), once the runner takes a new run. `error` is what the work
    // threw, or null.
    void ended(std::exception_ptr error);

private:
    // What a run does on the work's thread once the problem has its runs: `left` is what is left
    // of the limit.
    using Run = std::function<void(solver::Problem& p, double left, std::stop_token stop,
                                   const AidJob::Send& send)>;
    struct Live;
    void start(bool solving, const Board& b, solver::Problem base, double seconds, Run run,
               std::shared_ptr<Live> live = nullptr);
    void tick();
    void jobEnded();

    SolveFunction solver_;
    HintFunction hinter_;
    QPointer<AidJob> job_;
    // What 解く's work last told of its progress; it writes, tick() reads.
    std::shared_ptr<Live> live_;
    QTimer* ticker_;
    QElapsedTimer clock_;
    double limit_ = 0;
    bool solving_ = true;
    bool cancelled_ = false;
};

}  // namespace vekkura
