#include "framework/app/timer_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/kernel/clock.h"

namespace {

struct Call {
    int target;
    int elapsed;
    int value;
    bool operator==(const Call&) const = default;
};

// A counted target that records its calls and may act on the list.
class Target : public RefCounted, public TimerClient {
public:
    Target(int id, std::vector<Call>* calls) : id_(id), calls_(calls) {}
    RefCounted* CountedObject() override { return this; }
    void OnTimer(int elapsedMs, int value) override {
        calls_->push_back({id_, elapsedMs, value});
        if (then) then(value);
    }
    std::function<void(int)> then;

private:
    int id_;
    std::vector<Call>* calls_;
};

class TimerListTest : public ::testing::Test {
protected:
    TimerListTest() : use_(&clock_) {}
    RefPtr<Target> Make(int id) { return MakeRef<Target>(id, &calls_); }
    void Run(int ms, int step = 10) {
        for (int t = 0; t < ms; t += step) {
            clock_.AdvanceMs(static_cast<ULONGLONG>(step));
            list_.Tick();
        }
    }

    VirtualClock clock_{0xFFFFFF00ull};  // the 32-bit clock wraps during the tests
    ScopedKernelClock use_;
    TimerList list_;
    std::vector<Call> calls_;
};

TEST_F(TimerListTest, OneShotAndRepeatingTimers) {
    RefPtr<Target> a = Make(1), b = Make(2);
    list_.AddOnce(a.get(), 25, 7);
    list_.AddRepeating(b.get(), 40, 8);
    Run(100);
    // Repeating callbacks get the time since the timer was added.
    const std::vector<Call> expected = {{1, 30, 7}, {2, 40, 8}, {2, 80, 8}};
    EXPECT_EQ(calls_, expected);
    EXPECT_EQ(list_.Count(), 1);
}

TEST_F(TimerListTest, DeadTargetsAreDroppedWithoutACall) {
    RefPtr<Target> a = Make(1), b = Make(2);
    list_.AddOnce(a.get(), 20, 0);
    list_.AddRepeating(b.get(), 20, 0);
    a = nullptr;
    b = nullptr;
    Run(10);
    EXPECT_EQ(list_.Count(), 2);  // not due yet: kept
    Run(20);
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(list_.Count(), 0);
}

TEST_F(TimerListTest, Remove) {
    RefPtr<Target> a = Make(1), b = Make(2);
    list_.AddRepeating(a.get(), 10, 1);
    list_.AddRepeating(a.get(), 10, 2);
    list_.AddRepeating(b.get(), 10, 1);
    EXPECT_FALSE(list_.Remove(a.get(), 3));
    EXPECT_TRUE(list_.Remove(a.get(), 2));
    EXPECT_FALSE(list_.Remove(a.get(), 2));
    list_.AddOnce(a.get(), 10, 4);
    EXPECT_TRUE(list_.Remove(a.get(), -1));  // both of a's entries
    EXPECT_FALSE(list_.Remove(a.get(), -1));
    EXPECT_EQ(list_.Count(), 1);
    Run(10);
    EXPECT_EQ(calls_, (std::vector<Call>{{2, 10, 1}}));
}

TEST_F(TimerListTest, CallbacksChangingTheList) {
    RefPtr<Target> a = Make(1), b = Make(2), c = Make(3);
    // a removes every timer of b and c, then adds one for c that is due at
    // once: it is seen in the same tick.
    a->then = [&](int) {
        list_.Remove(b.get(), -1);
        list_.Remove(c.get(), -1);
        list_.AddOnce(c.get(), 0, 9);
    };
    list_.AddRepeating(b.get(), 10, 5);
    list_.AddOnce(a.get(), 10, 6);
    list_.AddRepeating(c.get(), 10, 5);
    Run(10);
    const std::vector<Call> expected = {{2, 10, 5}, {1, 10, 6}, {3, 0, 9}};
    EXPECT_EQ(calls_, expected);
    EXPECT_EQ(list_.Count(), 0);

    // A callback that removes its own repeating timer, and one that throws:
    // the one-shot entry is gone either way.
    calls_.clear();
    b->then = [&](int) { list_.Remove(b.get(), -1); };
    c->then = [&](int) { throw 1; };
    list_.AddRepeating(b.get(), 10, 1);
    list_.AddOnce(c.get(), 10, 2);
    clock_.AdvanceMs(10);
    EXPECT_THROW(list_.Tick(), int);
    EXPECT_EQ(list_.Count(), 0);
    EXPECT_EQ(calls_.size(), 2u);
}

}  // namespace
