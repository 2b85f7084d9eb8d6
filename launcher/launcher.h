#pragma once
// The launcher: on Windows 95/98 it makes sure DirectX 6.1 or later is
// installed, then starts the main program: an installed copy at least as
// new as the one on the CD, else the CD's copy, each in its own folder.

#include <optional>
#include <string>

#include "platform/registry/winreg.h"
#include "platform/resources/resources.h"

inline constexpr char kProductFolder[] = "trovik";
inline constexpr char kMainProgramFile[] = "trovik.exe";
inline constexpr char kInstalledCopyKey[] = "Software\\Brembic\\";
inline constexpr char kRegistryResourceType[] = "REGISTRY";

// DirectX 6.1 is version 4.06 with revision 2.
inline constexpr DWORD kDirectXVersion61 = 0x00040006;
inline constexpr DWORD kDirectXRevision61 = 0x00020000;

// Whether an installed DirectX of that version and revision is older than 6.1.
bool DirectXNeedsInstall(DWORD version, DWORD revision);

// A text value of the key; nothing when it is missing or no text can be
// read. The text ends at its first zero, and a value stored without one is
// not read past its end.
std::optional<std::string> ReadRegistryString(HKEY key, const char* valueName);

// A program file (Windows path) and the arguments it gets.
struct ProgramToStart {
    std::string program;
    std::string arguments;
};

// The program's path in double quotes, then a blank and the arguments when
// there are any: a path with blanks stays one word.
std::string CommandLineOf(const ProgramToStart& start);

// Starts exactly that program file with its arguments, with the launcher's
// environment and current directory; the process handle, or null when it
// could not start. Nothing waits for the process.
HANDLE StartProgram(const ProgramToStart& start);

// Finds the program to start, makes its folder the current directory and
// gives the program with its arguments. False when nothing is to be started.
bool FindMainProgram(HINSTANCE instance, ProgramToStart* start);

// The launcher's whole run; 0.
int LauncherMain(HINSTANCE instance);
