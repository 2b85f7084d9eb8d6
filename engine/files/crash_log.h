#pragma once
// The crash handler: a processor fault on the main thread appends a report
// to the crash log and becomes an se_exception.

#include <exception>

#include "platform/kernel/crash_handler.h"

// The exception a processor fault turns into; the code is the
// structured-exception code (EXCEPTION_ACCESS_VIOLATION and the like).
class se_exception : public std::exception {
  public:
    explicit se_exception(unsigned code) : code_(code) {}
    unsigned Code() const { return code_; }
    const char* what() const noexcept override { return "SE_Exception"; }

  private:
    unsigned code_;
};

inline constexpr char kCrashLogPath[] = "c:\\trovik_crash.log";

// Deletes the crash log and makes faults on the calling thread (the main
// thread: the Application calls it) write a report and throw se_exception.
void InstallCrashHandler();
// Writes the report of pointers' context, then throws se_exception (code).
[[noreturn]] void TranslateStructuredException(unsigned code, EXCEPTION_POINTERS* pointers);
// Appends one report to the crash log; silent when the log cannot be opened.
// Async-signal-safe once InstallCrashHandler has run.
void WriteCrashLog(const CONTEXT& context);
// Appends one line of text to the crash log (not from a fault); silent when
// the log cannot be opened.
void WriteCrashLogLine(const char* text);
