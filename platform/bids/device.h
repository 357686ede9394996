#pragma once
// Byte devices under the persistent streams: a seekable sequence of bytes that
// a stream reads and writes. Memory and file devices implement it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::bids {

class ByteDevice {
public:
    virtual ~ByteDevice() = default;
    // Copies up to n bytes to dst; returns how many were read (short at the end).
    virtual std::size_t read(void* dst, std::size_t n) = 0;
    // Writes n bytes at the position, overwriting or extending; returns how many were written.
    virtual std::size_t write(const void* src, std::size_t n) = 0;
    // Absolute position from the first byte; positions past the end are refused for reading devices.
    virtual bool seek(std::uint64_t pos) = 0;
    virtual std::uint64_t tell() const = 0;
    virtual std::uint64_t size() const = 0;
    virtual bool flush() { return true; }
    std::uint64_t remaining() const {
        const std::uint64_t s = size(), p = tell();
        return p < s ? s - p : 0;
    }
};

// Bytes in memory. Either owns its buffer or works on a borrowed vector,
// which then grows as it is written.
class MemoryDevice : public ByteDevice {
public:
    MemoryDevice() : buf_(&own_) {}
    explicit MemoryDevice(std::vector<std::uint8_t> bytes) : own_(std::move(bytes)), buf_(&own_) {}
    // Borrows `bytes`, which must outlive the device.
    static MemoryDevice borrowing(std::vector<std::uint8_t>& bytes) {
        MemoryDevice d;
        d.buf_ = &bytes;
        return d;
    }
    MemoryDevice(MemoryDevice&& o) noexcept
        : own_(std::move(o.own_)), buf_(o.buf_ == &o.own_ ? &own_ : o.buf_), pos_(o.pos_) {}
    MemoryDevice(const MemoryDevice&) = delete;
    MemoryDevice& operator=(const MemoryDevice&) = delete;

    std::size_t read(void* dst, std::size_t n) override;
    std::size_t write(const void* src, std::size_t n) override;
    bool seek(std::uint64_t pos) override;
    std::uint64_t tell() const override { return pos_; }
    std::uint64_t size() const override { return buf_->size(); }

    const std::vector<std::uint8_t>& bytes() const { return *buf_; }

private:
    std::vector<std::uint8_t> own_;
    std::vector<std::uint8_t>* buf_; // &own_ or borrowed
    std::size_t pos_ = 0;
};

} // namespace platform::bids
