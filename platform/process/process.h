#pragma once
// Starting other programs (CreateProcessA) and asking the system to restart
// (ExitWindowsEx). A program starts through posix_spawn with the caller's
// environment; nothing waits for it unless the caller waits on its handle.
// Both go through the current ProcessHost (process_host.h), which tests
// replace.

#include "platform/kernel/win_types.h"

constexpr DWORD STARTF_USESHOWWINDOW = 0x00000001;
constexpr UINT EWX_REBOOT = 0x00000002;
// The current directory given is no folder.
constexpr DWORD ERROR_DIRECTORY = 267;

struct STARTUPINFOA {
    DWORD cb;
    LPSTR lpReserved;
    LPSTR lpDesktop;
    LPSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    BYTE* lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
};
using LPSTARTUPINFOA = STARTUPINFOA*;
// The record's size on 32-bit Windows, which callers put in cb.
constexpr DWORD kStartupInfoASize = 68;

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

// Without an application name the program is the start of the command line:
// a quoted path, or else the shortest run of blank-separated words that names
// an existing file (a path ending in ".exe" is found without it first, as
// program files are kept). A relative path is taken from the current
// directory. The rest of the line are the arguments, separated by blanks,
// grouped by double quotes; they reach the program in UTF-8. Only the
// caller's environment (null) is served. The process handle can be waited
// on; both handles are closed with CloseHandle.
BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine,
                    LPSECURITY_ATTRIBUTES processAttributes, LPSECURITY_ATTRIBUTES threadAttributes,
                    BOOL inheritHandles, DWORD creationFlags, LPVOID environment,
                    LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                    LPPROCESS_INFORMATION processInformation);

// This machine is never restarted by the program: the request goes to the
// process host, whose default refuses it (FALSE, ERROR_ACCESS_DENIED).
BOOL ExitWindowsEx(UINT flags, DWORD reason);
