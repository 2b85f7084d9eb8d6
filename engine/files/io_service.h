#pragma once

#include <cstdint>
#include <memory>

#include "engine/files/worker_thread.h"
#include "platform/kernel/win_types.h"

class ReadRequest;

// One worker thread that performs queued reads, for systems without
// overlapped file reads (95/98). Requests wait in a queue of 64 slots (at
// most 63 pending); a producer that finds the queue full waits for a slot.
// The queue belongs to the service, not to the worker: when the worker ends,
// what is still queued completes with no bytes, and producers still waiting
// for a slot do their reads themselves.
class IoService {
  public:
    static constexpr int kSlots = 64;

    // Starts the worker at above-normal priority and records the system family.
    IoService();
    // Stops the worker, waiting for it without time-out.
    ~IoService();
    IoService(const IoService&) = delete;
    IoService& operator=(const IoService&) = delete;

    bool IsNT() const { return nt_; }

    // Queues a read of count bytes into buffer at the request's offset (-1:
    // the file's current pointer); the request is pending until the worker has
    // done it and signalled its event.
    void QueueRead(HANDLE file, void* buffer, uint32_t count, ReadRequest& request);

    class Queue;

  private:
    bool nt_;
    std::unique_ptr<Queue> queue_;  // outlives the worker
    WorkerThread worker_;
};
