#pragma once
// The parts of a rich-text topic besides its style tables: pictures,
// paragraphs and cross-references.

#include "platform/bids/objstrm.h"
#include "platform/gdi/wingdi.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A packed device-independent bitmap (info header, colour table, pixel bits)
// whose layout has been checked against its size, so it can be drawn safely.
class PackedDib {
public:
    // Null when the bytes do not hold a whole, supported bitmap.
    static std::unique_ptr<PackedDib> fromPacked(std::vector<std::uint8_t> bytes);
    // From the bytes of a .bmp file (file header first).
    static std::unique_ptr<PackedDib> fromFile(std::string_view fileBytes);

    const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(bytes_.data()); }
    const void* bits() const { return bytes_.data() + bitsOffset_; }
    int width() const { return info()->bmiHeader.biWidth; }
    int height() const;
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t bitsOffset_ = 0;
};

// The DIB block of a record: u32 byte count (0 = no picture), then the packed
// bitmap. A block that does not hold a valid bitmap is passed over and gives
// no picture; a count beyond the bytes left fails the stream.
std::unique_ptr<PackedDib> readDibBlock(ipstream& is);
void writeDibBlock(opstream& os, const PackedDib* dib);

class TextImage : public TStreamableBase {
public:
    static constexpr const char* kClassName = "TextImage";
    static TStreamableBase* build() { return new TextImage; }

    std::int16_t reserved1 = 0, reserved2 = 0;
    std::unique_ptr<PackedDib> dib;

    const char* streamableName() const override { return kClassName; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;
};

class TextImageList : public TStreamableBase {
public:
    static constexpr const char* kClassName = "TextImageList";
    static TStreamableBase* build() { return new TextImageList; }

    std::uint16_t count() const { return static_cast<std::uint16_t>(items_.size()); }
    // The picture of entry i, null outside the list or when it has none.
    const PackedDib* getImage(int i) const;
    // Reads a bitmap file (DOS path) into a new entry and returns its index;
    // -1 with "Cannot open bitmap file: %s" reported when it cannot be read.
    int addImage(const char* fileName);
    // Adds a picture already in memory; returns its index.
    int addImage(std::unique_ptr<PackedDib> dib);

    const char* streamableName() const override { return kClassName; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

private:
    std::vector<std::unique_ptr<TextImage>> items_;
};

// One paragraph: a byte text with 3-byte inline codes, no NUL inside.
class Paragraph : public TStreamableBase {
public:
    static constexpr const char* kClassName = "Paragraph";
    static TStreamableBase* build() { return new Paragraph; }
    Paragraph() = default;
    explicit Paragraph(std::string_view t) { addText(t); }

    std::string text;
    Paragraph* next = nullptr; // borrowed link; the topic owns the chain

    std::uint16_t length() const { return static_cast<std::uint16_t>(text.size()); }
    // Appends the bytes up to a NUL, if any.
    void addText(std::string_view t);
    void addChar(char c) {
        if (c != 0)
            text.push_back(c);
    }

    const char* streamableName() const override { return kClassName; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;
};

class CrossRef : public TStreamableBase {
public:
    static constexpr const char* kClassName = "CrossRef";
    static TStreamableBase* build() { return new CrossRef; }
    CrossRef() = default;
    CrossRef(std::string n, int num) : name(std::move(n)), number(static_cast<std::int16_t>(num)) {}

    std::string name; // target topic key, or the object a pop-up shows
    std::int16_t number = 0;

    const char* streamableName() const override { return kClassName; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;
};

class RefTable : public TStreamableBase {
public:
    static constexpr const char* kClassName = "RefTable";
    static TStreamableBase* build() { return new RefTable; }

    std::uint16_t count() const { return static_cast<std::uint16_t>(items_.size()); }
    const CrossRef* getRef(int i) const {
        return i >= 0 && i < static_cast<int>(items_.size()) ? items_[i].get() : nullptr;
    }
    // Appends (owned); returns the new count, which is the reference's number
    // in hot-spot codes.
    int addRef(CrossRef* r);

    const char* streamableName() const override { return kClassName; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

private:
    std::vector<std::unique_ptr<CrossRef>> items_;
};
