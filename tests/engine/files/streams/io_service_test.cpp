#include "engine/files/io_service.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "engine/files/read_request.h"
#include "stream_fixtures.h"

namespace {

TEST(ReadRequest, OffsetMinusOneMeansTheFilePointer) {
    ReadRequest request;
    EXPECT_FALSE(request.IsPending());
    request.SetOffset(-1);
    EXPECT_EQ(request.Offset(), -1);
    EXPECT_EQ(request.Record().Offset, 0xFFFFFFFFu);
    EXPECT_EQ(request.Record().OffsetHigh, 0u);
    request.SetOffset(4096);
    EXPECT_EQ(request.Offset(), 4096);
    uint32_t n = 7;
    EXPECT_TRUE(request.Finish(n, false));  // nothing started: idle, no bytes
    EXPECT_EQ(n, 0u);
}

TEST(IoService, ServesQueuedReadsAtTheirOffsetsOrTheFilePointer) {
    ScratchFolder folder;
    const std::string bytes = PatternBytes(20000);
    folder.Write("f.bin", bytes);
    HANDLE file = CreateFileA(folder.Win("F.BIN").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    IoService service;
    char buf[1000];
    ReadRequest request;
    request.StartQueued(&service, file, buf, sizeof buf, 5000);
    uint32_t n = 0;
    ASSERT_TRUE(request.Finish(n, true));
    EXPECT_EQ(n, 1000u);
    EXPECT_EQ(std::memcmp(buf, bytes.data() + 5000, n), 0);
    // The next read without an offset continues at the file pointer.
    request.StartQueued(&service, file, buf, sizeof buf, -1);
    ASSERT_TRUE(request.Finish(n, true));
    EXPECT_EQ(n, 1000u);
    EXPECT_EQ(std::memcmp(buf, bytes.data() + 6000, n), 0);
    CloseHandle(file);
}

// More requests than the queue holds: producers wait for free slots and no
// request is overwritten.
TEST(IoService, AFullQueueMakesProducersWait) {
    ScratchFolder folder;
    const std::string bytes = PatternBytes(200 * 1024, 1);
    folder.Write("f.bin", bytes);
    HANDLE file = CreateFileA(folder.Win("F.BIN").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    IoService service;
    ReadGate gate;
    ScopedReadHook hook([&](const ReadHookCall&) { return gate.Pass(); });

    constexpr int kProducers = 4;
    constexpr int kEach = 40;  // 160 requests, far more than 63
    constexpr uint32_t kSize = 1000;
    std::vector<ReadRequest> requests(kProducers * kEach);
    std::vector<std::vector<char>> buffers(requests.size(), std::vector<char>(kSize));
    auto offset_of = [](size_t i) { return static_cast<int64_t>(i * 1217 % (199 * 1024)); };

    requests[0].StartQueued(&service, file, buffers[0].data(), kSize, offset_of(0));
    gate.WaitUntilBlocked();  // the worker holds the first request
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int k = 0; k < kEach; ++k) {
                const size_t i = static_cast<size_t>(p * kEach + k);
                if (i == 0) continue;
                requests[i].StartQueued(&service, file, buffers[i].data(), kSize, offset_of(i));
            }
        });
    }
    // Give the producers time to fill the queue and block on it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(requests[0].IsPending());
    gate.Open();
    for (std::thread& t : producers) t.join();
    for (size_t i = 0; i < requests.size(); ++i) {
        uint32_t n = 0;
        ASSERT_TRUE(requests[i].Finish(n, true));
        ASSERT_EQ(n, kSize) << i;
        EXPECT_EQ(std::memcmp(buffers[i].data(), bytes.data() + offset_of(i), kSize), 0) << i;
    }
    CloseHandle(file);
}

TEST(IoService, StoppingCompletesWhatIsStillQueued) {
    ScratchFolder folder;
    folder.Write("f.bin", PatternBytes(4096));
    HANDLE file = CreateFileA(folder.Win("F.BIN").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    std::vector<char> a(100), b(100);
    ReadRequest first, second;
    ReadGate gate;
    ScopedReadHook hook([&](const ReadHookCall&) { return gate.Pass(); });
    std::optional<IoService> service(std::in_place);
    first.StartQueued(&*service, file, a.data(), 100, 0);
    second.StartQueued(&*service, file, b.data(), 100, 100);
    gate.WaitUntilBlocked();
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate.Open();
    });
    // The worker ends after the read it is doing; the other completes empty.
    service.reset();
    opener.join();
    uint32_t n = 0;
    ASSERT_TRUE(first.Finish(n, true));
    EXPECT_EQ(n, 100u);
    ASSERT_TRUE(second.Finish(n, true));
    EXPECT_EQ(n, 0u);
    CloseHandle(file);
}

// The worker ends while producers wait for a slot of a full queue: they do
// their reads themselves, and nothing touches the queue after it is gone.
TEST(IoService, ProducersWaitingOnAFullQueueOutliveTheWorker) {
    ScratchFolder folder;
    const std::string bytes = PatternBytes(100 * 1024, 2);
    folder.Write("f.bin", bytes);
    HANDLE file = CreateFileA(folder.Win("F.BIN").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ReadGate gate;
    ScopedReadHook hook([&](const ReadHookCall&) { return gate.Pass(); });
    std::optional<IoService> service(std::in_place);

    constexpr uint32_t kSize = 100;
    constexpr int kQueued = IoService::kSlots - 1;  // the queue is full with these
    constexpr int kWaiting = 3;
    std::vector<ReadRequest> requests(kQueued + kWaiting);
    std::vector<std::vector<char>> buffers(requests.size(), std::vector<char>(kSize));
    auto offset_of = [](size_t i) { return static_cast<int64_t>(i * 331); };
    requests[0].StartQueued(&*service, file, buffers[0].data(), kSize, offset_of(0));
    gate.WaitUntilBlocked();
    for (size_t i = 1; i < kQueued; ++i)
        requests[i].StartQueued(&*service, file, buffers[i].data(), kSize, offset_of(i));

    // Each waiting producer reads a file of its own, as every stream has its handle.
    std::vector<HANDLE> own(kWaiting);
    for (HANDLE& h : own) {
        h = CreateFileA(folder.Win("F.BIN").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
    }
    std::atomic<int> done{0};
    std::vector<std::thread> producers;
    for (size_t i = kQueued; i < requests.size(); ++i) {
        producers.emplace_back([&, i] {
            requests[i].StartQueued(&*service, own[i - kQueued], buffers[i].data(), kSize,
                                    offset_of(i));
            ++done;
        });
    }
    // Let the producers block on the full queue, then stop the worker while
    // it is still in its first read.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(done.load(), 0);
    std::thread stopper([&] { service.reset(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    gate.Open();
    for (int waited = 0; done.load() < kWaiting && waited < 5000; waited += 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(done.load(), kWaiting) << "producers still wait on a queue that is gone";
    for (std::thread& t : producers) t.join();
    stopper.join();

    // The read in progress completes, the queued ones complete empty, and the
    // waiting producers read at once (one may have found a slot freed first).
    uint32_t n = 0;
    ASSERT_TRUE(requests[0].Finish(n, true));
    EXPECT_EQ(n, kSize);
    for (size_t i = 1; i < kQueued; ++i) {
        ASSERT_TRUE(requests[i].Finish(n, true));
        EXPECT_EQ(n, 0u) << i;
    }
    int read_at_once = 0;
    for (size_t i = kQueued; i < requests.size(); ++i) {
        ASSERT_TRUE(requests[i].Finish(n, true));
        if (n == 0) continue;
        ++read_at_once;
        EXPECT_EQ(n, kSize) << i;
        EXPECT_EQ(std::memcmp(buffers[i].data(), bytes.data() + offset_of(i), kSize), 0) << i;
    }
    EXPECT_GE(read_at_once, kWaiting - 1);
    for (HANDLE h : own) CloseHandle(h);
    CloseHandle(file);
}

}  // namespace
