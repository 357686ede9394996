/*
 * Moves device-independent bitmaps between object streams and global memory blocks. Writing puts a
 * byte count before the picture's block; reading checks that count, fills a fresh block in pieces
 * and builds a TDib over it. The TDib borrows the block, so the order in which the two are
 * destroyed matters throughout.
 */
#include "screenlib/base/dibblock.h"

#include "platform/debug.h"

#include <algorithm>
#include <limits>
#include <new>

std::uint32_t readDibCount(ipstream& is) {
    const std::uint32_t n = is.readWord32();
    if (!is.good())
        return 0;
    // Checked before allocating: a count that the stream cannot hold is a
    // broken record, not a request for memory.
    if (n > is.remaining()) {
        is.setFailed();
        return 0;
    }
    return n;
}

bool readDibBytes(ipstream& is, std::uint8_t* bytes, std::uint32_t n) {
    // For n = 40000 the pieces are 16384, 16384 and 7232 bytes.
    for (std::size_t at = 0; at < n; at += kDibPiece)
        if (!is.readBytes(bytes + at, std::min<std::size_t>(kDibPiece, n - at)))
            return false;
    return true;
}

void writeDibBytes(opstream& os, const std::uint8_t* bytes, std::size_t n) {
    if (!bytes || n == 0) {
        os.writeWord32(0);
        return;
    }
    // Tested before the count goes out, so an oversized block writes nothing at all.
    if (n > std::numeric_limits<std::uint32_t>::max()) {
        os.setFailed();
        return;
    }
    os.writeWord32(static_cast<std::uint32_t>(n));
    for (std::size_t at = 0; at < n && os.good(); at += kDibPiece)
        os.writeBytes(bytes + at, std::min(kDibPiece, n - at));
}

void writePackedDib(opstream& os, const TDib* dib) {
    writeDibBytes(os, dib ? dib->Data() : nullptr, dib ? dib->BlockSize() : 0);
}

std::unique_ptr<TDib> readPackedDib(ipstream& is, DibMemory& block) {
    // This frees the old block, so a picture still borrowing it must be gone before the call.
    block.reset();
    const std::uint32_t n = readDibCount(is);
    if (n == 0)
        return nullptr;
    DibMemory memory(GlobalAlloc(GMEM_MOVEABLE, n));
    auto* bytes = static_cast<std::uint8_t*>(memory ? GlobalLock(memory.get()) : nullptr);
    if (!bytes)
        throw std::bad_alloc();
    if (!readDibBytes(is, bytes, n))
        return nullptr;
    GlobalUnlock(memory.get());
    auto dib = std::make_unique<TDib>(bytes, n);
    // `dib` is declared after `memory`, so on the null return the picture is destroyed before the
    // block under it.
    if (!dib->IsOK()) {
        platform::debug("DIB block of %u bytes holds no picture", static_cast<unsigned>(n));
        return nullptr;
    }
    // Handed over only on success; on the other returns the caller's block stays null.
    block = std::move(memory);
    return dib;
}

std::unique_ptr<TBitmap> readPackedDibBitmap(ipstream& is, const TPalette* palette) {
    // Declared before `dib` so that it outlives it; both end with this call, and only the bitmap
    // is passed on.
    DibMemory block;
    std::unique_ptr<TDib> dib = readPackedDib(is, block);
    if (!dib)
        return nullptr;
    try {
        return std::make_unique<TBitmap>(*dib, palette);
    } catch (const TXGdi& e) {
        platform::debug("DIB block gives no bitmap: %s", e.what());
        return nullptr;
    }
}
