#pragma once
// Processor faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL). A structured-exception
// translator set for a thread is called, from the signal handler, for faults
// on that thread; it may throw, which is how a fault becomes a C++
// exception (the faulting code must be built with -fnon-call-exceptions for
// the throw to reach a handler). Faults on other threads, and faults whose
// translator returns, keep the signal's default action.
//
// Everything a translator does runs in a signal handler: it may only use the
// async-signal-safe helpers below.

#include <cstdint>

#include "platform/kernel/win_types.h"

constexpr DWORD EXCEPTION_ACCESS_VIOLATION = 0xC0000005;
constexpr DWORD EXCEPTION_IN_PAGE_ERROR = 0xC0000006;
constexpr DWORD EXCEPTION_ILLEGAL_INSTRUCTION = 0xC000001D;
constexpr DWORD EXCEPTION_FLT_DIVIDE_BY_ZERO = 0xC000008E;
constexpr DWORD EXCEPTION_FLT_INVALID_OPERATION = 0xC0000090;
constexpr DWORD EXCEPTION_FLT_OVERFLOW = 0xC0000091;
constexpr DWORD EXCEPTION_INT_DIVIDE_BY_ZERO = 0xC0000094;
constexpr DWORD EXCEPTION_INT_OVERFLOW = 0xC0000095;

// The registers at the fault, at the machine's full width, under the names
// the crash report uses.
struct CONTEXT {
    uintptr_t Eip;
    uintptr_t Eax, Ebx, Ecx, Edx;
    uintptr_t Esi, Edi, Ebp, Esp;
};

struct EXCEPTION_RECORD {
    DWORD ExceptionCode;
    void* ExceptionAddress;
};

struct EXCEPTION_POINTERS {
    EXCEPTION_RECORD* ExceptionRecord;
    CONTEXT* ContextRecord;
};

using SeTranslator = void (*)(unsigned code, EXCEPTION_POINTERS* pointers);

// Sets the translator of the calling thread (only one thread has one: the
// last that called this) and installs the signal handlers once. Returns the
// previous translator. Null removes it.
SeTranslator SetSeTranslator(SeTranslator translator);

// The own process, for ReadProcessMemory.
HANDLE GetCurrentProcess();
// Copies size bytes at address; FALSE when any of them cannot be read.
// Async-signal-safe.
BOOL ReadProcessMemory(HANDLE process, LPCVOID address, LPVOID buffer, SIZE_T size,
                       SIZE_T* bytes_read);

// Async-signal-safe file output for reports written from a fault: an
// existing file is opened (else created) for appending. -1 on failure; the
// other calls ignore -1.
int SignalSafeOpenAppend(const char* linux_path);
void SignalSafeWrite(int file, const char* text, SIZE_T length);
void SignalSafeClose(int file);
// Removes a file; false when it did not exist or could not be removed.
bool RemoveFileAt(const char* linux_path);
