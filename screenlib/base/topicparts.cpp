#include "screenlib/base/topicparts.h"

#include "platform/debug.h"
#include "platform/gdi/dib.h"
#include "platform/rtl/file.h"
#include "screenlib/base/dibblock.h"
#include "screenlib/base/owned_read.h"

#include <cstdlib>

// --- PackedDib

int PackedDib::height() const {
    const LONG h = info()->bmiHeader.biHeight;
    // A negative biHeight marks a top-down bitmap; -200 and 200 both mean 200 rows.
    return h < 0 ? -h : h;
}

std::unique_ptr<PackedDib> PackedDib::fromPacked(std::vector<std::uint8_t> bytes) {
    // The layer's check: header, colour table and bits must lie in the block.
    auto layout = platform::gdi::parsePackedDib(bytes.data(), bytes.size());
    if (!layout)
        return nullptr;
    auto d = std::unique_ptr<PackedDib>(new PackedDib);
    // Must come before the move, which takes the block away from bytes. An offset is kept instead
    // of a pointer, so bits() always counts from the block that bytes_ owns.
    d->bitsOffset_ = static_cast<std::size_t>(layout->bits - bytes.data());
    d->bytes_ = std::move(bytes);
    return d;
}

std::unique_ptr<PackedDib> PackedDib::fromFile(std::string_view file) {
    auto packed = platform::gdi::packedFromBmpFile(file);
    if (!packed)
        return nullptr;
    return fromPacked(std::move(*packed));
}

std::unique_ptr<PackedDib> readDibBlock(ipstream& is) {
    const std::uint32_t n = readDibCount(is);
    if (n == 0)
        return nullptr;
    std::vector<std::uint8_t> bytes(n);
    // The whole block is taken in before it is judged, so a bad bitmap still leaves the stream at
    // the next field.
    if (!readDibBytes(is, bytes.data(), n))
        return nullptr;
    return PackedDib::fromPacked(std::move(bytes));
}

void writeDibBlock(opstream& os, const PackedDib* dib) {
    writeDibBytes(os, dib ? dib->bytes().data() : nullptr, dib ? dib->bytes().size() : 0);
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
        if (auto bytes = platform::rtl::readWholeFile(fileName, platform::gdi::kMaxBmpFileSize))
            dib = PackedDib::fromFile(*bytes);
    }
    if (!dib) {
        platform::warning("Cannot open bitmap file: %s", fileName ? fileName : "");
        return -1;
    }
    return addImage(std::move(dib));
}

int TextImageList::addImage(std::unique_ptr<PackedDib> dib) {
    // At most 32767 entries, so the highest index is 32766. A null dib is accepted and makes an
    // entry without a picture.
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
    // Without a NUL, find gives npos and substr takes the whole text.
    const std::size_t nul = t.find('\0');
    text.append(t.substr(0, nul));
}

void Paragraph::Read(ipstream& is, std::uint32_t) {
    readCountedText(is, text);
}

void Paragraph::Write(opstream& os) const {
    writeCountedText(os, text);
}

// --- cross-references

void CrossRef::Read(ipstream& is, std::uint32_t) {
    // The word is read unsigned and the cast restores the sign: 0xFFFF becomes -1. Write casts the
    // other way.
    number = static_cast<std::int16_t>(is.readWord16());
    name = readNameText(is);
}

void CrossRef::Write(opstream& os) const {
    os.writeWord16(static_cast<std::uint16_t>(number));
    writeNameText(os, name);
}

// Takes ownership even when it refuses r, hence the delete. The first reference gets number 1 but
// sits at index 0, so number n is found with getRef(n - 1).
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
