#pragma once
// Movable global memory blocks, as the DIB code keeps its pictures in them.

#include <cstddef>

#include "platform/crt/win_types.h"

using HGLOBAL = const void*;  // the same alias as platform/resources/resources.h
using SIZE_T = std::size_t;  // the same alias as platform/kernel/win_types.h

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// Null when the block cannot be had. Every block is addressed through its
// handle, GMEM_FIXED ones too.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// Keeps the contents up to the smaller size; new bytes are zero with
// GMEM_ZEROINIT. A locked block never moves: it can only shrink. Null on failure,
// the block then stays as it was.
HGLOBAL GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags);
// Null for a handle that is not a live block.
LPVOID GlobalLock(HGLOBAL block);
// TRUE while the block stays locked.
BOOL GlobalUnlock(HGLOBAL block);
// Null on success, the handle when it is not a live block.
HGLOBAL GlobalFree(HGLOBAL block);
// 0 for a handle that is not a live block.
SIZE_T GlobalSize(HGLOBAL block);
