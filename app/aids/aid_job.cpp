#include "app/aids/aid_job.h"

#include <condition_variable>
#include <mutex>
#include <utility>

namespace vekkura {

// What the work's thread and the job share; the thread keeps it alive when the job is gone.
struct AidJob::Shared {
    std::mutex m;
    std::condition_variable ended;
    AidJob* job;          // valid while !dropped
    bool dropped = false;  // the job is being destroyed: nothing more is sent to it
    bool done = false;     // the work has returned
    std::exception_ptr error;
    std::stop_source stop;

    explicit Shared(AidJob* j) : job(j) {}

    // Posts f to the job's thread. Under the lock, so that the job cannot be destroyed between
    // the check and the post; a post that has not run when the job is destroyed is dropped with
    // the job's other pending events.
    void post(std::function<void()> f) {
        std::lock_guard lock(m);
        if (!dropped) QMetaObject::invokeMethod(job, std::move(f), Qt::QueuedConnection);
    }
};

AidJob::AidJob(Work work, QObject* parent, std::chrono::milliseconds stopWait)
    : QObject(parent), shared_(std::make_shared<Shared>(this)), stopWait_(stopWait) {
    thread_ = std::thread([s = shared_, work = std::move(work)]() mutable {
        std::exception_ptr error;
        {
            // The work and what it holds end here, on its own thread, before the job hears of it.
            const Work w = std::move(work);
            const Send send = [s](std::function<void()> f) { s->post(std::move(f)); };
            try {
                w(s->stop.get_token(), send);
            } catch (...) {
                error = std::current_exception();
            }
        }
        std::lock_guard lock(s->m);
        s->done = true;
        s->error = error;
        if (!s->dropped)
            QMetaObject::invokeMethod(
                s->job, [job = s->job] { emit job->finished(); }, Qt::QueuedConnection);
        s->ended.notify_all();
    });
}

AidJob::~AidJob() {
    std::unique_lock lock(shared_->m);
    shared_->dropped = true;
    shared_->stop.request_stop();
    const bool ended = shared_->ended.wait_for(lock, stopWait_, [this] { return shared_->done; });
    lock.unlock();
    if (ended) thread_.join();
    else thread_.detach();
}

void AidJob::cancel() { shared_->stop.request_stop(); }

bool AidJob::cancelled() const { return shared_->stop.stop_requested(); }

std::exception_ptr AidJob::error() const {
    std::lock_guard lock(shared_->m);
    return shared_->error;
}

}  // namespace vekkura
