// DIB blocks inside stored records: the count, the pieces, and blocks that
// must not be trusted.

#include "screenlib/base/dibblock.h"

#include "platform/bids/device.h"
#include "platform/gdi/dib.h"
#include "platform/owl/dc.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

using platform::bids::MemoryDevice;

// A memory device that notes the size of every read and write.
class PieceDevice : public platform::bids::ByteDevice {
public:
    PieceDevice() = default;
    explicit PieceDevice(std::vector<std::uint8_t> bytes) : mem_(std::move(bytes)) {}
    // The requested size is noted before the call is passed on, so a read that comes up short is
    // still listed at the size asked for.
    std::size_t read(void* dst, std::size_t n) override {
        reads.push_back(n);
        return mem_.read(dst, n);
    }
    std::size_t write(const void* src, std::size_t n) override {
        writes.push_back(n);
        return mem_.write(src, n);
    }
    bool seek(std::uint64_t pos) override { return mem_.seek(pos); }
    std::uint64_t tell() const override { return mem_.tell(); }
    std::uint64_t size() const override { return mem_.size(); }
    const std::vector<std::uint8_t>& bytes() const { return mem_.bytes(); }

    // Sizes in call order. The tests compare these lists whole, so an extra, missing or split
    // transfer shows up as a mismatch.
    std::vector<std::size_t> reads, writes;

private:
    MemoryDevice mem_;
};

// Given to the writing and the reading stream alike. The tests that also pass false to opstream
// expect nothing in front of the first field: two zero counts come out as exactly 8 bytes.
constexpr std::uint32_t kStreamVer = 0x101;

// Builds a packed 8-bit picture: header, 256 colours of 4 bytes, then rows padded to 4 bytes.
// RGBQUAD lists blue first, so colour i has blue i, green 255 - i and red i / 2. The pixel values
// step by 7 and wrap at 256, which makes a shifted or swapped row visible.
std::vector<std::uint8_t> packed8(int w, int h) {
    platform::gdi::DibPixels px;
    px.width = w;
    px.height = h;
    px.bpp = 8;
    for (int i = 0; i < 256; ++i)
        px.colors.push_back(RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i / 2), 0});
    for (int i = 0; i < w * h; ++i)
        px.index.push_back(static_cast<std::uint8_t>(i * 7));
    // The result is dereferenced unchecked, so callers must ask for a size that encodeDib accepts.
    return *platform::gdi::encodeDib(px);
}

// Low byte first, whatever the host's byte order: 40000 is 0x9C40 and becomes 40 9C 00 00.
std::vector<std::uint8_t> u32(std::uint32_t v) {
    return {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
}

// Takes the left side by value and appends to that copy, so a chain such as u32(n) + pic + u32(m)
// leaves the named vectors unchanged.
std::vector<std::uint8_t> operator+(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(DibBlock, CountZeroIsNoPicture) {
    MemoryDevice out;
    {
        opstream os(out, kStreamVer, false);
        // A null picture and one made from no bytes are both written as a bare count of zero, four
        // bytes each. Together they give the eight zeros expected below.
        writePackedDib(os, nullptr);
        TDib unreadable(std::vector<std::uint8_t>{});
        writePackedDib(os, &unreadable);
        EXPECT_TRUE(os.good());
    }
    EXPECT_EQ(out.bytes(), std::vector<std::uint8_t>(8, 0));

    MemoryDevice in(out.bytes());
    ipstream is(in, kStreamVer);
    DibMemory block(GlobalAlloc(GMEM_MOVEABLE, 1));
    // Counted after the GlobalAlloc above, so the old block is included and the count must fall by
    // one once the read has released it.
    const std::size_t live = platform::win::globalBlockCount();
    EXPECT_EQ(readPackedDib(is, block), nullptr);
    EXPECT_EQ(platform::win::globalBlockCount(), live - 1) << "the caller's old block is freed";
    EXPECT_FALSE(block);
    // Consumes the second zero count, which is why nothing remains afterwards. A zero count is a
    // valid "no picture" and leaves the stream good.
    EXPECT_EQ(readPackedDibBitmap(is, nullptr), nullptr);
    EXPECT_TRUE(is.good());
    EXPECT_EQ(is.remaining(), 0u);
}

// 40 + 1024 + 124 x 314 = 40000 bytes: moved as 16384, 16384 and 7232.
TEST(DibBlock, FortyThousandBytesGoInPieces) {
    const std::vector<std::uint8_t> bytes = packed8(124, 314);
    ASSERT_EQ(bytes.size(), 40000u);
    TDib dib(bytes);
    ASSERT_TRUE(dib.IsOK());

    PieceDevice out;
    {
        opstream os(out, kStreamVer, false);
        writePackedDib(os, &dib);
        ASSERT_TRUE(os.good());
    }
    // The count travels as one write of 4 bytes, and the last piece carries what is left: 40000 -
    // 2 x 16384 = 7232.
    EXPECT_EQ(out.writes, (std::vector<std::size_t>{4, 16384, 16384, 7232}));
    EXPECT_EQ(out.bytes(), u32(40000) + bytes);

    PieceDevice in(out.bytes());
    ipstream is(in, kStreamVer);
    // Declared before the picture on purpose. Locals are destroyed in reverse order, so the
    // picture that points into this memory goes first.
    DibMemory block;
    auto back = readPackedDib(is, block);
    ASSERT_TRUE(back && back->IsOK());
    EXPECT_EQ(in.reads, (std::vector<std::size_t>{4, 16384, 16384, 7232}));
    ASSERT_TRUE(block);
    EXPECT_EQ(back->Data(), GlobalLock(block.get())) << "the picture borrows the caller's block";
    GlobalUnlock(block.get());
    EXPECT_EQ(GlobalSize(block.get()), 40000u);
    EXPECT_EQ(back->BlockSize(), 40000u);
    EXPECT_EQ(std::memcmp(back->Data(), bytes.data(), bytes.size()), 0);

    // Written again, the same bytes.
    MemoryDevice again;
    {
        opstream os(again, kStreamVer, false);
        writePackedDib(os, back.get());
    }
    EXPECT_EQ(again.bytes(), out.bytes());
}

// A block may be longer than the picture it holds: its whole size is the count.
TEST(DibBlock, ALongerBlockKeepsItsSize) {
    std::vector<std::uint8_t> block = packed8(3, 2);
    // The picture takes 40 + 1024 + 2 rows of 4 bytes = 1072 bytes. Five filler bytes make the
    // block 1077, and that is the count that must be stored.
    block.resize(block.size() + 5, 0xAB);
    TDib borrowed(block.data(), block.size());
    MemoryDevice out;
    {
        opstream os(out, kStreamVer, false);
        writePackedDib(os, &borrowed);
    }
    EXPECT_EQ(out.bytes(), u32(static_cast<std::uint32_t>(block.size())) + block);

    MemoryDevice in(out.bytes());
    ipstream is(in, kStreamVer);
    // Taken before the read and compared while the bitmap is still alive, so the bitmap cannot be
    // depending on a global block left behind by the read.
    const std::size_t live = platform::win::globalBlockCount();
    auto bitmap = readPackedDibBitmap(is, nullptr);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(platform::win::globalBlockCount(), live) << "the block is freed with the picture";
    EXPECT_EQ(bitmap->Size(), TSize(3, 2));
    TMemoryDC dc;
    dc.SelectObject(*bitmap);
    // Pixel (1, 0) has index 7: blue 7, green 248, red 3.
    EXPECT_EQ(dc.GetPixel(1, 0), RGB(3, 248, 7));
    // Pixel (2, 1) is entry 1 x 3 + 2 = 5 of the index list, so its value is 35: blue 35, green
    // 220, red 17. It lies in the second row, so wrong padding or a flipped row order would change
    // it.
    EXPECT_EQ(dc.GetPixel(2, 1), RGB(17, 220, 35));
}

// A count beyond the bytes left fails the stream before anything is allocated.
TEST(DibBlock, AShortBlockIsRefused) {
    const std::vector<std::uint8_t> pic = packed8(4, 4);
    // The picture has 1080 bytes, so 1081 is too long by just one. The other count is the largest
    // 32-bit value, which would wrap if something were added to it or turn into -1 if taken as
    // signed.
    for (std::uint32_t count : {static_cast<std::uint32_t>(pic.size() + 1), 0xFFFFFFFFu}) {
        MemoryDevice in(u32(count) + pic);
        ipstream is(in, kStreamVer);
        DibMemory block;
        EXPECT_EQ(readPackedDib(is, block), nullptr) << count;
        EXPECT_FALSE(block);
        EXPECT_TRUE(is.fail());
    }
}

// A block whose header promises more than the block holds gives no picture;
// its bytes are passed over, so the next field is read in step.
TEST(DibBlock, AHeaderThatLiesGivesNoPicture) {
    // A case spoils one header field of a valid 4 x 4 picture. The lambdas capture nothing, so
    // they convert to plain function pointers. The colour count 0x40000000 is chosen with care:
    // times 4 bytes it is 2^32, which becomes 0 in 32-bit arithmetic and would slip past a check
    // done in that width.
    struct Case {
        const char* what;
        void (*lie)(BITMAPINFOHEADER&);
    } cases[] = {
        {"header size beyond the block", [](BITMAPINFOHEADER& h) { h.biSize = 0x10000; }},
        {"header size too small", [](BITMAPINFOHEADER& h) { h.biSize = 12; }},
        {"colour table beyond the block", [](BITMAPINFOHEADER& h) { h.biClrUsed = 0x40000000; }},
        {"more rows than bits", [](BITMAPINFOHEADER& h) { h.biHeight = 400; }},
        {"wider than the bits", [](BITMAPINFOHEADER& h) { h.biWidth = 1 << 20; }},
        {"unknown depth", [](BITMAPINFOHEADER& h) { h.biBitCount = 7; }},
        {"unknown compression", [](BITMAPINFOHEADER& h) { h.biCompression = 9; }},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> pic = packed8(4, 4);
        // A packed picture begins with its header, so the header can be changed in place.
        c.lie(*reinterpret_cast<BITMAPINFOHEADER*>(pic.data()));
        // The stored count stays truthful and only the header lies. The word behind the picture
        // serves as a marker for where the stream stands after the refusal.
        const std::vector<std::uint8_t> bytes =
            u32(static_cast<std::uint32_t>(pic.size())) + pic + u32(0xC0FFEE);
        // Both readers must refuse in the same way, so each runs on a fresh device and stream over
        // the same bytes.
        for (bool asBitmap : {false, true}) {
            const std::size_t live = platform::win::globalBlockCount();
            MemoryDevice in(bytes);
            ipstream is(in, kStreamVer);
            DibMemory block;
            if (asBitmap)
                EXPECT_EQ(readPackedDibBitmap(is, nullptr), nullptr) << c.what;
            else
                EXPECT_EQ(readPackedDib(is, block), nullptr) << c.what;
            EXPECT_FALSE(block);
            // The refused bytes may have been read into a global block. An unchanged count shows
            // that none was left allocated.
            EXPECT_EQ(platform::win::globalBlockCount(), live) << c.what;
            // The marker comes out right only if exactly the counted bytes were consumed, neither
            // fewer nor more.
            EXPECT_EQ(is.readWord32(), 0xC0FFEEu) << c.what;
            EXPECT_TRUE(is.good());
        }
    }
    // Fewer bytes than a header.
    MemoryDevice in(u32(3) + std::vector<std::uint8_t>{40, 0, 0});
    ipstream is(in, kStreamVer);
    DibMemory block;
    EXPECT_EQ(readPackedDib(is, block), nullptr);
    EXPECT_TRUE(is.good());
}

// A record holding a picture between two pointers to one object: reading the
// block moves through its bytes without starting a new numbering run, so the
// back-reference after it still finds the object.
struct Tag : TStreamableBase {
    std::uint32_t value = 0;
    // Must match the name registered in the test below, since the reader finds the factory by it.
    const char* streamableName() const override { return "PictureTestTag"; }
    void Read(ipstream& is, std::uint32_t) override { value = is.readWord32(); }
    void Write(opstream& os) const override { os.writeWord32(value); }
};

TEST(DibBlock, ABlockBetweenObjectsKeepsTheirNumbering) {
    // The class has to be registered before the first object is read, and the registration object
    // stays in scope for the whole test.
    TStreamableClass reg("PictureTestTag", [] { return static_cast<TStreamableBase*>(new Tag); });
    Tag tag;
    tag.value = 42;
    TDib dib(packed8(5, 5));
    MemoryDevice out;
    {
        opstream os(out);
        os.writeObjectPointer(&tag);
        writePackedDib(os, &dib);
        // The same address a second time is stored as a reference to the first object, not as
        // another copy.
        os.writeObjectPointer(&tag);
    }
    MemoryDevice in(out.bytes());
    ipstream is(in);
    std::unique_ptr<Tag> first(is.readPointer<Tag>());
    DibMemory block;
    auto back = readPackedDib(is, block);
    // Kept as a raw pointer because it is the object that first already owns. A second unique_ptr
    // would delete it twice.
    Tag* again = is.readPointer<Tag>();
    ASSERT_TRUE(first && back && is.good());
    EXPECT_EQ(again, first.get());
    EXPECT_EQ(first->value, 42u);
}

} // namespace
