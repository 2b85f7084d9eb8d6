#pragma once
// Drives. The only drive letter is C: (the Linux root); CD-ROM drives are the
// mounted file systems of type iso9660 or udf, whose roots are their mount
// points as Windows folders ("C:\MEDIA\CDROM\").

#include "platform/crt/win_types.h"

constexpr UINT DRIVE_UNKNOWN = 0;
constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_CDROM = 5;

// "C:\", then the CD-ROM roots in the order the mount table lists them, each
// zero-terminated, the list ended by an empty text. The characters copied
// without the last terminator; when the buffer is too small, nothing is
// copied and the size needed is returned.
DWORD GetLogicalDriveStringsA(DWORD size, LPSTR buffer);
// DRIVE_CDROM for a CD-ROM root, DRIVE_FIXED for "C:\", else
// DRIVE_NO_ROOT_DIR. Roots compare without regard to case; the trailing
// "\" may be left out.
UINT GetDriveTypeA(LPCSTR root);

// Tests: the mount table is read from this Linux file instead of
// /proc/mounts; null goes back to it.
void SetMountTableFile(const char* linuxPath);
