#include "engine/files/io_service.h"

#include <condition_variable>
#include <mutex>

#include "engine/files/read_request.h"
#include "engine/files/system_info.h"
#include "platform/kernel/event.h"
#include "platform/kernel/thread.h"

namespace {

// The worker's context: the request queue. Equal indexes mean empty.
class IoQueue {
  public:
    struct Slot {
        HANDLE file = nullptr;
        void* buffer = nullptr;
        uint32_t count = 0;
        ReadRequest* request = nullptr;
    };

    explicit IoQueue(WorkerControl& control) : control_(control) {}

    // Requests left when the worker stops complete with no bytes, so that no
    // owner waits for ever.
    ~IoQueue() {
        std::lock_guard<std::mutex> guard(lock_);
        while (read_ != write_) {
            slots_[read_].request->Complete(0, 0);
            read_ = Next(read_);
        }
    }

    static uint16_t Next(uint16_t index) {
        return static_cast<uint16_t>((index + 1) % IoService::kSlots);
    }

    // Producer side: waits while the queue is full.
    void Push(const Slot& slot, WorkerThread& worker) {
        ResetEvent(slot.request->Event());
        std::unique_lock<std::mutex> guard(lock_);
        slot_freed_.wait(guard, [&] { return Next(write_) != read_; });
        slot.request->MarkPending();
        slots_[write_] = slot;
        write_ = Next(write_);
        worker.Wake();
    }

    // One request per step.
    void Serve() {
        Slot slot;
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (read_ == write_) {
                control_.SleepUntilWoken();
                return;
            }
            slot = slots_[read_];
        }
        ReadRequest& request = *slot.request;
        const int64_t offset = request.Offset();
        if (offset != -1) SetFilePointer(slot.file, static_cast<LONG>(offset), nullptr, FILE_BEGIN);
        DWORD done = 0;
        if (!ReadFile(slot.file, slot.buffer, slot.count, &done, nullptr)) done = 0;
        {
            std::lock_guard<std::mutex> guard(lock_);
            read_ = Next(read_);
        }
        slot_freed_.notify_all();
        request.Complete(done, 0);
    }

  private:
    WorkerControl& control_;
    std::mutex lock_;
    std::condition_variable slot_freed_;
    Slot slots_[IoService::kSlots];
    uint16_t read_ = 0;
    uint16_t write_ = 0;
};

}  // namespace

IoService::IoService() : nt_(IsWindowsNT()) {
    worker_.StartServing<IoQueue>();
    worker_.SetPriority(THREAD_PRIORITY_ABOVE_NORMAL);
}

IoService::~IoService() { worker_.Stop(-1); }

void IoService::QueueRead(HANDLE file, void* buffer, uint32_t count, ReadRequest& request) {
    if (IoQueue* queue = worker_.ContextAs<IoQueue>()) {
        queue->Push(IoQueue::Slot{file, buffer, count, &request}, worker_);
        return;
    }
    // No worker: the read is done at once.
    ResetEvent(request.Event());
    const int64_t offset = request.Offset();
    if (offset != -1) SetFilePointer(file, static_cast<LONG>(offset), nullptr, FILE_BEGIN);
    DWORD done = 0;
    if (!ReadFile(file, buffer, count, &done, nullptr)) done = 0;
    request.Complete(done, 0);
}
