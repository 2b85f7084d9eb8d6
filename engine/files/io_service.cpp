#include "engine/files/io_service.h"

#include <condition_variable>
#include <mutex>

#include "engine/files/read_request.h"
#include "engine/files/system_info.h"
#include "platform/kernel/event.h"
#include "platform/kernel/thread.h"

// The request queue. Equal indexes mean empty. It is open while the worker
// serves it.
class IoService::Queue {
  public:
    struct Slot {
        HANDLE file = nullptr;
        void* buffer = nullptr;
        uint32_t count = 0;
        ReadRequest* request = nullptr;
    };

    ~Queue() { Close(); }

    static uint16_t Next(uint16_t index) {
        return static_cast<uint16_t>((index + 1) % IoService::kSlots);
    }

    void Open() {
        std::lock_guard<std::mutex> guard(lock_);
        open_ = true;
    }

    // The worker has ended: requests still queued complete with no bytes, so
    // that no owner waits for ever, and waiting producers are sent away. Returns
    // once no producer is inside Push any more.
    void Close() {
        std::unique_lock<std::mutex> guard(lock_);
        open_ = false;
        while (read_ != write_) {
            slots_[read_].request->Complete(0, 0);
            read_ = Next(read_);
        }
        changed_.notify_all();
        changed_.wait(guard, [&] { return pushing_ == 0; });
    }

    // Producer side: waits while the queue is full. False when the queue is
    // closed (or closes meanwhile): the request was not queued.
    bool Push(const Slot& slot, WorkerThread& worker) {
        std::unique_lock<std::mutex> guard(lock_);
        ++pushing_;
        changed_.wait(guard, [&] { return !open_ || Next(write_) != read_; });
        const bool queued = open_;
        if (queued) {
            ResetEvent(slot.request->Event());
            slot.request->MarkPending();
            slots_[write_] = slot;
            write_ = Next(write_);
            worker.Wake();
        }
        // Close may destroy the queue once the count is back to 0.
        --pushing_;
        if (pushing_ == 0) changed_.notify_all();
        return queued;
    }

    // One request per step.
    void Serve(WorkerControl& control) {
        Slot slot;
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (read_ == write_) {
                control.SleepUntilWoken();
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
            changed_.notify_all();
        }
        request.Complete(done, 0);
    }

  private:
    std::mutex lock_;
    std::condition_variable changed_;
    Slot slots_[IoService::kSlots];
    uint16_t read_ = 0;
    uint16_t write_ = 0;
    bool open_ = false;
    int pushing_ = 0;
};

namespace {

// The worker's context: it opens the service's queue for as long as it serves it.
class IoWorker {
  public:
    IoWorker(WorkerControl& control, IoService::Queue* queue) : control_(control), queue_(queue) {
        queue_->Open();
    }
    ~IoWorker() { queue_->Close(); }
    IoWorker(const IoWorker&) = delete;
    IoWorker& operator=(const IoWorker&) = delete;

    void Serve() { queue_->Serve(control_); }

  private:
    WorkerControl& control_;
    IoService::Queue* queue_;
};

void ReadAtOnce(HANDLE file, void* buffer, uint32_t count, ReadRequest& request) {
    ResetEvent(request.Event());
    const int64_t offset = request.Offset();
    if (offset != -1) SetFilePointer(file, static_cast<LONG>(offset), nullptr, FILE_BEGIN);
    DWORD done = 0;
    if (!ReadFile(file, buffer, count, &done, nullptr)) done = 0;
    request.Complete(done, 0);
}

}  // namespace

IoService::IoService() : nt_(IsWindowsNT()), queue_(std::make_unique<Queue>()) {
    worker_.StartServing<IoWorker>(queue_.get());
    worker_.SetPriority(THREAD_PRIORITY_ABOVE_NORMAL);
}

IoService::~IoService() {
    worker_.Stop(-1);
    // Also when the worker never started: no producer may still be inside.
    queue_->Close();
}

void IoService::QueueRead(HANDLE file, void* buffer, uint32_t count, ReadRequest& request) {
    if (queue_->Push(Queue::Slot{file, buffer, count, &request}, worker_)) return;
    // No worker (any more): the read is done at once.
    ReadAtOnce(file, buffer, count, request);
}
