#pragma once
// Moveable global memory blocks: the clipboard's data and the program's
// packed pictures travel in them. Handles are ids: a freed or foreign handle
// is found missing and the call fails harmlessly. A block stays at one
// address for its life, so a lock gives a pointer that holds until the
// block is freed.

#include "platform/types.h"

#include <cstddef>

struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;
using HANDLE = void*;

enum : UINT {
    GMEM_FIXED = 0x0000,
    GMEM_MOVEABLE = 0x0002,
    GMEM_ZEROINIT = 0x0040,
    GMEM_DDESHARE = 0x2000,
    GHND = GMEM_MOVEABLE | GMEM_ZEROINIT,
    GPTR = GMEM_FIXED | GMEM_ZEROINIT,
};

// Null when the size is 0 or beyond what a block may hold (1 GiB). The
// contents are zero unless told otherwise; here they are always zero.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
void* GlobalLock(HGLOBAL h);       // null for a stale handle
BOOL GlobalUnlock(HGLOBAL h);      // TRUE while still locked
HGLOBAL GlobalFree(HGLOBAL h);     // null on success, h when it is no block
std::size_t GlobalSize(HGLOBAL h); // 0 for a stale handle

namespace platform::win {
// Live blocks (tests of ownership).
std::size_t globalBlockCount();
} // namespace platform::win
