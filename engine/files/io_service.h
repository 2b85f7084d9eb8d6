#pragma once

#include <cstdint>

#include "engine/files/worker_thread.h"
#include "platform/kernel/win_types.h"

class ReadRequest;

// One worker thread that performs queued reads, for systems without
// overlapped file reads (95/98). Requests wait in a queue of 64 slots (at
// most 63 pending); a producer that finds the queue full waits for a slot.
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

  private:
    bool nt_;
    WorkerThread worker_;
};
