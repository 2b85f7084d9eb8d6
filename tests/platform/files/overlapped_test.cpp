/*
 * Checks overlapped, unbuffered and hooked reads, and the Windows family that decides whether
 * overlapped file reads exist. ReadFile on an overlapped handle returns FALSE with
 * ERROR_IO_PENDING, the read is done by the I/O thread or by an owner waiting in
 * GetOverlappedResult, and the record's Internal then leaves STILL_ACTIVE and its event is
 * signalled. ReadGate, called from a read hook, stops a read at a known point so that the states
 * in between can be checked without relying on timing. Records and buffers must outlive their
 * reads, so the tests collect each started read before these go out of scope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "file_tree.h"
#include "platform/files/file_settings.h"
#include "platform/files/files.h"
#include "platform/files/version.h"
#include "platform/kernel/event.h"

namespace {

// Holds every read in the hook until opened.
class ReadGate {
  public:
    // Runs on the thread that does the read. It reports its arrival first, then sleeps; the wait
    // gives up the mutex, so WaitUntilBlocked and Open can get in. Once the gate is open, later
    // reads pass straight through.
    ReadHookResult Pass() {
        std::unique_lock<std::mutex> lock(mutex_);
        ++blocked_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_; });
        return {};
    }
    // Returns once some read has reached Pass. blocked_ counts arrivals and never goes down, so
    // after the first one this no longer waits.
    void WaitUntilBlocked() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return blocked_ > 0; });
    }
    // There is no way to close the gate again; a test that needs another hold needs another gate.
    void Open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

  private:
    // Guards blocked_ and open_.
    std::mutex mutex_;
    // Serves both directions, arrivals and opening, so waiters have to test their own condition
    // and notifiers wake them all.
    std::condition_variable changed_;
    int blocked_ = 0;
    bool open_ = false;
};

// A buffer aligned to 4096 bytes.
struct AlignedBuffer {
    // The extra 8192 bytes cover up to 4095 skipped for alignment and still leave room for a small
    // misalign after it.
    explicit AlignedBuffer(size_t n) : raw(n + 8192) {}
    // If the storage starts 100 bytes past a boundary, 3996 bytes are skipped. If it is already
    // aligned, the outer modulo turns 4096 into 0. misalign is added last, so 16 gives an address
    // exactly 16 past a boundary.
    char* get(size_t misalign = 0) {
        const uintptr_t p = reinterpret_cast<uintptr_t>(raw.data());
        return raw.data() + ((4096 - p % 4096) % 4096) + misalign;
    }
    std::vector<char> raw;
};

// The flags decide how ReadFile must be called on the handle: with FILE_FLAG_OVERLAPPED it needs a
// record, without it the file pointer gives the offset.
HANDLE OpenRead(const std::string& path, DWORD flags) {
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, flags,
                       nullptr);
}

TEST(Overlapped, PendingUntilTheIoThreadHasReadIt) {
    FileTree tree;
    const std::string bytes = PatternBytes(10000);
    tree.Write("f.bin", bytes);
    HANDLE h = OpenRead(tree.Win("F.BIN"), FILE_FLAG_OVERLAPPED);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ReadGate gate;
    // The hook refers to gate, so gate is declared first and outlives it.
    ScopedReadHook hook([&](const ReadHookCall& call) {
        EXPECT_TRUE(call.overlapped);
        EXPECT_EQ(call.offset, 1000u);
        return gate.Pass();
    });

    OVERLAPPED ov;
    ov.Offset = 1000;
    // A manual-reset event that starts out signalled. The WAIT_TIMEOUT below can therefore only
    // come from the read having reset it.
    ov.hEvent = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    char buf[3000];
    EXPECT_FALSE(ReadFile(h, buf, sizeof buf, nullptr, &ov));
    EXPECT_EQ(GetLastError(), ERROR_IO_PENDING);
    // From here the read has begun and is held in the hook, so the pending state below cannot end
    // by itself.
    gate.WaitUntilBlocked();
    EXPECT_EQ(ov.Internal.load(), STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(ov.hEvent, 0), WAIT_TIMEOUT);  // reset when the read began
    DWORD n = 0;
    // FALSE means do not wait. Waiting here would hang, because the gate is opened further down by
    // this same thread.
    EXPECT_FALSE(GetOverlappedResult(h, &ov, &n, FALSE));
    EXPECT_EQ(GetLastError(), ERROR_IO_INCOMPLETE);

    gate.Open();
    // The read covers bytes 1000 to 3999 of the file, the full 3000 asked for.
    ASSERT_TRUE(GetOverlappedResult(h, &ov, &n, TRUE));
    EXPECT_EQ(n, 3000u);
    EXPECT_EQ(std::string(buf, n), bytes.substr(1000, 3000));
    EXPECT_EQ(WaitForSingleObject(ov.hEvent, 0), WAIT_OBJECT_0);
    // Done reads answer without waiting.
    EXPECT_TRUE(GetOverlappedResult(h, &ov, &n, FALSE));
    CloseHandle(ov.hEvent);
    CloseHandle(h);
}

TEST(Overlapped, EndOfFileAndMisuse) {
    FileTree tree;
    tree.Write("f.bin", PatternBytes(100));
    HANDLE h = OpenRead(tree.Win("F.BIN"), FILE_FLAG_OVERLAPPED);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    char buf[512];
    DWORD n = 99;

    OVERLAPPED tail;
    // 100 - 60 leaves 40 bytes for a 512-byte request, and a short read at the end counts as
    // success.
    tail.Offset = 60;
    EXPECT_FALSE(ReadFile(h, buf, sizeof buf, nullptr, &tail));
    ASSERT_TRUE(GetOverlappedResult(h, &tail, &n, TRUE));
    EXPECT_EQ(n, 40u);

    OVERLAPPED beyond;
    // The offset equals the file size, so no byte is left. Unlike a synchronous read at the end,
    // which succeeds with 0 bytes, this one fails with ERROR_HANDLE_EOF.
    beyond.Offset = 100;
    EXPECT_FALSE(ReadFile(h, buf, sizeof buf, nullptr, &beyond));
    // n still holds 40 from the read before, so the 0 checked below shows that a failing call sets
    // the count too.
    EXPECT_FALSE(GetOverlappedResult(h, &beyond, &n, TRUE));
    EXPECT_EQ(GetLastError(), ERROR_HANDLE_EOF);
    EXPECT_EQ(n, 0u);

    // An overlapped handle needs a record.
    EXPECT_FALSE(ReadFile(h, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    CloseHandle(h);
}

TEST(Overlapped, TheWindows9xFamilyHasNoOverlappedFileReads) {
    FileTree tree;
    tree.Write("f.bin", PatternBytes(100));
    // Stays in force until the test ends, covering both the version query and the read.
    ScopedWindows9xFamily family;
    OSVERSIONINFOA info{};
    // The caller has to fill in the structure's size before the call.
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_WINDOWS);

    // Opening with the flag is still accepted; the refusal comes from ReadFile.
    HANDLE h = OpenRead(tree.Win("F.BIN"), FILE_FLAG_OVERLAPPED);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    OVERLAPPED ov;
    char buf[100];
    DWORD n = 0;
    EXPECT_FALSE(ReadFile(h, buf, sizeof buf, nullptr, &ov));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // Even with TRUE this must return instead of waiting, so a read refused at the start may not
    // leave its record pending.
    EXPECT_FALSE(GetOverlappedResult(h, &ov, &n, TRUE));
    EXPECT_EQ(n, 0u);
    CloseHandle(h);
}

TEST(Version, ReportsTheNtFamilyByDefault) {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExA(&info));
    EXPECT_EQ(info.dwPlatformId, VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(info.dwOSVersionInfoSize, sizeof info);
}

TEST(NoBuffering, OffsetLengthAndBufferMustBeSectorMultiples) {
    FileTree tree;
    const std::string bytes = PatternBytes(64 * 1024);
    // 64 KiB is enough for every valid case to be read in full: the furthest, with 4096-byte
    // sectors, ends at (3 + 2) * 4096 = 20480.
    tree.Write("f.bin", bytes);
    for (DWORD sector : {512u, 2048u, 4096u}) {
        ScopedSectorSize setting(sector);
        DWORD per_cluster = 0, bytes_per_sector = 0, free_clusters = 0, clusters = 0;
        ASSERT_TRUE(
            GetDiskFreeSpaceA("C:\\", &per_cluster, &bytes_per_sector, &free_clusters, &clusters));
        EXPECT_EQ(bytes_per_sector, sector);

        // The first two rows keep the rules and the others break one each. With 512-byte sectors
        // these are an offset of 256, a length of 513, a buffer 16 bytes off its boundary and a
        // length of 256.
        struct Case {
            DWORD offset;
            DWORD length;
            size_t misalign;
            bool ok;
        } cases[] = {
            {0, sector, 0, true},           {sector * 3, sector * 2, 0, true},
            {sector / 2, sector, 0, false}, {0, sector + 1, 0, false},
            {0, sector, 16, false},         {sector, sector / 2, 0, false},
        };
        for (bool overlapped : {false, true}) {
            HANDLE h = OpenRead(tree.Win("F.BIN"),
                                FILE_FLAG_NO_BUFFERING | (overlapped ? FILE_FLAG_OVERLAPPED : 0));
            ASSERT_NE(h, INVALID_HANDLE_VALUE);
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message()
                             << "sector " << sector << " overlapped " << overlapped << " offset "
                             << c.offset << " length " << c.length << " misalign " << c.misalign);
                AlignedBuffer buffer(c.length);
                char* p = buffer.get(c.misalign);
                DWORD n = 0;
                bool ok;
                if (overlapped) {
                    OVERLAPPED ov;
                    ov.Offset = c.offset;
                    // FALSE is expected for good and bad requests alike. Only the last error tells
                    // a pending read from a refused one.
                    const BOOL started = ReadFile(h, p, c.length, nullptr, &ov);
                    EXPECT_FALSE(started);
                    if (c.ok) {
                        EXPECT_EQ(GetLastError(), ERROR_IO_PENDING);
                    }
                    // Collects the result before ov goes out of scope. For a refused read it
                    // repeats the failure, with the error checked below.
                    ok = GetOverlappedResult(h, &ov, &n, TRUE);
                } else {
                    // A synchronous read starts at the file pointer, which the previous case may
                    // have moved.
                    SetFilePointer(h, static_cast<LONG>(c.offset), nullptr, FILE_BEGIN);
                    ok = ReadFile(h, p, c.length, &n, nullptr);
                }
                EXPECT_EQ(ok, c.ok);
                if (ok) {
                    EXPECT_EQ(n, c.length);
                    EXPECT_EQ(std::memcmp(p, bytes.data() + c.offset, n), 0);
                } else {
                    EXPECT_EQ(n, 0u);
                    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
                }
            }
            CloseHandle(h);
        }
    }
}

TEST(ReadHooks, DelayedShortAndFailedReads) {
    FileTree tree;
    const std::string bytes = PatternBytes(8192);
    tree.Write("f.bin", bytes);
    // The middle hook value is the limit: 0xFFFFFFFF leaves the 4096-byte read whole and 1000 cuts
    // it to 1000 bytes. Unbuffered, the cut is rounded down to whole sectors, so 1000 becomes 512.
    // A failed read delivers 0 bytes.
    struct Case {
        ReadHookResult hook;
        bool unbuffered;
        bool ok;
        DWORD bytes;
    } cases[] = {
        {{30, 0xFFFFFFFF, false}, false, true, 4096},
        {{0, 1000, false}, false, true, 1000},
        {{0, 1000, false}, true, true, 512},  // whole sectors only
        {{0, 0xFFFFFFFF, true}, false, false, 0},
    };
    for (const Case& c : cases) {
        for (bool overlapped : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "limit " << c.hook.limit << " fail " << c.hook.fail << " overlapped "
                         << overlapped << " unbuffered " << c.unbuffered);
            ScopedReadHook hook([&](const ReadHookCall&) { return c.hook; });
            DWORD flags = (overlapped ? FILE_FLAG_OVERLAPPED : 0) |
                          (c.unbuffered ? FILE_FLAG_NO_BUFFERING : 0);
            HANDLE h = OpenRead(tree.Win("F.BIN"), flags);
            ASSERT_NE(h, INVALID_HANDLE_VALUE);
            AlignedBuffer buffer(4096);
            DWORD n = 0;
            bool ok;
            if (overlapped) {
                OVERLAPPED ov;
                // 512 is a sector multiple, so the unbuffered row passes the alignment rule and
                // the hook alone shortens the read.
                ov.Offset = 512;
                EXPECT_FALSE(ReadFile(h, buffer.get(), 4096, nullptr, &ov));
                ok = GetOverlappedResult(h, &ov, &n, TRUE);
            } else {
                SetFilePointer(h, 512, nullptr, FILE_BEGIN);
                ok = ReadFile(h, buffer.get(), 4096, &n, nullptr);
                // A move of 0 from FILE_CURRENT just reports the position. It advances by the
                // bytes delivered, not by those asked for: 512 + 1000 = 1512 after the short read,
                // and still 512 after the failed one.
                EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 512 + n);
            }
            EXPECT_EQ(ok, c.ok);
            EXPECT_EQ(n, c.bytes);
            EXPECT_EQ(std::memcmp(buffer.get(), bytes.data() + 512, n), 0);
            CloseHandle(h);
        }
    }
}

TEST(Overlapped, ManyReadsInFlightCompleteWithTheirOwnBytes) {
    FileTree tree;
    const std::string bytes = PatternBytes(256 * 1024, 3);
    tree.Write("f.bin", bytes);
    HANDLE h = OpenRead(tree.Win("F.BIN"), FILE_FLAG_OVERLAPPED | FILE_FLAG_NO_BUFFERING);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    constexpr int kReads = 32;
    AlignedBuffer buffer(kReads * 4096);
    // Sized once and never grown, because pending reads refer to their records by address.
    std::vector<OVERLAPPED> records(kReads);
    for (int i = 0; i < kReads; ++i) {
        // Offsets run backwards through the file while the buffer slices run forwards: read 0
        // starts at 31 * 8192 = 253952 and read 31 at 0. Bytes delivered to the wrong slice are
        // thus compared with another part of the file.
        records[i].Offset = static_cast<DWORD>((kReads - 1 - i) * 8192);
        records[i].hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        EXPECT_FALSE(ReadFile(h, buffer.get() + i * 4096, 4096, nullptr, &records[i]));
    }
    for (int i = 0; i < kReads; ++i) {
        EXPECT_EQ(WaitForSingleObject(records[i].hEvent, INFINITE), WAIT_OBJECT_0);
        DWORD n = 0;
        ASSERT_TRUE(GetOverlappedResult(h, &records[i], &n, TRUE));
        ASSERT_EQ(n, 4096u);
        EXPECT_EQ(std::memcmp(buffer.get() + i * 4096, bytes.data() + records[i].Offset, 4096), 0)
            << i;
        // Closed only after the result is collected, when the read no longer has to signal it.
        CloseHandle(records[i].hEvent);
    }
    CloseHandle(h);
}

// Large reads go in pieces to the I/O thread and to an owner that waits for
// them; whoever does a piece, the result is the file's bytes up to the end.
TEST(Overlapped, LargeReadsGiveTheFileUpToItsEnd) {
    FileTree tree;
    // 614700 bytes, which is 300 past a multiple of 512, so the file ends inside a sector and a
    // read at its end comes out short even though the request is aligned.
    constexpr DWORD kFile = 600 * 1024 + 300;
    const std::string bytes = PatternBytes(kFile, 5);
    tree.Write("f.bin", bytes);
    HANDLE h = OpenRead(tree.Win("F.BIN"), FILE_FLAG_OVERLAPPED | FILE_FLAG_NO_BUFFERING);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    struct Case {
        DWORD offset;
        DWORD count;
    } cases[] = {
        {0, 512 * 1024},               // whole pieces
        {4096, 257 * 1024},            // a last piece shorter than the others
        {512 * 1024, 256 * 1024},      // ends inside the last piece of the file
        {kFile - kFile % 512, 65536},  // only the file's tail is left
        {0, 1024 * 1024},              // more than the file
    };
    AlignedBuffer buffer(1024 * 1024);
    for (const Case& c : cases) {
        // Waiting at once takes part in the read; polling leaves it to the I/O thread.
        for (bool wait_at_once : {true, false}) {
            SCOPED_TRACE(testing::Message() << "offset " << c.offset << " count " << c.count
                                            << " wait at once " << wait_at_once);
            // Clears what the previous case left, so old bytes cannot pass for a successful read.
            std::memset(buffer.get(), 0, c.count);
            OVERLAPPED ov;
            ov.Offset = c.offset;
            EXPECT_FALSE(ReadFile(h, buffer.get(), c.count, nullptr, &ov));
            DWORD n = 0;
            if (!wait_at_once)
                while (ov.Internal.load() == STILL_ACTIVE) std::this_thread::yield();
            ASSERT_TRUE(GetOverlappedResult(h, &ov, &n, TRUE));
            // At offset 524288 a request for 262144 bytes gives 614700 - 524288 = 90412. At 614400
            // just 300 remain.
            const DWORD expected = std::min(c.count, kFile - c.offset);
            ASSERT_EQ(n, expected);
            EXPECT_EQ(std::memcmp(buffer.get(), bytes.data() + c.offset, n), 0);
        }
    }
    CloseHandle(h);
}

// While the I/O thread is held up by one read, an owner that waits for a read
// queued behind it does that read itself, with the hooks applied as usual.
TEST(Overlapped, AWaitingOwnerDoesAReadThatHasNotBegun) {
    FileTree tree;
    const std::string bytes = PatternBytes(16384, 6);
    tree.Write("slow.bin", bytes);
    tree.Write("f.bin", bytes);
    HANDLE slow = OpenRead(tree.Win("SLOW.BIN"), FILE_FLAG_OVERLAPPED);
    HANDLE h = OpenRead(tree.Win("F.BIN"), FILE_FLAG_OVERLAPPED);
    ASSERT_NE(slow, INVALID_HANDLE_VALUE);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ReadGate gate;
    // The path on disk picks the treatment: slow.bin is held at the gate, and the other file is
    // limited to 1000 bytes. A count of 1000 later shows that the hook also ran for the read done
    // by the owner.
    ScopedReadHook hook([&](const ReadHookCall& call) {
        EXPECT_TRUE(call.overlapped);
        if (call.linux_path.find("slow.bin") != std::string_view::npos) return gate.Pass();
        ReadHookResult r;
        r.limit = 1000;  // a short read
        return r;
    });
    char held[4096];
    OVERLAPPED held_ov;
    EXPECT_FALSE(ReadFile(slow, held, sizeof held, nullptr, &held_ov));
    // Makes sure the I/O thread is occupied before the second read is queued.
    gate.WaitUntilBlocked();

    char buf[4096];
    OVERLAPPED ov;
    ov.Offset = 2000;
    ov.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    EXPECT_FALSE(ReadFile(h, buf, sizeof buf, nullptr, &ov));
    // Waited for on a thread of its own, so that a wait behind the held read
    // fails the test instead of hanging it.
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    BOOL ok = FALSE;
    DWORD n = 0;
    // ok and n are written before done is set, and the test reads them only after the join.
    std::thread owner([&] {
        ok = GetOverlappedResult(h, &ov, &n, TRUE);
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
        finished.notify_all();
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        // An EXPECT rather than an ASSERT, since returning here would skip the join, and
        // destroying a joinable std::thread ends the process.
        EXPECT_TRUE(finished.wait_for(lock, std::chrono::seconds(10), [&] { return done; }))
            << "the read waited behind the held one";
    }
    // The first read is still held, so the second one finished without the I/O thread becoming
    // free.
    EXPECT_EQ(held_ov.Internal.load(), STILL_ACTIVE);
    // Has to come before the join: if the owner did wait behind the held read, it can finish only
    // once the gate is open.
    gate.Open();
    owner.join();
    ASSERT_TRUE(ok);
    EXPECT_EQ(n, 1000u);
    EXPECT_EQ(std::memcmp(buf, bytes.data() + 2000, n), 0);
    EXPECT_EQ(WaitForSingleObject(ov.hEvent, 0), WAIT_OBJECT_0);

    ASSERT_TRUE(GetOverlappedResult(slow, &held_ov, &n, TRUE));
    EXPECT_EQ(n, sizeof held);
    EXPECT_EQ(std::memcmp(held, bytes.data(), n), 0);
    CloseHandle(ov.hEvent);
    CloseHandle(h);
    CloseHandle(slow);
}

}  // namespace
