/*
 * Reports a processor fault to a log, then turns it into a C++ exception. InstallCrashHandler
 * works out the path and removes the old log while allocation is still allowed; a later fault
 * reaches TranslateStructuredException, which has WriteCrashLog build each line in a static buffer
 * and then throws. WriteCrashLogLine shares the path but allocates, so it belongs to normal code.
 */
#include "engine/files/crash_log.h"

#include <cstring>
#include <string>

#include "platform/kernel/state_folder.h"

namespace {

// Everything below runs inside a signal handler: no allocation, no locks.
char g_log_path[4096];  // empty when there is no state folder
bool g_log_path_prepared = false;
char g_line[160];

void PrepareLogPath() {
    std::string path = StateFilePath(kCrashLogPath);
    // A path that does not fit with its terminator becomes empty rather than being cut, which
    // would name another file.
    if (path.size() >= sizeof g_log_path) path.clear();
    std::memcpy(g_log_path, path.c_str(), path.size() + 1);
    g_log_path_prepared = true;
}

// Builds one line at a time in g_line; the buffer is shared, so only one writer may be in use.
class LineWriter {
  public:
    LineWriter() : end_(g_line) {}

    // Text that does not fit is cut; one byte stays free for the newline WriteTo adds.
    LineWriter& Text(const char* text) {
        while (*text != '\0' && end_ < g_line + sizeof g_line - 1) *end_++ = *text++;
        return *this;
    }

    // Lower-case hexadecimal, zero-padded to digits.
    LineWriter& Hex(uintptr_t value, int digits) {
        static const char kDigits[] = "0123456789abcdef";
        // Highest digit first: 0x1a with 4 digits shifts by 12, 8, 4 and 0 and gives "001a".
        for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
            if (end_ < g_line + sizeof g_line - 1) *end_++ = kDigits[(value >> shift) & 0xF];
        }
        return *this;
    }

    void WriteTo(int file) {
        *end_++ = '\n';
        SignalSafeWrite(file, g_line, static_cast<SIZE_T>(end_ - g_line));
        end_ = g_line;
    }

  private:
    char* end_;
};

// Registers and addresses at the machine's full width; stack words are 32 bits.
constexpr int kWide = static_cast<int>(sizeof(uintptr_t) * 2);
constexpr int kStackLines = 16;

}  // namespace

void InstallCrashHandler() {
    PrepareLogPath();
    RemoveFileAt(g_log_path);
    SetSeTranslator(TranslateStructuredException);
}

void TranslateStructuredException(unsigned code, EXCEPTION_POINTERS* pointers) {
    // Without a context there is no report, but the exception is still thrown.
    if (pointers != nullptr && pointers->ContextRecord != nullptr)
        WriteCrashLog(*pointers->ContextRecord);
    throw se_exception(code);
}

void WriteCrashLog(const CONTEXT& context) {
    // Prepared ahead by InstallCrashHandler whenever this runs in a fault.
    if (!g_log_path_prepared) PrepareLogPath();
    int file = SignalSafeOpenAppend(g_log_path);
    if (file < 0) return;
    LineWriter line;
    line.Text("Windows Exception! EIP: ").Hex(context.Eip, kWide).WriteTo(file);
    line.Text("EAX:").Hex(context.Eax, kWide).Text(" EBX:").Hex(context.Ebx, kWide);
    line.Text(" ECX:").Hex(context.Ecx, kWide).Text(" EDX:").Hex(context.Edx, kWide).WriteTo(file);
    line.Text("ESI:").Hex(context.Esi, kWide).Text(" EDI:").Hex(context.Edi, kWide);
    line.Text(" EBP:").Hex(context.Ebp, kWide).Text(" ESP:").Hex(context.Esp, kWide).WriteTo(file);
    line.Text("Stack:").WriteTo(file);
    for (int i = 0; i < kStackLines; ++i) {
        const uintptr_t address = context.Esp + static_cast<uintptr_t>(i) * 4;
        uint32_t word = 0;
        SIZE_T read = 0;
        // ReadProcessMemory fails on an unreadable address where a plain load would fault again
        // inside the handler; the report then ends early.
        if (!ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<const void*>(address), &word,
                               sizeof word, &read))
            break;
        line.Hex(address, kWide).Text(": ").Hex(word, 8).WriteTo(file);
    }
    SignalSafeClose(file);
}

void WriteCrashLogLine(const char* text) {
    if (!g_log_path_prepared) PrepareLogPath();
    int file = SignalSafeOpenAppend(g_log_path);
    if (file < 0) return;
    const std::string line = std::string(text ? text : "") + "\n";
    SignalSafeWrite(file, line.data(), static_cast<SIZE_T>(line.size()));
    SignalSafeClose(file);
}
