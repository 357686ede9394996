#include "screenlib/base/topicparts.h"

#include "platform/debug.h"
#include "platform/rtl/file.h"
#include "screenlib/base/owned_read.h"

#include <cstdlib>
#include <cstring>

namespace {
template <class T> T loadLE(const std::uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
} // namespace

// --- PackedDib

int PackedDib::height() const {
    const LONG h = info()->bmiHeader.biHeight;
    return h < 0 ? -h : h;
}

std::unique_ptr<PackedDib> PackedDib::fromPacked(std::vector<std::uint8_t> bytes) {
    const std::size_t n = bytes.size();
    if (n < sizeof(BITMAPINFOHEADER))
        return nullptr;
    BITMAPINFOHEADER h;
    std::memcpy(&h, bytes.data(), sizeof h);
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > n || h.biPlanes != 1)
        return nullptr;
    if (h.biWidth < 1 || h.biWidth > 32767 || h.biHeight == 0 || h.biHeight < -32767 || h.biHeight > 32767)
        return nullptr;
    const unsigned bits = h.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return nullptr;
    const bool rle = h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4;
    if (h.biCompression != BI_RGB && !(h.biCompression == BI_RLE8 && bits == 8) &&
        !(h.biCompression == BI_RLE4 && bits == 4))
        return nullptr;
    std::uint64_t colors = h.biClrUsed;
    if (bits <= 8) {
        if (colors == 0)
            colors = 1u << bits;
        if (colors > (1u << bits))
            return nullptr;
    }
    const std::uint64_t offset = h.biSize + colors * 4;
    if (offset > n)
        return nullptr;
    const std::uint64_t stride = ((std::uint64_t(h.biWidth) * bits + 31) / 32) * 4;
    const std::uint64_t rows = h.biHeight < 0 ? -std::int64_t(h.biHeight) : h.biHeight;
    const std::uint64_t need = rle ? h.biSizeImage : stride * rows;
    if (rle && need == 0)
        return nullptr;
    if (need > n - offset)
        return nullptr;
    auto d = std::unique_ptr<PackedDib>(new PackedDib);
    d->bytes_ = std::move(bytes);
    d->bitsOffset_ = static_cast<std::size_t>(offset);
    return d;
}

std::unique_ptr<PackedDib> PackedDib::fromFile(std::string_view file) {
    if (file.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) || file[0] != 'B' || file[1] != 'M')
        return nullptr;
    const auto* p = reinterpret_cast<const std::uint8_t*>(file.data());
    const DWORD offBits = loadLE<DWORD>(p + 10);
    const DWORD hdrSize = loadLE<DWORD>(p + 14);
    const std::size_t body = file.size() - sizeof(BITMAPFILEHEADER);
    if (hdrSize < sizeof(BITMAPINFOHEADER) || hdrSize > body)
        return nullptr;
    BITMAPINFOHEADER h;
    std::memcpy(&h, p + sizeof(BITMAPFILEHEADER), sizeof h);
    std::uint64_t colors = h.biClrUsed;
    if (h.biBitCount <= 8 && colors == 0)
        colors = 1u << (h.biBitCount & 15);
    const std::uint64_t tableEnd = sizeof(BITMAPFILEHEADER) + hdrSize + colors * 4;
    // The pixel bits follow the colour table in the packed form; the file may
    // leave a gap before them.
    const std::uint64_t bitsAt = offBits >= tableEnd ? offBits : tableEnd;
    if (tableEnd > file.size() || bitsAt > file.size())
        return nullptr;
    std::vector<std::uint8_t> packed(p + sizeof(BITMAPFILEHEADER), p + tableEnd);
    packed.insert(packed.end(), p + bitsAt, p + file.size());
    return fromPacked(std::move(packed));
}

std::unique_ptr<PackedDib> readDibBlock(ipstream& is) {
    const std::uint32_t n = is.readWord32();
    if (!is.good() || n == 0)
        return nullptr;
    if (n > is.remaining()) {
        is.setFailed();
        return nullptr;
    }
    std::vector<std::uint8_t> bytes(n);
    if (!is.readBytes(bytes.data(), n))
        return nullptr;
    return PackedDib::fromPacked(std::move(bytes));
}

void writeDibBlock(opstream& os, const PackedDib* dib) {
    if (!dib) {
        os.writeWord32(0);
        return;
    }
    os.writeWord32(static_cast<std::uint32_t>(dib->bytes().size()));
    os.writeBytes(dib->bytes().data(), dib->bytes().size());
}

// --- pictures

void TextImage::Read(ipstream& is, std::uint32_t) {
    reserved1 = readShort32(is);
    reserved2 = readShort32(is);
    dib = readDibBlock(is);
}

void TextImage::Write(opstream& os) const {
    writeShort32(os, reserved1);
    writeShort32(os, reserved2);
    writeDibBlock(os, dib.get());
}

const PackedDib* TextImageList::getImage(int i) const {
    return i >= 0 && i < static_cast<int>(items_.size()) ? items_[i]->dib.get() : nullptr;
}

int TextImageList::addImage(const char* fileName) {
    std::unique_ptr<PackedDib> dib;
    if (fileName && *fileName) {
        if (auto bytes = platform::rtl::readWholeFile(fileName))
            dib = PackedDib::fromFile(*bytes);
    }
    if (!dib) {
        platform::warning("Cannot open bitmap file: %s", fileName ? fileName : "");
        return -1;
    }
    return addImage(std::move(dib));
}

int TextImageList::addImage(std::unique_ptr<PackedDib> dib) {
    if (items_.size() >= 0x7FFF)
        return -1;
    auto img = std::make_unique<TextImage>();
    img->dib = std::move(dib);
    items_.push_back(std::move(img));
    return static_cast<int>(items_.size()) - 1;
}

void TextImageList::Read(ipstream& is, std::uint32_t) {
    readOwnedItems(is, items_);
}
void TextImageList::Write(opstream& os) const {
    writeOwnedItems(os, items_);
}

// --- paragraphs

void Paragraph::addText(std::string_view t) {
    const std::size_t nul = t.find('\0');
    text.append(t.substr(0, nul));
}

void Paragraph::Read(ipstream& is, std::uint32_t) {
    text.clear();
    const std::uint32_t n = is.readWord32();
    if (!countFits(is, n))
        return;
    text.resize(n);
    if (!is.readBytes(text.data(), n)) {
        text.clear();
        return;
    }
    // The text ends at its first NUL, as the drawing code sees it.
    text.resize(std::strlen(text.c_str()));
}

void Paragraph::Write(opstream& os) const {
    os.writeWord32(static_cast<std::uint32_t>(text.size()));
    os.writeBytes(text.data(), text.size());
}

// --- cross-references

void CrossRef::Read(ipstream& is, std::uint32_t) {
    number = static_cast<std::int16_t>(is.readWord16());
    TResId id;
    is >> id;
    name = id.GetString() ? id.GetString() : "";
}

void CrossRef::Write(opstream& os) const {
    os.writeWord16(static_cast<std::uint16_t>(number));
    os << (name.empty() ? TResId() : TResId(name));
}

int RefTable::addRef(CrossRef* r) {
    if (r && items_.size() < 0x7FFF)
        items_.emplace_back(r);
    else
        delete r;
    return count();
}

void RefTable::Read(ipstream& is, std::uint32_t) {
    readOwnedItems(is, items_);
}
void RefTable::Write(opstream& os) const {
    writeOwnedItems(os, items_);
}
