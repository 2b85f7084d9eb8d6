#include "platform/kernel/crash_handler.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

std::atomic<SeTranslator> g_translator{nullptr};
std::atomic<pid_t> g_translator_thread{0};
std::once_flag g_handlers_installed;
// Set while this thread is inside its translator: a fault there ends the
// process instead of recursing.
thread_local volatile sig_atomic_t t_in_translator = 0;

pid_t CurrentTid() { return static_cast<pid_t>(syscall(SYS_gettid)); }

DWORD CodeOf(int signal, const siginfo_t* info) {
    switch (signal) {
        case SIGSEGV:
            return EXCEPTION_ACCESS_VIOLATION;
        case SIGBUS:
            return EXCEPTION_IN_PAGE_ERROR;
        case SIGILL:
            return EXCEPTION_ILLEGAL_INSTRUCTION;
        default:
            break;
    }
    switch (info->si_code) {
        case FPE_INTDIV:
            return EXCEPTION_INT_DIVIDE_BY_ZERO;
        case FPE_INTOVF:
            return EXCEPTION_INT_OVERFLOW;
        case FPE_FLTDIV:
            return EXCEPTION_FLT_DIVIDE_BY_ZERO;
        case FPE_FLTOVF:
            return EXCEPTION_FLT_OVERFLOW;
        default:
            return EXCEPTION_FLT_INVALID_OPERATION;
    }
}

CONTEXT ContextOf(const ucontext_t* uc) {
    CONTEXT c{};
#if defined(__x86_64__)
    const greg_t* r = uc->uc_mcontext.gregs;
    c.Eip = static_cast<uintptr_t>(r[REG_RIP]);
    c.Eax = static_cast<uintptr_t>(r[REG_RAX]);
    c.Ebx = static_cast<uintptr_t>(r[REG_RBX]);
    c.Ecx = static_cast<uintptr_t>(r[REG_RCX]);
    c.Edx = static_cast<uintptr_t>(r[REG_RDX]);
    c.Esi = static_cast<uintptr_t>(r[REG_RSI]);
    c.Edi = static_cast<uintptr_t>(r[REG_RDI]);
    c.Ebp = static_cast<uintptr_t>(r[REG_RBP]);
    c.Esp = static_cast<uintptr_t>(r[REG_RSP]);
#elif defined(__i386__)
    const greg_t* r = uc->uc_mcontext.gregs;
    c.Eip = static_cast<uintptr_t>(r[REG_EIP]);
    c.Eax = static_cast<uintptr_t>(r[REG_EAX]);
    c.Ebx = static_cast<uintptr_t>(r[REG_EBX]);
    c.Ecx = static_cast<uintptr_t>(r[REG_ECX]);
    c.Edx = static_cast<uintptr_t>(r[REG_EDX]);
    c.Esi = static_cast<uintptr_t>(r[REG_ESI]);
    c.Edi = static_cast<uintptr_t>(r[REG_EDI]);
    c.Ebp = static_cast<uintptr_t>(r[REG_EBP]);
    c.Esp = static_cast<uintptr_t>(r[REG_ESP]);
#elif defined(__aarch64__)
    const auto& m = uc->uc_mcontext;
    c.Eip = m.pc;
    c.Eax = m.regs[0];
    c.Ebx = m.regs[1];
    c.Ecx = m.regs[2];
    c.Edx = m.regs[3];
    c.Esi = m.regs[4];
    c.Edi = m.regs[5];
    c.Ebp = m.regs[29];
    c.Esp = m.sp;
#else
    (void)uc;
#endif
    return c;
}

void RestoreDefaultAction(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

// Leaves the translator's state behind however the translator ends: by
// returning, or by a throw that unwinds through the signal handler, which
// then never returns to restore the signal mask itself.
class TranslatorScope {
  public:
    TranslatorScope() { t_in_translator = 1; }
    ~TranslatorScope() {
        t_in_translator = 0;
        sigset_t faults;
        sigemptyset(&faults);
        for (int s : kFaultSignals) sigaddset(&faults, s);
        pthread_sigmask(SIG_UNBLOCK, &faults, nullptr);
    }
    TranslatorScope(const TranslatorScope&) = delete;
    TranslatorScope& operator=(const TranslatorScope&) = delete;
};

void OnFault(int signal, siginfo_t* info, void* raw_context) {
    const int saved_errno = errno;
    // si_code > 0: raised by the processor, not sent by kill().
    const bool from_processor = info != nullptr && info->si_code > 0;
    SeTranslator translator = g_translator.load();
    if (from_processor && translator != nullptr && t_in_translator == 0 &&
        CurrentTid() == g_translator_thread.load()) {
        CONTEXT context = ContextOf(static_cast<const ucontext_t*>(raw_context));
        EXCEPTION_RECORD record{CodeOf(signal, info), reinterpret_cast<void*>(context.Eip)};
        EXCEPTION_POINTERS pointers{&record, &context};
        TranslatorScope scope;
        errno = saved_errno;
        translator(record.ExceptionCode, &pointers);
    }
    // The default action: the faulting instruction runs again on return and
    // ends the process; a sent signal is sent again.
    RestoreDefaultAction(signal);
    if (!from_processor) raise(signal);
    errno = saved_errno;
}

void InstallHandlers() {
    struct sigaction action {};
    action.sa_sigaction = OnFault;
    action.sa_flags = SA_SIGINFO;
    // A second fault while the report is written ends the process.
    sigemptyset(&action.sa_mask);
    for (int s : kFaultSignals) sigaddset(&action.sa_mask, s);
    for (int s : kFaultSignals) sigaction(s, &action, nullptr);
}

}  // namespace

SeTranslator SetSeTranslator(SeTranslator translator) {
    std::call_once(g_handlers_installed, InstallHandlers);
    g_translator_thread.store(CurrentTid());
    return g_translator.exchange(translator);
}

HANDLE GetCurrentProcess() { return INVALID_HANDLE_VALUE; }

namespace {

// Copies through a pipe: the kernel checks the addresses for us, and a write
// from memory that cannot be read fails with EFAULT. Gives the bytes copied.
// Raw system calls: the memory read is anyone's (a sanitizer that checks
// the buffers of write() would object to a stack dump).
SIZE_T CopyThroughPipe(const int pipe_ends[2], const char* from, char* to, SIZE_T size) {
    ssize_t written = syscall(SYS_write, pipe_ends[1], from, size);
    if (written <= 0) return 0;
    ssize_t got = 0;
    while (got < written) {
        ssize_t n = syscall(SYS_read, pipe_ends[0], to + got, static_cast<size_t>(written - got));
        if (n <= 0) break;
        got += n;
    }
    return static_cast<SIZE_T>(got);
}

}  // namespace

BOOL ReadProcessMemory(HANDLE, LPCVOID address, LPVOID buffer, SIZE_T size, SIZE_T* bytes_read) {
    SIZE_T done = 0;
    int pipe_ends[2];
    if (size > 0 && pipe(pipe_ends) == 0) {
        const char* from = static_cast<const char*>(address);
        char* to = static_cast<char*>(buffer);
        while (done < size) {
            const SIZE_T chunk = size - done < 4096 ? size - done : 4096;
            SIZE_T n = CopyThroughPipe(pipe_ends, from + done, to + done, chunk);
            if (n == 0) {
                // Part of the chunk may still be readable: go on byte by byte.
                while (done < size && CopyThroughPipe(pipe_ends, from + done, to + done, 1) == 1)
                    ++done;
                break;
            }
            done += n;
        }
        close(pipe_ends[0]);
        close(pipe_ends[1]);
    }
    if (bytes_read != nullptr) *bytes_read = done;
    return done == size ? TRUE : FALSE;
}

int SignalSafeOpenAppend(const char* linux_path) {
    if (linux_path == nullptr || *linux_path == '\0') return -1;
    return open(linux_path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

void SignalSafeWrite(int file, const char* text, SIZE_T length) {
    if (file < 0) return;
    while (length > 0) {
        ssize_t n = write(file, text, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text += n;
        length -= static_cast<SIZE_T>(n);
    }
}

void SignalSafeClose(int file) {
    if (file >= 0) close(file);
}

bool RemoveFileAt(const char* linux_path) {
    return linux_path != nullptr && unlink(linux_path) == 0;
}
