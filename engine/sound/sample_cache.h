#pragma once
// The cache of samples: newest last, reusing an idle sample of the same
// name, dropping idle samples (oldest first) when the bytes held would pass
// the limit. Removal marks an entry dead; dead entries are reclaimed in
// batches before a push.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/sound/sound_buffer.h"

class FadeList;

class SampleCache {
  public:
    SampleCache(FadeList* fades, int64_t limit) : fades_(fades), limit_(limit) {}
    ~SampleCache() { Flush(); }
    SampleCache(const SampleCache&) = delete;
    SampleCache& operator=(const SampleCache&) = delete;

    // The live sample of the handle, or null.
    SampleBuffer* Find(int handle);
    // The newest idle sample of that name (any case), rewound and given a new
    // handle; 0 when there is none.
    int FindIdleByName(const char* name);
    // Makes room, then keeps the sample under the next handle.
    int Add(std::unique_ptr<SampleBuffer> sample);
    // Drops every sample, playing or not.
    void Flush();

    int64_t BytesInUse() const { return in_use_; }
    int64_t Limit() const { return limit_; }

  private:
    struct Entry {
        int handle;
        std::unique_ptr<SampleBuffer> sample;
        bool dead;
    };
    void Evict(int64_t need);
    void CompactIfSparse();
    void Drop(Entry& entry);

    FadeList* fades_;
    int64_t limit_;
    int64_t in_use_ = 0;
    int next_handle_ = 1;
    std::vector<Entry> entries_;  // oldest first
    size_t dead_ = 0;
};
