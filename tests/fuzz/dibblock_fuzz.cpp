// DIB blocks of stored records from untrusted bytes: every block read must
// stay inside the input, a picture read must write back as the same bytes,
// and small pictures are turned into device bitmaps and masks.

#include "platform/bids/device.h"
#include "screenlib/base/dibblock.h"
#include "screenlib/base/picture.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::bids::MemoryDevice in(std::vector<std::uint8_t>(data, data + size));
    ipstream is(in, kStreamVersion);
    // Blocks one after the other; odd ones become device bitmaps.
    for (int i = 0; i < 8 && is.good() && is.remaining() > 0; ++i) {
        if (i % 2) {
            (void)readPackedDibBitmap(is, nullptr);
            continue;
        }
        const std::uint64_t start = is.tellg();
        DibMemory block;
        std::unique_ptr<TDib> dib = readPackedDib(is, block);
        if (!dib)
            continue;
        if (!dib->IsOK() || !block || dib->Data() != GlobalLock(block.get()))
            std::abort();
        platform::bids::MemoryDevice out;
        {
            opstream os(out, kStreamVersion, false);
            writePackedDib(os, dib.get());
        }
        const std::uint64_t length = is.tellg() - start;
        if (out.bytes().size() != length || !std::equal(out.bytes().begin(), out.bytes().end(), data + start))
            std::abort();
        if (static_cast<long long>(dib->Width()) * dib->Height() <= 4096)
            (void)makeMaskDib(dib.get());
    }
    return 0;
}
