#include "engine/files/worker_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/kernel/event.h"
#include "platform/kernel/kernel_object.h"
#include "platform/kernel/thread.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

// Polls until done() holds or ms have passed; with pause false it spins.
template <class Done>
bool Eventually(Done done, int ms = 5000, bool pause = true) {
    const auto deadline = SteadyClock::now() + Ms(ms);
    while (!done()) {
        if (SteadyClock::now() > deadline) return false;
        if (pause) std::this_thread::sleep_for(Ms(1));
    }
    return true;
}

volatile unsigned g_sink;

// Work shared by the owner and a queue worker, in the shape of the
// program's request queues: the owner appends under the lock and wakes, the
// worker serves one item per step and asks to sleep when it finds none.
struct Jobs {
    CriticalSection lock;
    std::deque<int> queue;
    std::vector<int> done;
    std::atomic<int> steps{0};
    std::atomic<int> empty_after{-1};  // items done when a step last found none
    std::atomic<int> contexts{0};

    void Add(int value) {
        CriticalSectionLock hold(lock);
        queue.push_back(value);
    }
    size_t DoneCount() {
        CriticalSectionLock hold(lock);
        return done.size();
    }
};

class QueueContext {
  public:
    QueueContext(WorkerControl& control, std::shared_ptr<Jobs> jobs)
        : control_(control), jobs_(std::move(jobs)), thread_id_(GetCurrentThreadId()) {
        ++jobs_->contexts;
    }
    ~QueueContext() { --jobs_->contexts; }

    void Serve() {
        ++jobs_->steps;
        CriticalSectionLock hold(jobs_->lock);
        if (jobs_->queue.empty()) {
            control_.SleepUntilWoken();
            jobs_->empty_after.store(static_cast<int>(jobs_->done.size()));
            return;
        }
        jobs_->done.push_back(jobs_->queue.front());
        jobs_->queue.pop_front();
    }

    DWORD ThreadId() const { return thread_id_; }

  private:
    WorkerControl& control_;
    std::shared_ptr<Jobs> jobs_;
    DWORD thread_id_;
};

TEST(WorkerThreadTest, StartReturnsWithTheContextPublished) {
    auto jobs = std::make_shared<Jobs>();
    WorkerThread worker;
    ASSERT_TRUE(worker.StartServing<QueueContext>(jobs));
    auto* context = worker.ContextAs<QueueContext>();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->ThreadId(), worker.Id());
    EXPECT_TRUE(worker.IsRunning());
    EXPECT_EQ(worker.Stop(-1), 0u);
    EXPECT_EQ(worker.Context(), nullptr) << "the context is gone with the thread";
    EXPECT_EQ(jobs->contexts.load(), 0);
}

TEST(WorkerThreadTest, StoppedBeforeItsFirstWakeItServesNothing) {
    auto jobs = std::make_shared<Jobs>();
    jobs->Add(1);
    WorkerThread worker;
    ASSERT_TRUE(worker.StartServing<QueueContext>(jobs));
    EXPECT_EQ(worker.Stop(-1), 0u);
    EXPECT_EQ(jobs->steps.load(), 0);
    EXPECT_EQ(jobs->DoneCount(), 0u);
}

TEST(WorkerThreadTest, ServesWhatIsQueuedThenSleepsWithoutSpinning) {
    auto jobs = std::make_shared<Jobs>();
    WorkerThread worker;
    ASSERT_TRUE(worker.StartServing<QueueContext>(jobs));
    for (int i = 0; i < 3; ++i) jobs->Add(i);
    worker.Wake();
    ASSERT_TRUE(Eventually([&] { return jobs->DoneCount() == 3; }));
    // Idle now: one more step finds the queue empty, then the worker waits.
    std::this_thread::sleep_for(Ms(20));
    const int idle_steps = jobs->steps.load();
    std::this_thread::sleep_for(Ms(50));
    EXPECT_EQ(jobs->steps.load(), idle_steps);
    jobs->Add(3);
    worker.Wake();
    ASSERT_TRUE(Eventually([&] { return jobs->DoneCount() == 4; }));
    EXPECT_EQ(worker.Stop(-1), 0u);
    EXPECT_EQ(jobs->done, (std::vector<int>{0, 1, 2, 3}));
}

// The owner queues and wakes at every moment of the worker's cycle, with
// and without pauses; every item must be served without a further wake.
TEST(WorkerThreadTest, NoWakeIsLostUnderStress) {
    constexpr int kItems = 20000;
    auto jobs = std::make_shared<Jobs>();
    WorkerThread worker;
    ASSERT_TRUE(worker.StartServing<QueueContext>(jobs));
    worker.Wake();
    std::mt19937 random(12345);
    for (int i = 0; i < kItems; ++i) {
        jobs->Add(i);
        worker.Wake();
        switch (random() % 8) {
            case 0:
                std::this_thread::yield();
                break;
            case 1:
                // Let the worker drain the queue and go to sleep: the last wake
                // alone must bring it to the last item.
                if (random() % 4 == 0) {
                    ASSERT_TRUE(Eventually(
                        [&] { return jobs->DoneCount() == static_cast<size_t>(i + 1); }, 2000))
                        << "item " << i;
                }
                break;
            default:
                break;
        }
    }
    EXPECT_TRUE(Eventually([&] { return jobs->DoneCount() == kItems; }))
        << "served " << jobs->DoneCount() << " of " << kItems;
    EXPECT_EQ(worker.Stop(-1), 0u);
    std::vector<int> expected(kItems);
    for (int i = 0; i < kItems; ++i) expected[i] = i;
    EXPECT_EQ(jobs->done, expected);
}

// Wakes timed to the moment the worker has decided to sleep and is on its
// way into the wait: the wake must still reach it.
TEST(WorkerThreadTest, AWakeWhileTheWorkerGoesToSleepIsKept) {
    constexpr int kRounds = 3000;
    auto jobs = std::make_shared<Jobs>();
    WorkerThread worker;
    ASSERT_TRUE(worker.StartServing<QueueContext>(jobs));
    worker.Wake();
    std::mt19937 random(54321);
    for (int i = 0; i < kRounds; ++i) {
        const auto deadline = SteadyClock::now() + Ms(2000);
        while (jobs->empty_after.load() != i && SteadyClock::now() < deadline) {
        }
        ASSERT_EQ(jobs->empty_after.load(), i) << "the worker is stuck";
        // A pause of up to a few microseconds moves the wake across the
        // worker's path from its decision into the wait.
        const unsigned pause = random() % 4096;
        for (unsigned k = 0; k < pause; ++k) g_sink = k;
        jobs->Add(i);
        worker.Wake();
        ASSERT_TRUE(Eventually([&] { return jobs->DoneCount() == static_cast<size_t>(i + 1); },
                               2000, false))
            << "round " << i;
    }
    EXPECT_EQ(worker.Stop(-1), 0u);
}

TEST(WorkerThreadTest, StartAndStopRepeatedly) {
    auto jobs = std::make_shared<Jobs>();
    WorkerThread worker;
    for (int round = 0; round < 200; ++round) {
        ASSERT_TRUE(worker.StartServing<QueueContext>(jobs));
        jobs->Add(round);
        if (round % 2 == 0) worker.Wake();
        ASSERT_EQ(worker.Stop(-1), 0u) << "round " << round;
    }
    EXPECT_EQ(jobs->contexts.load(), 0);
}

TEST(WorkerThreadTest, StopGivesTheProcedureExitCode) {
    WorkerThread worker;
    int context = 0;
    ASSERT_TRUE(worker.Start([&context](WorkerControl& control) -> unsigned {
        control.Publish(&context);
        while (control.WaitForWake(-1)) {
        }
        return 7;
    }));
    EXPECT_EQ(worker.Context(), &context);
    EXPECT_EQ(worker.Stop(5000), 7u);
}

TEST(WorkerThreadTest, StartFailsWhenTheThreadEndsWithoutPublishing) {
    WorkerThread worker;
    EXPECT_FALSE(worker.Start([](WorkerControl&) -> unsigned { return 0; }));
    EXPECT_FALSE(worker.IsRunning());
}

// What a stuck worker uses; it holds this itself, so its owner may go.
struct Stuck {
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE ended = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ~Stuck() {
        CloseHandle(release);
        CloseHandle(ended);
    }
};

// A step that does not return until released, then one more wait.
unsigned RunStuck(WorkerControl& control, const std::shared_ptr<Stuck>& stuck) {
    int context = 0;
    control.Publish(&context);
    control.WaitForStart();
    WaitForSingleObject(stuck->release, 10000);
    control.WaitOrSleep(0);
    control.Publish(nullptr);
    SetEvent(stuck->ended);
    return 0;
}

TEST(WorkerThreadTest, StopThatTimesOutLeavesTheThreadToEndOnItsOwn) {
    auto stuck = std::make_shared<Stuck>();
    auto worker = std::make_unique<WorkerThread>();
    ASSERT_TRUE(
        worker->Start([stuck](WorkerControl& control) { return RunStuck(control, stuck); }));
    worker->Wake();
    const auto start = SteadyClock::now();
    EXPECT_EQ(worker->Stop(50), STILL_ACTIVE);
    const auto waited = SteadyClock::now() - start;
    EXPECT_GE(waited, Ms(49));
    EXPECT_LT(waited, Ms(2000));
    EXPECT_TRUE(worker->IsRunning());
    // The owner goes first; the thread must not touch what it owned.
    worker.reset();
    SetEvent(stuck->release);
    EXPECT_EQ(WaitForSingleObject(stuck->ended, 5000), WAIT_OBJECT_0);
    EXPECT_TRUE(Eventually([&] { return stuck.use_count() == 1; }));
}

TEST(WorkerThreadTest, AWorkerDeletedWithoutStopStillEnds) {
    auto jobs = std::make_shared<Jobs>();
    {
        WorkerThread worker;
        ASSERT_TRUE(worker.StartServing<QueueContext>(jobs));
        worker.Wake();
    }
    EXPECT_TRUE(Eventually([&] { return jobs->contexts.load() == 0 && jobs.use_count() == 1; }));
}

// The owner's side of a worker that waits for wakes with a time-out.
TEST(WorkerThreadTest, TimedWaitsEndAtAWakeOrAtTheirTimeOut) {
    std::atomic<int> wakes{0};
    WorkerThread worker;
    int context = 0;
    ASSERT_TRUE(worker.Start([&](WorkerControl& control) -> unsigned {
        control.Publish(&context);
        while (control.WaitForWake(10000)) ++wakes;
        return 0;
    }));
    ASSERT_TRUE(Eventually([&] { return worker.IsSleeping(); }));
    const auto start = SteadyClock::now();
    worker.Wake();
    ASSERT_TRUE(Eventually([&] { return wakes.load() == 1; }));
    EXPECT_LT(SteadyClock::now() - start, Ms(5000));
    EXPECT_EQ(worker.Stop(5000), 0u);
    EXPECT_EQ(wakes.load(), 1);
}

TEST(WorkerControlTest, WaitOrSleepFollowsTheFlags) {
    WorkerControl control;
    EXPECT_TRUE(control.WaitOrSleep(-1));
    auto start = SteadyClock::now();
    EXPECT_TRUE(control.WaitOrSleep(20));
    EXPECT_GE(SteadyClock::now() - start, Ms(19)) << "no sleep was asked for: it sleeps ms once";

    // A wake that comes after the decision to sleep but before the wait is
    // kept. Should it be lost, a late wake ends the wait instead of a hang.
    control.Wake();
    control.SleepUntilWoken();
    HANDLE cancel = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread rescue([&] {
        if (WaitForSingleObject(cancel, 1500) == WAIT_TIMEOUT) control.Wake();
    });
    start = SteadyClock::now();
    EXPECT_TRUE(control.WaitOrSleep(-1));
    EXPECT_LT(SteadyClock::now() - start, Ms(1000));
    SetEvent(cancel);
    rescue.join();
    CloseHandle(cancel);
    control.WaitForWake(0);  // drops a wake the rescue may have left

    // Asked to sleep, it waits for the wake.
    control.SleepUntilWoken();
    start = SteadyClock::now();
    std::thread owner([&] {
        std::this_thread::sleep_for(Ms(30));
        control.Wake();
    });
    EXPECT_TRUE(control.WaitOrSleep(-1));
    EXPECT_GE(SteadyClock::now() - start, Ms(29));
    owner.join();

    EXPECT_TRUE(control.WaitForWake(10)) << "a time-out is no stop";
    control.RequestStop();
    EXPECT_FALSE(control.WaitOrSleep(0));
    EXPECT_FALSE(control.WaitForWake(-1));
}

TEST(WorkerControlTest, WaitOrSleepUsesTheKernelClock) {
    VirtualClock clock(1000);
    ScopedKernelClock use(&clock);
    WorkerControl control;
    EXPECT_TRUE(control.WaitOrSleep(250));
    EXPECT_EQ(timeGetTime(), 1250u);
    EXPECT_TRUE(control.WaitOrSleep(0));
    EXPECT_EQ(timeGetTime(), 1250u);
}

}  // namespace
