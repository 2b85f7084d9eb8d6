/*
 * Carries out Win32 file calls with Linux ones. Calls that open, change or search by name go
 * through OnResolved, which finds the Linux path and tries again when cached listings were stale;
 * calls on a handle look up the FileObject or FindObject behind it. Plain reads run on the
 * caller's thread at the file pointer. Overlapped reads are queued to one IoThread, which reports
 * through the OVERLAPPED record and its event, while GetOverlappedResult may do or share the work.
 * Writes are finished before WriteFile returns.
 */
#include "platform/files/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/crt/codepage.h"
#include "platform/files/file_settings.h"
#include "platform/files/paths.h"
#include "platform/files/version.h"
#include "platform/kernel/event.h"

namespace {

// Folds errno into the Win32 codes told apart here; the rest, EISDIR and EACCES among them, become
// ERROR_ACCESS_DENIED. Where a call needs another code for the same cause, the caller changes it
// afterwards, as CreateFileA does for an existing file.
DWORD ErrorOfErrno(int e) {
    switch (e) {
        case ENOENT:
            return ERROR_FILE_NOT_FOUND;
        case ENOTDIR:
            return ERROR_PATH_NOT_FOUND;
        case EEXIST:
            return ERROR_ALREADY_EXISTS;
        case ENOTEMPTY:
            return ERROR_DIR_NOT_EMPTY;
        case ENOSPC:
            return ERROR_DISK_FULL;
        case EINVAL:
            return ERROR_INVALID_PARAMETER;
        case ENOMEM:
            return ERROR_NOT_ENOUGH_MEMORY;
        default:
            return ERROR_ACCESS_DENIED;
    }
}

// A stale cache entry shows up as a vanished name.
bool IsStale(int e) { return e == ENOENT || e == ENOTDIR; }

// Owns the descriptor and closes it with the last reference. A queued read holds a reference of
// its own, so the descriptor stays open until that read is served. The fields are const, so the
// I/O thread can read them without a lock.
class FileObject final : public KernelObject {
  public:
    FileObject(int fd, std::string path, bool overlapped, bool unbuffered, bool writable)
        : fd_(fd),
          path_(std::move(path)),
          overlapped_(overlapped),
          unbuffered_(unbuffered),
          writable_(writable) {}

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    bool overlapped() const { return overlapped_; }
    bool unbuffered() const { return unbuffered_; }
    bool writable() const { return writable_; }

  protected:
    ~FileObject() override { ::close(fd_); }

  private:
    const int fd_;
    const std::string path_;
    const bool overlapped_;
    const bool unbuffered_;
    const bool writable_;
};

// Holds the full result of one search, gathered by FindFirstFileA; next is the index of the entry
// that FindNextFileA gives out next. Files made or deleted later do not change it.
class FindObject final : public KernelObject {
  public:
    std::vector<WIN32_FIND_DATAA> entries;
    size_t next = 0;

  protected:
    ~FindObject() override = default;
};

// Null also when the handle belongs to another kind of object, such as a search, so callers need
// only one check.
FileObject* FileOf(HANDLE handle) { return dynamic_cast<FileObject*>(ObjectOf(handle)); }

// Applies the test hook to a read of count bytes at offset: false when the
// read is to fail, else the bytes it may give.
bool HookAllows(const FileObject& file, DWORD count, int64_t offset, bool overlapped, DWORD& want) {
    const ReadHookResult hook =
        ApplyReadHook(ReadHookCall{file.path(), static_cast<uint64_t>(offset), count, overlapped});
    if (hook.delay_ms) std::this_thread::sleep_for(std::chrono::milliseconds(hook.delay_ms));
    if (hook.fail) return false;
    // With a limit of 1000 on a 4096-byte read, want is 1000; on an unbuffered handle with
    // 512-byte sectors the step below takes off 1000 % 512 = 488 and leaves 512. The default limit
    // leaves count as it is.
    want = std::min(count, hook.limit);
    // Unbuffered transfers are whole sectors, short ones too.
    if (file.unbuffered() && want < count) want -= want % SectorSizeSetting();
    return true;
}

DWORD ReadErrorOf(int e) { return e == EISDIR ? ERROR_ACCESS_DENIED : ERROR_READ_FAULT; }

// Reads up to count bytes at the file pointer, advancing it.
bool ReadAtPointer(FileObject& file, void* buffer, DWORD count, DWORD& done, DWORD& error) {
    done = 0;
    error = ERROR_SUCCESS;
    DWORD want = 0;
    // Seeking by 0 from the current place only asks where the file pointer stands; the hook is
    // told this offset.
    if (!HookAllows(file, count, ::lseek(file.fd(), 0, SEEK_CUR), false, want)) {
        error = ERROR_READ_FAULT;
        return false;
    }
    char* out = static_cast<char*>(buffer);
    // read() may give less than asked, so it is repeated until want is reached or it returns 0 at
    // the end of the file. The end is no error here: the result is true with a smaller done, or 0
    // if the pointer was already at the end.
    while (done < want) {
        const ssize_t n = ::read(file.fd(), out + done, want - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ReadErrorOf(errno);
            return false;
        }
        if (n == 0) break;
        done += static_cast<DWORD>(n);
    }
    return true;
}

// One overlapped read, cut into pieces that the threads taking part claim in
// turn: the I/O thread, and an owner that would otherwise only wait for it.
class Transfer {
  public:
    // Must be finished before helpers can see the transfer: the plain fields are written without a
    // lock and become visible through the later store to active_. end_ starts at want, which is
    // the answer if no piece falls short.
    void Begin(int fd, void* out, int64_t offset, DWORD want) {
        fd_ = fd;
        out_ = static_cast<char*>(out);
        offset_ = offset;
        want_ = want;
        next_.store(0, std::memory_order_relaxed);
        end_.store(want, std::memory_order_relaxed);
        error_.store(ERROR_SUCCESS, std::memory_order_relaxed);
    }

    // Reads pieces until none is left to claim.
    void Work() {
        // Looking before claiming keeps next_ from growing each time a spinning owner calls in.
        // next_ has 64 bits, so claims past a want close to 4 GiB do not wrap round to 0 and hand
        // out a piece twice.
        while (next_.load(std::memory_order_relaxed) < want_) {
            // Each fetch_add gives one thread one piece. A want of 150000 is cut at 0, 65536 and
            // 131072, the last piece being 18928 bytes long; the next claim gets 196608 and ends
            // the work.
            const uint64_t at = next_.fetch_add(kPiece, std::memory_order_relaxed);
            if (at >= want_) return;
            const DWORD length = static_cast<DWORD>(std::min<uint64_t>(kPiece, want_ - at));
            DWORD got = 0;
            while (got < length) {
                // pread leaves the file pointer alone, so several threads can read through the
                // same descriptor at once, each into its own part of the buffer.
                const ssize_t n = ::pread(fd_, out_ + at + got, length - got,
                                          offset_ + static_cast<int64_t>(at + got));
                if (n < 0) {
                    if (errno == EINTR) continue;
                    error_.store(ReadErrorOf(errno), std::memory_order_relaxed);
                    break;
                }
                if (n == 0) break;
                got += static_cast<DWORD>(n);
            }
            if (got < length) {
                // The read gives the bytes before the first gap.
                const DWORD end = static_cast<DWORD>(at) + got;
                // Keeps the lowest end found by any thread. A failed exchange reloads seen, and
                // the loop stops once the stored end is no higher than ours. If the piece at 65536
                // yields only 100 bytes, end_ becomes 65636, even when a later piece was read in
                // full.
                DWORD seen = end_.load(std::memory_order_relaxed);
                while (end < seen && !end_.compare_exchange_weak(seen, end)) {
                }
            }
        }
    }

    // Once every piece is done: the bytes read and the error (ERROR_SUCCESS).
    DWORD Done() const { return end_.load(std::memory_order_relaxed); }
    // An error in any piece is reported for the whole read, while Done still gives the bytes
    // before the first gap.
    DWORD Error() const { return error_.load(std::memory_order_relaxed); }

  private:
    // The size of plain read() calls that do well: large enough for few
    // calls, small enough to share a read between two threads.
    static constexpr uint64_t kPiece = 64 << 10;

    int fd_ = -1;
    char* out_ = nullptr;
    int64_t offset_ = 0;
    uint64_t want_ = 0;
    std::atomic<uint64_t> next_{0};
    std::atomic<DWORD> end_{0};
    std::atomic<DWORD> error_{ERROR_SUCCESS};
};

// A negative offset means writing at the file pointer and moving it on; otherwise pwrite is used
// and the pointer stays. Short writes are continued, and on failure done tells how many bytes had
// been written.
bool WriteAt(FileObject& file, const void* buffer, DWORD count, int64_t offset, DWORD& done,
             DWORD& error) {
    done = 0;
    error = ERROR_SUCCESS;
    const char* in = static_cast<const char*>(buffer);
    while (done < count) {
        const ssize_t n = offset >= 0 ? ::pwrite(file.fd(), in + done, count - done, offset + done)
                                      : ::write(file.fd(), in + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = ErrorOfErrno(errno);
            return false;
        }
        done += static_cast<DWORD>(n);
    }
    return true;
}

int64_t OffsetOf(const OVERLAPPED& ov) {
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // OffsetHigh 1 with Offset 16 gives 4294967312.
    return static_cast<int64_t>((uint64_t{ov.OffsetHigh} << 32) | ov.Offset);
}

void Complete(OVERLAPPED& ov, DWORD bytes, DWORD status) {
    // The byte count goes first: whoever loads the new status with acquire then also sees the
    // count that belongs to it.
    ov.InternalHigh = bytes;
    ov.Internal.store(status, std::memory_order_release);
}

// Both sides of a hand-off look for a while before going to sleep: a
// streaming owner asks for its next read as soon as the last one is done, and
// mostly waits for a read that is about to end. Waking a sleeper costs far
// more than the look. Past the first part of the look the CPU is offered to
// others, in case the thread that will make done() hold is waiting for one.
constexpr auto kSpinTime = std::chrono::microseconds(100);

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    // Tells the processor that this is a spin loop, which leaves more of a shared core to its
    // other hardware thread.
    __builtin_ia32_pause();
#endif
}

// Looks at done() until it holds or the spin time is over.
template <typename Done>
bool SpinUntil(Done done) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        // The clock is read only once per 32 looks. Yielding starts after a quarter of the spin
        // time, 25 microseconds, and a last look at the end catches a change made since the
        // previous one.
        for (int i = 0; i < 32; ++i) {
            if (done()) return true;
            CpuRelax();
        }
        const auto spent = std::chrono::steady_clock::now() - start;
        if (spent >= kSpinTime) return done();
        if (spent >= kSpinTime / 4) std::this_thread::yield();
    }
}

// The thread that serves overlapped reads, one at a time in the order given.
// An owner that waits for its read does it itself when the read has not
// begun, and takes pieces of it when it is under way.
class IoThread {
  public:
    static IoThread& Get() {
        // Started by the first overlapped read or GetOverlappedResult call. The destructor runs at
        // program exit and joins the thread.
        static IoThread thread;
        return thread;
    }

    void Submit(FileObject& file, void* buffer, DWORD count, OVERLAPPED& ov) {
        // The job holds references to the file and the event, so both objects outlive the read
        // even if their handles are closed meanwhile. Serve gives them back.
        file.AddRef();
        KernelObject* event = ObjectOf(ov.hEvent);
        if (event) event->AddRef();
        bool wake;
        {
            std::lock_guard<std::mutex> guard(lock_);
            jobs_.Push(Job{&file, buffer, count, OffsetOf(ov), &ov, event});
            queued_.fetch_add(1, std::memory_order_release);
            // sleeping_ is read under the lock that the I/O thread holds from setting it until it
            // waits, so no wake-up is lost: either that thread finds the job before it waits, or
            // it is notified here. While it is awake the notify is saved.
            wake = sleeping_;
        }
        if (wake) work_.notify_one();
    }

    // A read is done for its owner only once its event has also been
    // signalled, so a reused record never gets a late signal. This thread
    // publishes the record it completes before the status and clears it
    // after the signal.
    bool Retired(const OVERLAPPED& ov) const {
        // The order of the two loads matters. completing_ is set before the status changes, so
        // whoever sees a final status also sees this record there until the event has been
        // signalled.
        return ov.Internal.load() != STILL_ACTIVE && completing_.load() != &ov;
    }

    void WaitDone(const OVERLAPPED& ov) {
        Job job;
        // Taking the job out of the queue makes this thread its only server, with a transfer of
        // its own that no helper can reach. If this fails, the I/O thread has the read already or
        // has finished it.
        if (TakeQueued(ov, job)) {
            Transfer own;
            Serve(job, own, false);
            return;
        }
        // Each look first takes any pieces still unclaimed, so the owner reads along with the I/O
        // thread instead of only watching it.
        if (SpinUntil([&] {
                Help(ov);
                return Retired(ov);
            }))
            return;
        std::unique_lock<std::mutex> guard(lock_);
        // Counted in before Retired is checked, while Serve retires the record before it reads
        // waiters_. So either this thread sees the finished read, or Serve sees a waiter and
        // notifies.
        waiters_.fetch_add(1);
        done_.wait(guard, [&] { return Retired(ov); });
        waiters_.fetch_sub(1);
    }

  private:
    // Carries one reference to the file and one to the event, if there is one. Copying a job adds
    // none, so each job must be served exactly once.
    struct Job {
        FileObject* file = nullptr;
        void* buffer = nullptr;
        DWORD count = 0;
        int64_t offset = 0;
        OVERLAPPED* ov = nullptr;  // null once an owner has taken the job
        KernelObject* event = nullptr;
    };

    // First in, first out, in storage that is only ever grown.
    class JobQueue {
      public:
        bool Empty() const { return count_ == 0; }
        void Push(const Job& job) {
            if (count_ == slots_.size()) Grow();
            // The slots form a ring: with 16 slots, head_ 14 and count_ 3, the jobs lie in slots
            // 14, 15 and 0. A new one goes to (14 + 3) % 16 = 1.
            slots_[(head_ + count_) % slots_.size()] = job;
            ++count_;
        }
        Job Pop() {
            // The queue must not be empty; the caller checks this under the lock.
            const Job job = slots_[head_];
            head_ = (head_ + 1) % slots_.size();
            --count_;
            return job;
        }
        // Takes the job of a record out, leaving an empty slot; false when none waits.
        bool Take(const OVERLAPPED& ov, Job& job) {
            for (size_t i = 0; i < count_; ++i) {
                Job& slot = slots_[(head_ + i) % slots_.size()];
                if (slot.ov != &ov) continue;
                job = slot;
                // The slot stays in the ring and in count_, so no other job has to move. The I/O
                // thread drops it when its turn comes.
                slot.ov = nullptr;
                return true;
            }
            return false;
        }

      private:
        void Grow() {
            std::vector<Job> bigger(slots_.size() * 2);
            // Copied in queue order from slot 0, so the jobs no longer wrap round and head_ can
            // start at 0 again.
            for (size_t i = 0; i < count_; ++i) bigger[i] = slots_[(head_ + i) % slots_.size()];
            slots_.swap(bigger);
            head_ = 0;
        }
        std::vector<Job> slots_ = std::vector<Job>(16);
        size_t head_ = 0;
        size_t count_ = 0;
    };

    IoThread() : thread_([this] { Run(); }) {}

    ~IoThread() {
        {
            std::lock_guard<std::mutex> guard(lock_);
            // Set under the lock so that the thread cannot miss it between its check and its wait.
            // Reads still queued are served before the thread ends, because Take gives up only on
            // an empty queue.
            stop_ = true;
        }
        work_.notify_one();
        thread_.join();
    }

    // The next job; false once stopped with none left.
    bool Take(Job& job) {
        // Only a look without the lock, to avoid sleeping between reads that follow closely. Its
        // result is not used: the wait below decides under the lock.
        SpinUntil([&] { return queued_.load(std::memory_order_acquire) > 0; });
        std::unique_lock<std::mutex> guard(lock_);
        for (;;) {
            sleeping_ = true;
            work_.wait(guard, [&] { return stop_ || !jobs_.Empty(); });
            sleeping_ = false;
            // Waking with an empty queue can only mean that stop_ is set.
            if (jobs_.Empty()) return false;
            job = jobs_.Pop();
            // A null record marks a job that an owner took over; the loop goes on to the next one,
            // or back to waiting.
            if (job.ov) break;
        }
        // Counts only jobs still to be served. Those taken by an owner were already subtracted in
        // TakeQueued, so they are not counted down again when their empty slots are dropped.
        queued_.fetch_sub(1, std::memory_order_relaxed);
        return true;
    }

    bool TakeQueued(const OVERLAPPED& ov, Job& job) {
        std::lock_guard<std::mutex> guard(lock_);
        if (!jobs_.Take(ov, job)) return false;
        queued_.fetch_sub(1, std::memory_order_relaxed);
        return true;
    }

    // Takes pieces of the record's read when this thread is doing it.
    void Help(const OVERLAPPED& ov) {
        // Most looks end here without touching the shared counter. Past this point the helper
        // counts in and looks again, while Serve clears active_ and then reads helpers_. One of
        // the two must see the other, so transfer_ is never begun anew under a helper that is
        // still working.
        if (active_.load() != &ov) return;
        helpers_.fetch_add(1);
        // Looked at again after counting in: this thread then waits for us.
        if (active_.load() == &ov) transfer_.Work();
        helpers_.fetch_sub(1);
    }

    // Does a job on this thread (shared: the I/O thread's own transfer, which
    // owners may help with) and completes it.
    void Serve(const Job& job, Transfer& transfer, bool shared) {
        DWORD done = 0;
        DWORD error = ERROR_SUCCESS;
        DWORD want = 0;
        // The hook runs on the thread that serves the job, so a delay here holds up the I/O thread
        // and the reads queued behind it, or else the owner that took the read. A refused read
        // ends with ERROR_READ_FAULT and no bytes.
        if (!HookAllows(*job.file, job.count, job.offset, true, want)) {
            error = ERROR_READ_FAULT;
        } else {
            transfer.Begin(job.file->fd(), job.buffer, job.offset, want);
            // From here on owners may join in; Begin has already set up everything they use.
            if (shared) active_.store(job.ov);
            transfer.Work();
            if (shared) {
                // Cleared first, so that no new helper gets in while the loop below waits for
                // those already counted.
                active_.store(nullptr);
                // Helpers still reading write into the buffer.
                while (!SpinUntil([&] { return helpers_.load() == 0; })) {
                }
            }
            // Read only after the last helper has left, since each of them may still lower the end
            // or store an error.
            done = transfer.Done();
            error = transfer.Error();
            // A read starting at or past the end of the file fails with ERROR_HANDLE_EOF, unlike a
            // plain read, which succeeds with 0 bytes. One that gets at least a byte succeeds with
            // the smaller count, and asking for 0 bytes is not an end of file.
            if (error == ERROR_SUCCESS && done == 0 && job.count > 0) error = ERROR_HANDLE_EOF;
        }
        // Keeps Retired false until the signal is out. Without it an owner could reuse the record
        // and its event for a new read and then receive this read's signal. An owner serving its
        // own job needs no such mark, as it returns only afterwards.
        if (shared) completing_.store(job.ov);
        // The status goes before the signal: the owner may read the result
        // as soon as the event is set.
        Complete(*job.ov, done, error);
        if (job.event) {
            SetEvent(HandleOf(job.event));
            job.event->Release();
        }
        // This can be the last reference, in which case the descriptor is closed here.
        job.file->Release();
        if (shared) completing_.store(nullptr);
        // Read after the record was retired; together with the order in WaitDone this lets the
        // lock and the notify be skipped when no owner sleeps.
        if (waiters_.load() > 0) {
            // Taking the lock orders this after a waiter's last look.
            { std::lock_guard<std::mutex> guard(lock_); }
            done_.notify_all();
        }
    }

    void Run() {
        Job job;
        while (Take(job)) Serve(job, transfer_, true);
    }

    std::mutex lock_;
    std::condition_variable work_;
    std::condition_variable done_;
    JobQueue jobs_;
    bool sleeping_ = false;  // this thread waits for work_
    bool stop_ = false;
    std::atomic<int> queued_{0};                      // jobs waiting, for the look before sleeping
    std::atomic<int> waiters_{0};                     // owners asleep on done_
    Transfer transfer_;                               // the read this thread is doing
    std::atomic<const OVERLAPPED*> active_{nullptr};  // whose read that is
    std::atomic<int> helpers_{0};                     // owners taking pieces of it
    std::atomic<const OVERLAPPED*> completing_{nullptr};  // between status and signal
    // Declared last, so that the members Run uses are ready before the thread starts.
    std::thread thread_;
};

bool Aligned(int64_t offset, DWORD count, const void* buffer) {
    const DWORD sector = SectorSizeSetting();
    // Offset, length and buffer address must all be multiples of the sector size: with 512, an
    // offset of 1024 and a length of 4096 pass, but a length of 1000 does not. A length of 0
    // passes.
    return offset % sector == 0 && count % sector == 0 &&
           reinterpret_cast<uintptr_t>(buffer) % sector == 0;
}

// Resolves a path and runs op on the Linux path; when the call finds the
// cached names stale, the listings are read again and op runs once more.
// op returns 0 or an errno value.
template <typename Op>
int OnResolved(LPCSTR name, PathUse use, ResolvedPath& resolved, DWORD& error, Op op) {
    error = ERROR_SUCCESS;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A miss has already read the folder again, so it stands.
        if (!name || !ResolvePath(name, use, resolved)) {
            error = name ? resolved.error : ERROR_INVALID_PARAMETER;
            return -1;
        }
        const int e = op(resolved);
        if (e == 0) return 0;
        error = ErrorOfErrno(e);
        // Only a vanished name is worth a second try, and only once. op may therefore run twice
        // and has to leave nothing open when it fails.
        if (attempt == 0 && IsStale(e)) {
            ForgetListingsAlong(resolved.linux_path);
            continue;
        }
        return e;
    }
    return -1;
}

FILETIME FileTimeOf(const timespec& t) {
    // FILETIME counts steps of 100 ns from 1601, Unix time seconds from 1970, and the added
    // constant is the gap in seconds. Unix time 0 becomes 116444736000000000 ticks, which are then
    // split into two 32-bit halves.
    const uint64_t ticks =
        (static_cast<uint64_t>(t.tv_sec) + 11644473600ull) * 10000000ull + t.tv_nsec / 100;
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

void FillFindData(WIN32_FIND_DATAA& data, const std::string& text, const struct stat& st) {
    // Clearing everything first also ends the name with a zero and leaves a folder's size at 0.
    std::memset(&data, 0, sizeof data);
    data.dwFileAttributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    // The creation time is filled with the time of the last change.
    data.ftCreationTime = FileTimeOf(st.st_mtim);
    data.ftLastAccessTime = FileTimeOf(st.st_atim);
    data.ftLastWriteTime = FileTimeOf(st.st_mtim);
    if (!S_ISDIR(st.st_mode)) {
        const uint64_t size = static_cast<uint64_t>(st.st_size);
        data.nFileSizeLow = static_cast<DWORD>(size);
        data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    }
    // Longer names are cut to MAX_PATH - 1 bytes so that the final zero remains.
    const size_t n = std::min<size_t>(text.size(), MAX_PATH - 1);
    std::memcpy(data.cFileName, text.data(), n);
}

// Windows wildcard match without regard to case: '*' any run, '?' one character.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
    // Matches greedily with one point of return: star is the last '*' seen and mark the place in
    // name where the run it covers ends. An earlier '*' never has to be tried again, so no
    // recursion is needed.
    size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || Cp1250Upper(static_cast<unsigned char>(pattern[p])) ==
                                             Cp1250Upper(static_cast<unsigned char>(name[n])))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            // On a mismatch the last '*' takes one more character and matching resumes behind it.
            // For "*ab" and "aab" the first try fails at the second 'a'; the star then covers one
            // 'a' and "ab" matches the rest.
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool PatternMatches(std::string_view pattern, std::string_view name) {
    // "*.*" stands for all names, also those without a dot, which WildcardMatch alone would turn
    // down.
    if (pattern == "*" || pattern == "*.*") return true;
    if (WildcardMatch(pattern, name)) return true;
    // "name.*" also matches a name without an extension.
    if (pattern.size() > 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos)
        return WildcardMatch(pattern.substr(0, pattern.size() - 2), name);
    return false;
}

DWORD CopyText(const std::string& text, DWORD size, LPSTR buffer) {
    // Two kinds of result: the size needed with the final zero when the text does not fit, else
    // the length without it. "C:\" gives 4 for a size of 3 and 3 for a size of 4, so with a buffer
    // a result below size means that the text was copied.
    const DWORD needed = static_cast<DWORD>(text.size()) + 1;
    if (!buffer || size < needed) return needed;
    std::memcpy(buffer, text.c_str(), needed);
    return needed - 1;
}

}  // namespace

HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD /*share*/, LPSECURITY_ATTRIBUTES /*security*/,
                   DWORD disposition, DWORD flags, HANDLE /*template_file*/) {
    const bool readable = access & GENERIC_READ;
    const bool writable = access & GENERIC_WRITE;
    int oflags = O_CLOEXEC;
    // Without GENERIC_WRITE the file is opened for reading, also when neither right was asked for.
    oflags |= readable && writable ? O_RDWR : writable ? O_WRONLY : O_RDONLY;
    PathUse use = PathUse::kExisting;
    switch (disposition) {
        case CREATE_NEW:
            // O_EXCL makes the kernel refuse an existing file in the same step that creates it, so
            // two creators cannot both succeed.
            oflags |= O_CREAT | O_EXCL;
            use = PathUse::kMayCreate;
            break;
        case CREATE_ALWAYS:
            oflags |= O_CREAT | O_TRUNC;
            use = PathUse::kMayCreate;
            break;
        case OPEN_EXISTING:
            break;
        case OPEN_ALWAYS:
            oflags |= O_CREAT;
            use = PathUse::kMayCreate;
            break;
        case TRUNCATE_EXISTING:
            if (!writable) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return INVALID_HANDLE_VALUE;
            }
            oflags |= O_TRUNC;
            break;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
    }

    int fd = -1;
    ResolvedPath resolved;
    DWORD error = ERROR_SUCCESS;
    OnResolved(name, use, resolved, error, [&](const ResolvedPath& r) {
        // A known folder is refused before the open; EISDIR reaches the caller as
        // ERROR_ACCESS_DENIED.
        if (r.kind == 1) return EISDIR;
        fd = ::open(r.linux_path.c_str(), oflags, 0666);
        if (fd < 0) return errno;
        // The listing tells files from folders; only unknown kinds need a look.
        struct stat st;
        // Linux lets a folder be opened for reading, so a successful open does not yet prove that
        // this is a file.
        if (r.kind != 2 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd);
            // Reset because the check after OnResolved takes a valid number in fd for success.
            fd = -1;
            return EISDIR;
        }
        return 0;
    });
    if (fd < 0) {
        // EEXIST is translated to ERROR_ALREADY_EXISTS for all callers, but a failed CREATE_NEW
        // has a code of its own.
        if (error == ERROR_ALREADY_EXISTS) error = ERROR_FILE_EXISTS;
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    // A cached listing of the parent folder would not know the new file, so it is dropped.
    if (!resolved.exists) ForgetDirectoryListing(LinuxParentOf(resolved.linux_path));
    // The access hints become the kernel's read-ahead advice.
    if (flags & FILE_FLAG_SEQUENTIAL_SCAN)
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    else if (flags & FILE_FLAG_RANDOM_ACCESS)
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
    auto* file = new FileObject(fd, resolved.linux_path, flags & FILE_FLAG_OVERLAPPED,
                                flags & FILE_FLAG_NO_BUFFERING, writable);
    // The last error is set on success too: callers of CREATE_ALWAYS and OPEN_ALWAYS learn from it
    // whether the file was there before.
    SetLastError(resolved.exists && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS)
                     ? ERROR_ALREADY_EXISTS
                     : ERROR_SUCCESS);
    return HandleOf(file);
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD count, LPDWORD read, LPOVERLAPPED overlapped) {
    FileObject* file = FileOf(handle);
    if (read) *read = 0;
    if (!file) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Overlapped handles need a record; the 95/98 family has no overlapped file reads.
    if ((file->overlapped() && !overlapped) || (overlapped && IsWindows9xFamily())) {
        // The record gets the failure as well, so that an owner looking only there does not find
        // the status of an earlier read.
        if (overlapped) Complete(*overlapped, 0, ERROR_INVALID_PARAMETER);
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const int64_t at = overlapped ? OffsetOf(*overlapped) : ::lseek(file->fd(), 0, SEEK_CUR);
    if (file->unbuffered() && !Aligned(at, count, buffer)) {
        if (overlapped) Complete(*overlapped, 0, ERROR_INVALID_PARAMETER);
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (overlapped) {
        // Event and record must be reset before the job is queued. The read may finish before
        // Submit returns, and a later reset would wipe out its signal or its status.
        if (overlapped->hEvent) ResetEvent(overlapped->hEvent);
        overlapped->InternalHigh = 0;
        // Relaxed is enough, as the lock taken in Submit makes this store visible to the I/O
        // thread.
        overlapped->Internal.store(STILL_ACTIVE, std::memory_order_relaxed);
        IoThread::Get().Submit(*file, buffer, count, *overlapped);
        // FALSE with ERROR_IO_PENDING is the normal outcome here, even when the read has already
        // ended; the real result comes from GetOverlappedResult.
        SetLastError(ERROR_IO_PENDING);
        return FALSE;
    }
    DWORD done = 0;
    DWORD error = ERROR_SUCCESS;
    const bool ok = ReadAtPointer(*file, buffer, count, done, error);
    if (read) *read = done;
    if (!ok) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD count, LPDWORD written,
               LPOVERLAPPED overlapped) {
    FileObject* file = FileOf(handle);
    if (written) *written = 0;
    if (!file) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!file->writable()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (file->overlapped() && !overlapped) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // For a write without a record this is only the place to check for alignment; the write itself
    // goes through the file pointer.
    const int64_t at = overlapped ? OffsetOf(*overlapped) : ::lseek(file->fd(), 0, SEEK_CUR);
    if (file->unbuffered() && !Aligned(at, count, buffer)) {
        if (overlapped) Complete(*overlapped, 0, ERROR_INVALID_PARAMETER);
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD done = 0;
    DWORD error = ERROR_SUCCESS;
    // Overlapped writes complete at once.
    const bool ok = WriteAt(*file, buffer, count, overlapped ? at : -1, done, error);
    if (written) *written = done;
    if (overlapped) {
        // The record is filled before the event is set, so that whoever wakes on the event finds
        // the result.
        Complete(*overlapped, done, ok ? ERROR_SUCCESS : error);
        if (overlapped->hEvent) SetEvent(overlapped->hEvent);
    }
    if (!ok) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

BOOL GetOverlappedResult(HANDLE handle, LPOVERLAPPED overlapped, LPDWORD transferred, BOOL wait) {
    if (!FileOf(handle) || !overlapped) {
        SetLastError(!overlapped ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    IoThread& io = IoThread::Get();
    // Overlapped writes were completed inside WriteFile, so they count as retired at once and
    // never wait.
    if (!io.Retired(*overlapped)) {
        if (!wait) {
            SetLastError(ERROR_IO_INCOMPLETE);
            return FALSE;
        }
        io.WaitDone(*overlapped);
    }
    const DWORD status = overlapped->Internal.load(std::memory_order_acquire);
    // Given even when the read failed, so the caller can see how many bytes came before the error.
    if (transferred) *transferred = overlapped->InternalHigh;
    if (status != ERROR_SUCCESS) {
        SetLastError(status);
        return FALSE;
    }
    return TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG distance, LPLONG distance_high, DWORD method) {
    FileObject* file = FileOf(handle);
    if (!file) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_SET_FILE_POINTER;
    }
    const int whence = method == FILE_BEGIN     ? SEEK_SET
                       : method == FILE_CURRENT ? SEEK_CUR
                       : method == FILE_END     ? SEEK_END
                                                : -1;
    if (whence < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // With a high half the two parts form one signed 64-bit distance: high -1 and low -10 together
    // mean -10. Without it the 32-bit distance is itself signed and reaches at most 2 GiB either
    // way.
    const int64_t move =
        distance_high ? static_cast<int64_t>(
                            (static_cast<uint64_t>(static_cast<uint32_t>(*distance_high)) << 32) |
                            static_cast<uint32_t>(distance))
                      : int64_t{distance};
    int64_t base = 0;
    if (whence == SEEK_CUR) base = ::lseek(file->fd(), 0, SEEK_CUR);
    if (whence == SEEK_END) {
        struct stat st;
        base = ::fstat(file->fd(), &st) == 0 ? st.st_size : 0;
    }
    // The target is worked out before anything moves, so a refused seek leaves the file pointer
    // where it was.
    if (base + move < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    const off_t result = ::lseek(file->fd(), static_cast<off_t>(base + move), SEEK_SET);
    if (result < 0) {
        SetLastError(ErrorOfErrno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    if (distance_high) *distance_high = static_cast<LONG>(static_cast<uint64_t>(result) >> 32);
    // The low half of a valid position can equal INVALID_SET_FILE_POINTER, and callers then tell
    // the cases apart by the last error. It must therefore be cleared on success.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(result);
}

DWORD GetFileSize(HANDLE handle, LPDWORD size_high) {
    FileObject* file = FileOf(handle);
    struct stat st;
    if (!file || ::fstat(file->fd(), &st) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    if (size_high) *size_high = static_cast<DWORD>(size >> 32);
    // Cleared for the same reason as in SetFilePointer: a size whose low half is 0xFFFFFFFF looks
    // like INVALID_FILE_SIZE.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size);
}

BOOL FlushFileBuffers(HANDLE handle) {
    FileObject* file = FileOf(handle);
    if (!file) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (file->writable()) ::fdatasync(file->fd());
    return TRUE;
}

DWORD GetFileAttributesA(LPCSTR name) {
    ResolvedPath resolved;
    DWORD error = ERROR_SUCCESS;
    struct stat st;
    if (OnResolved(name, PathUse::kExisting, resolved, error, [&](const ResolvedPath& r) {
            return ::stat(r.linux_path.c_str(), &st) == 0 ? 0 : errno;
        }) != 0) {
        SetLastError(error);
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    // A file this process may not write is shown as read-only, which replaces
    // FILE_ATTRIBUTE_NORMAL since that one is only used alone.
    if (!S_ISDIR(st.st_mode) && ::access(resolved.linux_path.c_str(), W_OK) != 0)
        attributes = FILE_ATTRIBUTE_READONLY;
    return attributes;
}

BOOL DeleteFileA(LPCSTR name) {
    ResolvedPath resolved;
    DWORD error = ERROR_SUCCESS;
    if (OnResolved(name, PathUse::kExisting, resolved, error, [&](const ResolvedPath& r) {
            struct stat st;
            // lstat does not follow links, so a link to a folder can be deleted as a link, while a
            // real folder is refused with ERROR_ACCESS_DENIED.
            if (::lstat(r.linux_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return EACCES;
            return ::unlink(r.linux_path.c_str()) == 0 ? 0 : errno;
        }) != 0) {
        SetLastError(error);
        return FALSE;
    }
    ForgetDirectoryListing(LinuxParentOf(resolved.linux_path));
    return TRUE;
}

BOOL CreateDirectoryA(LPCSTR name, LPSECURITY_ATTRIBUTES /*security*/) {
    ResolvedPath resolved;
    DWORD error = ERROR_SUCCESS;
    if (OnResolved(name, PathUse::kMayCreate, resolved, error, [&](const ResolvedPath& r) {
            // EEXIST does not count as stale, so this ends the call with ERROR_ALREADY_EXISTS
            // without a second try.
            if (r.exists) return EEXIST;
            return ::mkdir(r.linux_path.c_str(), 0777) == 0 ? 0 : errno;
        }) != 0) {
        SetLastError(error);
        return FALSE;
    }
    ForgetDirectoryListing(LinuxParentOf(resolved.linux_path));
    return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR name) {
    ResolvedPath resolved;
    DWORD error = ERROR_SUCCESS;
    if (OnResolved(name, PathUse::kExisting, resolved, error, [&](const ResolvedPath& r) {
            return ::rmdir(r.linux_path.c_str()) == 0 ? 0 : errno;
        }) != 0) {
        SetLastError(error);
        return FALSE;
    }
    ForgetDirectoryListing(LinuxParentOf(resolved.linux_path));
    return TRUE;
}

HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data) {
    if (!pattern || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string text = pattern;
    for (char& c : text)
        if (c == '/') c = '\\';
    std::string folder;
    std::string name;
    // Only the part after the last backslash is a pattern. "C:\data\*.txt" splits into "C:\data\"
    // and "*.txt", "C:*.txt" into "C:" and "*.txt", and a bare pattern searches the current
    // folder.
    const size_t slash = text.rfind('\\');
    if (slash != std::string::npos) {
        folder = text.substr(0, slash + 1);
        name = text.substr(slash + 1);
    } else if (text.size() >= 2 && text[1] == ':') {
        folder = text.substr(0, 2);
        name = text.substr(2);
    } else {
        folder = ".";
        name = text;
    }
    // A pattern ending in a backslash names no entry to look for.
    if (name.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }

    ResolvedPath resolved;
    DWORD error = ERROR_SUCCESS;
    auto* find = new FindObject;
    const int result =
        OnResolved(folder.c_str(), PathUse::kExisting, resolved, error, [&](const ResolvedPath& r) {
            DIR* d = ::opendir(r.linux_path.c_str());
            if (!d) return errno;
            std::string base = r.linux_path;
            if (base.back() != '/') base += '/';
            find->entries.clear();
            while (dirent* de = ::readdir(d)) {
                const std::string_view disk_name = de->d_name;
                if (disk_name == "." || disk_name == "..") continue;
                const std::string entry_text = Utf8ToCp1250(disk_name, '?');
                // Compared after conversion to code page 1250, the form in which the caller wrote
                // the pattern and gets the name back.
                if (!PatternMatches(name, entry_text)) continue;
                struct stat st;
                // stat follows links, so a link is listed as its target; dangling links and
                // entries that vanished meanwhile are left out.
                if (::stat((base + de->d_name).c_str(), &st) != 0) continue;
                WIN32_FIND_DATAA entry;
                FillFindData(entry, entry_text, st);
                find->entries.push_back(entry);
            }
            ::closedir(d);
            return 0;
        });
    if (result != 0 || find->entries.empty()) {
        find->Release();
        // If the folder itself was not found the path is at fault; ERROR_FILE_NOT_FOUND is kept
        // for a folder in which nothing matches.
        SetLastError(result != 0 ? (error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : error)
                                 : ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::sort(find->entries.begin(), find->entries.end(),
              [](const WIN32_FIND_DATAA& a, const WIN32_FIND_DATAA& b) {
                  // readdir gives no fixed order. Sorting without regard to case, then by bytes
                  // for names that differ only in case, makes the results repeatable.
                  const int c = CompareNoCaseCp1250(a.cFileName, b.cFileName);
                  return c != 0 ? c < 0 : std::strcmp(a.cFileName, b.cFileName) < 0;
              });
    *data = find->entries[0];
    find->next = 1;
    return HandleOf(find);
}

BOOL FindNextFileA(HANDLE handle, LPWIN32_FIND_DATAA data) {
    auto* find = dynamic_cast<FindObject*>(ObjectOf(handle));
    if (!find || !data) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (find->next >= find->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *data = find->entries[find->next++];
    return TRUE;
}

BOOL FindClose(HANDLE handle) {
    // Checked by type, so that a file handle passed here is refused and stays open.
    if (!dynamic_cast<FindObject*>(ObjectOf(handle))) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return CloseHandle(handle);
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
    return CopyText(CurrentWindowsDirectory(), size, buffer);
}

BOOL SetCurrentDirectoryA(LPCSTR path) {
    ResolvedPath resolved;
    DWORD error = ERROR_SUCCESS;
    if (OnResolved(path, PathUse::kExisting, resolved, error, [&](const ResolvedPath& r) {
            // Changes the working directory of the whole process, for all its threads.
            return ::chdir(r.linux_path.c_str()) == 0 ? 0 : errno;
        }) != 0) {
        SetLastError(error == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : error);
        return FALSE;
    }
    return TRUE;
}

DWORD GetFullPathNameA(LPCSTR name, DWORD size, LPSTR buffer, LPSTR* file_part) {
    const std::string full = name ? FullWindowsPath(name) : std::string();
    if (full.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const DWORD result = CopyText(full, size, buffer);
    // True only if the text was copied; a result for a short buffer is larger than size. Otherwise
    // file_part is left untouched.
    if (file_part && buffer && result < size) {
        char* last = std::strrchr(buffer, '\\');
        *file_part = last && last[1] ? last + 1 : nullptr;
    }
    return result;
}

BOOL GetDiskFreeSpaceA(LPCSTR root, LPDWORD sectors_per_cluster, LPDWORD bytes_per_sector,
                       LPDWORD free_clusters, LPDWORD total_clusters) {
    const std::string full = FullWindowsPath(root ? root : "\\");
    // Drive C is the only one reported on. A null root stands for the root of the current drive.
    if (full.empty() || full[0] != 'C') {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    const DWORD sector = SectorSizeSetting();
    constexpr DWORD kSectorsPerCluster = 8;
    // With 512-byte sectors a cluster has 4096 bytes, so 1 GiB of free space is reported as 262144
    // clusters.
    const uint64_t cluster = uint64_t{sector} * kSectorsPerCluster;
    struct statvfs vfs;
    uint64_t free_bytes = 0, total_bytes = 0;
    if (::statvfs("/", &vfs) == 0) {
        // f_bavail leaves out the blocks reserved for the superuser; both counts are in units of
        // f_frsize.
        free_bytes = uint64_t{vfs.f_bavail} * vfs.f_frsize;
        total_bytes = uint64_t{vfs.f_blocks} * vfs.f_frsize;
    }
    auto clusters = [&](uint64_t bytes) {
        // Held at the largest DWORD, since plain truncation could make a huge disk look almost
        // full.
        return static_cast<DWORD>(std::min<uint64_t>(bytes / cluster, 0xFFFFFFFF));
    };
    if (sectors_per_cluster) *sectors_per_cluster = kSectorsPerCluster;
    if (bytes_per_sector) *bytes_per_sector = sector;
    if (free_clusters) *free_clusters = clusters(free_bytes);
    if (total_clusters) *total_clusters = clusters(total_bytes);
    return TRUE;
}
