#pragma once
// The program's only timers, ticked once per frame by the main window. Each
// entry holds its target weakly: a target that died is dropped when its entry
// comes due, without a call.

#include <cstdint>
#include <vector>

#include "engine/config/ref_counted.h"
#include "framework/scene/timer_client.h"

struct TimerEntry {
    int repeat = 0;  // 0 one-shot, 1 repeating
    uint32_t start = 0;
    int64_t last = -1;  // -1: never fired
    int interval = 0;
    int value = 0;
    WeakInterfaceRef<TimerClient> target;
    TimerClient* key = nullptr;  // what it was added for, compared by Remove
    uint64_t id = 0;  // order of addition
};

class TimerList {
public:
    void AddOnce(TimerClient* target, int intervalMs, int value) { Add(0, target, intervalMs, value); }
    void AddRepeating(TimerClient* target, int intervalMs, int value) { Add(1, target, intervalMs, value); }
    // Value -1 removes every entry of the target and answers whether there
    // was one; another value removes the first entry with that value.
    bool Remove(TimerClient* target, int value);
    // Fires what is due. Callbacks may add and remove timers; entries added
    // during the tick are seen in the same tick.
    void Tick();

    int Count() const { return static_cast<int>(entries_.size()); }

private:
    void Add(int repeat, TimerClient* target, int intervalMs, int value);
    // Position of the first entry added after the one with this id.
    std::size_t After(uint64_t id) const;

    std::vector<TimerEntry> entries_;
    uint64_t nextId_ = 1;
};
