#include "framework/app/timer_list.h"

#include <algorithm>

#include "engine/files/clock.h"

void TimerList::Add(int repeat, TimerClient* target, int intervalMs, int value) {
    TimerEntry entry;
    entry.repeat = repeat;
    entry.start = NowMs();
    entry.interval = intervalMs;
    entry.value = value;
    entry.target.Set(target);
    entry.key = target;
    entry.id = nextId_++;
    entries_.push_back(std::move(entry));
}

bool TimerList::Remove(TimerClient* target, int value) {
    if (value == -1) {
        const auto gone = std::remove_if(entries_.begin(), entries_.end(),
                                         [&](const TimerEntry& e) { return e.key == target; });
        const bool any = gone != entries_.end();
        entries_.erase(gone, entries_.end());
        return any;
    }
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const TimerEntry& e) { return e.key == target && e.value == value; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

std::size_t TimerList::After(uint64_t id) const {
    // Entries stay in order of addition, so ids rise along the list.
    return static_cast<std::size_t>(
        std::upper_bound(entries_.begin(), entries_.end(), id,
                         [](uint64_t v, const TimerEntry& e) { return v < e.id; }) -
        entries_.begin());
}

void TimerList::Tick() {
    // The walk goes by id, not by index: a callback may add or remove entries
    // anywhere in the list.
    uint64_t visited = 0;
    for (std::size_t i = After(visited); i < entries_.size(); i = After(visited)) {
        TimerEntry& entry = entries_[i];
        visited = entry.id;
        const uint32_t now = NowMs();
        const uint32_t reference = entry.last < 0 ? entry.start : static_cast<uint32_t>(entry.last);
        if (static_cast<int64_t>(now - reference) < entry.interval) continue;
        entry.last = now;
        const bool once = entry.repeat == 0;
        RefPtr<TimerClient> target = entry.target.Lock();
        const int elapsed = static_cast<int>(now - entry.start);
        const int value = entry.value;
        // The entry goes before the call when it will not fire again, so a
        // callback that throws cannot leave a one-shot timer behind.
        if (!target || once) entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        if (target) target->OnTimer(elapsed, value);
    }
}
