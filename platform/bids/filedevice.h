#pragma once
// A byte device on a file opened through the layer's DOS-path file API, with
// one buffer that serves reads and gathers writes.

#include "platform/bids/device.h"
#include "platform/result.h"
#include "platform/rtl/file.h"

#include <string_view>

namespace platform::bids {

class FileDevice : public ByteDevice {
public:
    static constexpr std::size_t kDefaultBuffer = 32766;

    // Read opens an existing file read-only; ReadWrite makes a missing file and
    // never shortens one; Create truncates.
    static Result<FileDevice> open(std::string_view dosPath, rtl::OpenMode mode,
                                   std::size_t bufferSize = kDefaultBuffer);

    FileDevice(FileDevice&&) noexcept = default;
    FileDevice& operator=(FileDevice&&) noexcept = default;
    ~FileDevice() override;

    std::size_t read(void* dst, std::size_t n) override;
    std::size_t write(const void* src, std::size_t n) override;
    bool seek(std::uint64_t pos) override;
    std::uint64_t tell() const override { return pos_; }
    std::uint64_t size() const override { return size_; }
    bool flush() override;
    // Flushes and closes; reports a failed write.
    Result<void> close();

private:
    FileDevice(rtl::File f, bool writable, std::uint64_t size, std::size_t bufferSize);
    bool fill();

    rtl::File file_;
    bool writable_ = false;
    std::uint64_t size_ = 0;
    std::uint64_t pos_ = 0;
    std::vector<std::uint8_t> buf_;
    std::uint64_t bufStart_ = 0; // file offset of buf_[0]
    std::size_t bufLen_ = 0;     // valid bytes read into buf_
    bool dirty_ = false;         // buf_[0..bufLen_) holds unwritten bytes
    bool broken_ = false;        // a write to the file failed
};

} // namespace platform::bids
