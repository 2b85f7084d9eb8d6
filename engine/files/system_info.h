#pragma once

#include <cstdint>

// True when the system is of the NT family (overlapped file reads exist).
bool IsWindowsNT();

// Bytes per sector of the volume that holds path (relative paths are taken
// from the current folder). Cached per drive letter.
uint32_t SectorSizeOf(const char* path);
// Drops the cached sector sizes (tests that change the volume's setting).
void ForgetSectorSizes();
