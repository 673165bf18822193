/*
 * Runs one search at a time on an AidJob and reports back by signals on the runner's own thread.
 * start() copies the number grid and takes over the problem, and the work then finds the runs,
 * calls the solver or hinter and sends its finding home as a closure. jobEnded() comes after that
 * closure, frees the runner and passes on what the work threw. While the work goes on, tick()
 * reports the time and stops it at the limit. The two threads share Live, under its mutex.
 */
#include "app/aids/aid_runner.h"

#include <QTimer>

#include <algorithm>
#include <array>
#include <mutex>

#include "core/stored_grid.h"
#include "solver/hints/hints.h"

namespace vekkura {

namespace {

// The number grid's texts over its counts, for a work to read on its own thread. A text longer
// than 3 bytes keeps its first 3, which is all that runs are read from.
std::shared_ptr<const StoredGrid> copyOfNumbers(const TextGrid& g) {
    auto copy = std::make_shared<StoredGrid>(g.colCount(), g.rowCount());
    // One buffer serves run after run, so forEachRun must give no run longer than kSide slots; the
    // loop below does not check.
    std::array<CellSlot, CellStore::kSide> copied;
    g.cells().forEachRun(g.colCount(), g.rowCount(),
                         [&](int col, int row0, const CellSlot* run, int n) {
                             if (!run) return true;
                             for (int i = 0; i < n; ++i) {
                                 copied[i] = run[i];
                                 if (copied[i].size == CellSlot::kAside)
                                     copied[i].size = CellSlot::kInlineBytes;
                             }
                             copy->setRun(col, row0, copied.data(), n);
                             return true;
                         });
    return copy;
}

// What is left of `seconds` since `pressed`: the limit counts from the press, also the time the
// runs took to be found.
double remaining(solver::Clock::time_point pressed, double seconds) {
    // With a limit of 10 s and 0.4 s spent this gives 9.6; with 12 s spent it gives 0, not -2.
    const std::chrono::duration<double> spent = solver::Clock::now() - pressed;
    return std::max(0.0, seconds - spent.count());
}

}  // namespace

// Held by shared_ptr from both sides: a work left running after the runner is destroyed still has
// a valid place to write its progress.
struct AidRunner::Live {
    std::mutex m;
    AidProgress told;
};

AidRunner::AidRunner(QObject* parent)
    : QObject(parent),
      solver_([](const solver::Problem& p, const solver::Dictionary& d,
                 const solver::SolveOptions& o) { return solver::solve(p, d, o); }),
      hinter_([](const solver::Problem& p, const solver::Dictionary& d,
                 const solver::HintOptions& o) { return solver::findHints(p, d, o); }),
      ticker_(new QTimer(this)) {
    connect(ticker_, &QTimer::timeout, this, &AidRunner::tick);
}

// The job is a child, so ~QObject deletes it after the members here are gone; the work therefore
// holds its own copies, and uses `this` just inside closures it sends, which are dropped with the
// job.
AidRunner::~AidRunner() = default;

void AidRunner::solve(const Board& b, solver::Problem base, const solver::Dictionary& words,
                      double seconds) {
    auto live = std::make_shared<Live>();
    start(true, b, std::move(base), seconds,
          [this, &words, live, solve = solver_](solver::Problem& p, double left,
                                                std::stop_token stop, const AidJob::Send& send) {
              solver::SolveOptions o;
              o.seconds = left;
              o.stop = std::move(stop);
              // A report without a best answer changes the phase alone, so the figures of an
              // earlier best stay on show.
              o.progress = [live](const solver::SolveProgress& now) {
                  const std::lock_guard<std::mutex> lock(live->m);
                  live->told.phase = now.phase;
                  if (!now.best) return;
                  live->told.hasBest = true;
                  live->told.bestAssigned = now.best->assigned;
                  live->told.numbers = now.best->numbers;
                  live->told.bestUnknown = int(now.best->unknownRuns.size());
              };
              // Held by pointer because a std::function must be copyable: copying the closure
              // copies no finding.
              auto f = std::make_shared<SolveFinding>();
              f->result = solve(p, words, o);
              f->found = solver::foundBeyondGiven(p, f->result);
              const auto places = placesOf(p, f->result.unknownRuns);
              for (int r : f->result.unknownRuns)
                  if (const auto at = places.find(r); at != places.end())
                      f->unknown.push_back(at->second);
              send([this, f] { emit solved(*f); });
          },
          live);
}

void AidRunner::findHints(const Board& b, solver::Problem base, const solver::Dictionary& words,
                          double seconds) {
    // Read before the grid is copied, with no edit possible in between, so that the finding can
    // later be told from one for a changed grid.
    const std::uint64_t gridChanges = b.GrdNum.changeCount();
    start(false, b, std::move(base), seconds,
          [this, &words, gridChanges, hint = hinter_](solver::Problem& p, double left,
                                                      std::stop_token stop,
                                                      const AidJob::Send& send) {
              solver::HintOptions o;
              o.seconds = left;
              o.stop = std::move(stop);
              auto f = std::make_shared<HintFinding>();
              f->result = hint(p, words, o);
              // Places are worked out just for runs that may be listed; a run behind several hints
              // is named several times.
              std::vector<int> named = f->result.unknownRuns;
              for (const solver::Hint& h : f->result.forced)
                  named.insert(named.end(), h.runs.begin(), h.runs.end());
              f->places = placesOf(p, named);
              f->given = p.given;
              f->offered = p.offered;
              f->gridChanges = gridChanges;
              send([this, f] { emit hintsFound(*f); });
          });
}

void AidRunner::start(bool solving, const Board& b, solver::Problem base, double seconds, Run run,
                      std::shared_ptr<Live> live) {
    // A call while a run goes on is dropped without a signal.
    if (busy()) return;
    live_ = solving ? live : nullptr;
    auto grid = copyOfNumbers(b.GrdNum);
    auto problem = std::make_shared<solver::Problem>(std::move(base));
    const solver::Clock::time_point pressed = solver::Clock::now();
    solving_ = solving;
    limit_ = seconds;
    cancelled_ = false;
    clock_.start();
    job_ = new AidJob(
        [grid, problem, seconds, pressed, run = std::move(run)](std::stop_token stop,
                                                                const AidJob::Send& send) {
            problem->runs = solver::findRuns(*grid);
            run(*problem, remaining(pressed, seconds), std::move(stop), send);
        },
        this);
    // The work may already have ended here. No signal is lost, since finished() is queued and
    // waits for this thread's event loop.
    connect(job_, &AidJob::finished, this, &AidRunner::jobEnded);
    ticker_->start(kProgressMs);
    tick();
}

void AidRunner::cancel() {
    if (!job_) return;
    // Set here and not when tick() stops the job at the limit, which is how cancelled() tells the
    // two apart.
    cancelled_ = true;
    job_->cancel();
}

void AidRunner::tick() {
    if (!job_) return;
    const double seconds = double(clock_.elapsed()) / 1000.0;
    // The solver keeps to the limit itself; asking it to stop there holds the limit also for a
    // step that runs over.
    if (seconds >= limit_) job_->cancel();
    AidProgress now;
    // Null for a hint search, whose report keeps the default phase and no best.
    if (live_) {
        const std::lock_guard<std::mutex> lock(live_->m);
        now = live_->told;
    }
    now.solving = solving_;
    now.seconds = seconds;
    emit progressed(now);
}

void AidRunner::jobEnded() {
    ticker_->stop();
    const std::exception_ptr error = job_->error();
    // Deleted later because this runs inside the job's own signal. job_ is cleared before ended(),
    // so that a slot there may start a new run.
    job_->deleteLater();
    job_ = nullptr;
    emit ended(error);
}

}  // namespace vekkura
