// Long work of the aids (解く, ヒント) on a thread of its own, so that the window stays responsive.
// The work gets a stop token and a way to send closures to the window's thread; it must not touch
// the window or its grids, so it works on a copy of what it needs.
#pragma once

#include <QObject>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>

namespace vekkura {

class AidJob : public QObject {
    Q_OBJECT
public:
    // Runs f on the job's (the window's) thread later, in the order sent, unless the job is
    // destroyed first. May be called from the work's thread.
    using Send = std::function<void(std::function<void()> f)>;
    using Work = std::function<void(std::stop_token stop, const Send& send)>;

    // How long destroying a job waits for its work to stop. The solver looks at its stop token
    // every few thousand steps, so this is far more than it needs; a work that still runs past
    // it is left to end on its own, and whatever it sends is dropped. It must then own all it
    // touches (a copy of the puzzle, a word list that is never freed).
    static constexpr std::chrono::milliseconds kStopWait{2000};

    // Starts `work` at once.
    explicit AidJob(Work work, QObject* parent = nullptr,
                    std::chrono::milliseconds stopWait = kStopWait);
    // Asks the work to stop and waits for it, at most `stopWait`.
    ~AidJob() override;
    AidJob(const AidJob&) = delete;
    AidJob& operator=(const AidJob&) = delete;

    // Asks the work to stop; returns at once. The work ends as soon as it looks, with what it has.
    void cancel();
    bool cancelled() const;
    // What the work threw, once finished() has come; null when it returned.
    std::exception_ptr error() const;

signals:
    // Once, on the job's thread, after the work returned (or threw) and after every closure it
    // sent has run.
    void finished();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::chrono::milliseconds stopWait_;
    std::thread thread_;
};

}  // namespace vekkura
