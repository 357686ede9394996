#pragma once
// The DIB block of a stored record: a u32 byte count (0 = no picture), then
// the packed device-independent bitmap (info header, colour table, bits) as
// it lies in its memory block, which may be a little longer than its parts.
// The bytes are moved in pieces of at most kDibPiece bytes, back to back.

#include "platform/bids/objstrm.h"
#include "platform/owl/dib.h"
#include "platform/owl/gdiobject.h"
#include "platform/win/global_memory.h"

#include <cstddef>
#include <cstdint>
#include <memory>

constexpr std::size_t kDibPiece = 16384;

// The global memory block a read picture lives in; the picture only borrows
// it (a block keeps its address for its life). release() hands the handle on.
struct GlobalBlockFree {
    void operator()(HGLOBAL h) const { GlobalFree(h); }
};
using DibMemory = std::unique_ptr<HGLOBAL__, GlobalBlockFree>;

// The count of a block: 0 for no picture, for a stream already failed and
// for a count beyond the bytes left (which fails the stream).
std::uint32_t readDibCount(ipstream& is);
// The n bytes that follow the count; false when the stream runs short.
bool readDibBytes(ipstream& is, std::uint8_t* bytes, std::uint32_t n);
// The count and the n bytes (none, with the count 0, for n 0); n too large
// for the count fails the stream.
void writeDibBytes(opstream& os, const std::uint8_t* bytes, std::size_t n);

// Writes the picture's whole memory block; a null picture, or one without a
// block, is written as the count 0. A block too long for the count fails the
// stream.
void writePackedDib(opstream& os, const TDib* dib);

// Reads a block into `block`, replacing what it held, and returns a picture
// that borrows it: the caller keeps the block at least as long as the
// picture. Null, with `block` null, for the count 0 and for bytes that are not a whole picture (the stream
// stays in step); a count beyond the bytes left fails the stream.
std::unique_ptr<TDib> readPackedDib(ipstream& is, DibMemory& block);

// Reads a block and makes a device bitmap of it on the screen, through
// `palette` (selected in the foreground and realised) when given. Null for
// the count 0 and for a block that gives no picture or no bitmap.
std::unique_ptr<TBitmap> readPackedDibBitmap(ipstream& is, const TPalette* palette);
