// Work off the window's thread: what it sends runs on the window's thread in order, a stop
// request reaches it, destroying the job stops it (and gives up waiting on one that does not
// stop), and what it throws is kept.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/aids/aid_job.h"

using namespace vekkura;
using namespace std::chrono_literals;

namespace {

constexpr int kLongWaitMs = 30000;

// Waits, with a limit, until the work has seen its stop request.
void waitForStop(const std::stop_token& stop) {
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (!stop.stop_requested() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(1ms);
}

TEST(AidJob, WhatTheWorkSendsRunsOnTheWindowsThreadInOrderThenFinished) {
    std::vector<std::string> seen;
    bool allOnWindowThread = true;
    const QThread* windowThread = QThread::currentThread();
    std::atomic<bool> workOnOtherThread{false};
    AidJob job([&](std::stop_token, const AidJob::Send& send) {
        workOnOtherThread = QThread::currentThread() != windowThread;
        for (const char* what : {"first", "second", "third"})
            send([&, what] {
                seen.emplace_back(what);
                allOnWindowThread = allOnWindowThread && QThread::currentThread() == windowThread;
            });
    });
    QObject::connect(&job, &AidJob::finished, [&] { seen.emplace_back("finished"); });
    QSignalSpy finished(&job, &AidJob::finished);
    ASSERT_TRUE(finished.wait(kLongWaitMs));
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second", "third", "finished"}));
    EXPECT_TRUE(allOnWindowThread);
    EXPECT_TRUE(workOnOtherThread);
    EXPECT_FALSE(job.cancelled());
    EXPECT_EQ(job.error(), nullptr);
}

TEST(AidJob, CancelReachesTheWorkWhichStillSendsWhatItHas) {
    std::string result;
    AidJob job([&](std::stop_token stop, const AidJob::Send& send) {
        waitForStop(stop);
        const bool stopped = stop.stop_requested();
        send([&result, stopped] { result = stopped ? "best so far" : "ran out"; });
    });
    QSignalSpy finished(&job, &AidJob::finished);
    QApplication::processEvents();
    EXPECT_TRUE(result.empty());
    job.cancel();
    EXPECT_TRUE(job.cancelled());
    ASSERT_TRUE(finished.wait(kLongWaitMs));
    EXPECT_EQ(result, "best so far");
}

// The window closing while a work runs: the job's destructor asks it to stop and waits for it;
// what it sends afterwards goes nowhere.
TEST(AidJob, DestroyingTheJobStopsTheWorkAndDropsWhatItSends) {
    auto sawStop = std::make_shared<std::atomic<bool>>(false);
    auto sentRan = std::make_shared<bool>(false);
    auto started = std::make_shared<std::promise<void>>();
    auto job = std::make_unique<AidJob>([=](std::stop_token stop, const AidJob::Send& send) {
        started->set_value();
        waitForStop(stop);
        *sawStop = stop.stop_requested();
        send([sentRan] { *sentRan = true; });
    });
    started->get_future().wait();
    job.reset();
    EXPECT_TRUE(*sawStop);  // the destructor waited for the work to end
    QApplication::processEvents();
    EXPECT_FALSE(*sentRan);
}

// A work that does not look at its stop request: the destructor gives up after its wait and
// returns while the work still runs; what the work sends later is dropped.
TEST(AidJob, AWorkThatDoesNotStopIsLeftToEndOnItsOwn) {
    auto release = std::make_shared<std::promise<void>>();
    auto ended = std::make_shared<std::promise<void>>();
    auto sentRan = std::make_shared<bool>(false);
    auto job = std::make_unique<AidJob>(
        [=, go = release->get_future().share()](std::stop_token, const AidJob::Send& send) {
            go.wait();
            send([sentRan] { *sentRan = true; });
            ended->set_value();
        },
        nullptr, 20ms);
    std::future<void> workEnded = ended->get_future();
    job.reset();  // returns although the work is still blocked
    EXPECT_EQ(workEnded.wait_for(0s), std::future_status::timeout);
    release->set_value();
    ASSERT_EQ(workEnded.wait_for(30s), std::future_status::ready);
    QApplication::processEvents();
    EXPECT_FALSE(*sentRan);
}

TEST(AidJob, WhatTheWorkThrowsIsKeptForTheWindow) {
    AidJob job([](std::stop_token, const AidJob::Send&) { throw std::runtime_error("boom"); });
    QSignalSpy finished(&job, &AidJob::finished);
    ASSERT_TRUE(finished.wait(kLongWaitMs));
    ASSERT_NE(job.error(), nullptr);
    try {
        std::rethrow_exception(job.error());
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "boom");
    }
}

}  // namespace
