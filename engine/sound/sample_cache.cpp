/*
 * Keeps loaded samples under int handles and evicts idle ones to respect a byte limit. Add evicts,
 * compacts, then pushes; eviction only marks entries dead, and their buffers are freed later by
 * CompactIfSparse or Flush.
 */
#include "engine/sound/sample_cache.h"

#include <algorithm>

#include "engine/sound/fade_list.h"
#include "platform/crt/codepage.h"

SampleBuffer* SampleCache::Find(int handle) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (!it->dead && it->handle == handle) return it->sample.get();
    }
    return nullptr;
}

int SampleCache::FindIdleByName(const char* name) {
    if (!name) return 0;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->dead || lstrcmpiA(it->sample->Name().c_str(), name) != 0 || it->sample->IsPlaying())
            continue;
        it->sample->Rewind();
        // The old handle now finds nothing, so its holder cannot disturb the new playback. The
        // entry keeps its place, so handles in entries_ may be out of order.
        it->handle = next_handle_++;
        return it->handle;
    }
    return 0;
}

// Playing samples are skipped, so the total may still pass the limit afterwards.
void SampleCache::Evict(int64_t need) {
    for (Entry& e : entries_) {
        if (need <= 0) break;
        if (e.dead || e.sample->IsPlaying()) continue;
        e.dead = true;
        ++dead_;
        const int64_t size = e.sample->Size();
        need -= size;
        in_use_ -= size;
    }
}

void SampleCache::Drop(Entry& entry) {
    if (fades_) fades_->Remove(entry.sample.get());
    entry.sample.reset();
}

void SampleCache::CompactIfSparse() {
    if (entries_.size() >= 2 * dead_) return;
    for (Entry& e : entries_) {
        if (e.dead) Drop(e);
    }
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
        entries_.end());
    dead_ = 0;
}

int SampleCache::Add(std::unique_ptr<SampleBuffer> sample) {
    const int64_t size = sample->Size();
    // With limit 1000, 900 in use and a sample of 300, need is 200; evicting an idle sample of 250
    // leaves 650, then 950 with the new one.
    const int64_t need = size + in_use_ - limit_;
    if (need > 0) Evict(need);
    in_use_ += size;
    CompactIfSparse();
    const int handle = next_handle_++;
    entries_.push_back(Entry{handle, std::move(sample), false});
    return handle;
}

void SampleCache::Flush() {
    for (Entry& e : entries_) {
        if (e.sample) {
            e.sample->Stop();
            Drop(e);
        }
    }
    entries_.clear();
    dead_ = 0;
    in_use_ = 0;
}
