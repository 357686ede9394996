/*
 * Puts one buffer between a seekable byte stream and a file, holding either bytes read ahead or a
 * run of bytes not yet written, as dirty_ tells. read() refills it through fill(), write() gathers
 * into it, and both go through flush() before the buffer changes its use. seek() moves only pos_,
 * so the file's own position is set just before a transfer.
 */
#include "platform/bids/filedevice.h"

#include <algorithm>
#include <cstring>

namespace platform::bids {

Result<FileDevice> FileDevice::open(std::string_view dosPath, rtl::OpenMode mode, std::size_t bufferSize) {
    auto f = rtl::File::open(dosPath, mode);
    if (!f)
        return fail(f.error());
    auto len = f->length();
    if (!len)
        return fail(len.error());
    return FileDevice(std::move(*f), mode != rtl::OpenMode::Read, *len, bufferSize);
}

FileDevice::FileDevice(rtl::File f, bool writable, std::uint64_t size, std::size_t bufferSize)
    : file_(std::move(f)), writable_(writable), size_(size), buf_(std::max<std::size_t>(bufferSize, 16)) {}

FileDevice::~FileDevice() {
    if (file_.isOpen())
        flush();
}

// Writes out gathered bytes; the buffer then holds nothing.
bool FileDevice::flush() {
    if (dirty_) {
        // Cleared before the write, so a failed run is not tried again; broken_ stays set and
        // makes later flushes and writes fail.
        dirty_ = false;
        if (!file_.seek(static_cast<std::int64_t>(bufStart_)) || !file_.write(buf_.data(), bufLen_))
            broken_ = true;
    }
    bufLen_ = 0;
    return !broken_;
}

bool FileDevice::fill() {
    if (!flush())
        return false;
    bufStart_ = pos_;
    if (!file_.seek(static_cast<std::int64_t>(pos_)))
        return false;
    auto got = file_.read(buf_.data(), buf_.size());
    if (!got)
        return false;
    bufLen_ = *got;
    return bufLen_ > 0;
}

std::size_t FileDevice::read(void* dst, std::size_t n) {
    auto* out = static_cast<std::uint8_t*>(dst);
    std::size_t done = 0;
    while (done < n && pos_ < size_) {
        // Pending bytes are written out before reading. With bufStart_ 100 and bufLen_ 50,
        // position 120 is served from offset 20, while 150 needs a fill().
        if (dirty_ || pos_ < bufStart_ || pos_ >= bufStart_ + bufLen_) {
            if (!fill())
                break;
        }
        const std::size_t off = static_cast<std::size_t>(pos_ - bufStart_);
        const std::size_t k = std::min(n - done, bufLen_ - off);
        std::memcpy(out + done, buf_.data() + off, k);
        done += k;
        pos_ += k;
    }
    return done;
}

// Counted bytes may still be only in the buffer, so a disk error can show up as late as flush() or
// close().
std::size_t FileDevice::write(const void* src, std::size_t n) {
    if (!writable_ || broken_)
        return 0;
    const auto* in = static_cast<const std::uint8_t*>(src);
    std::size_t done = 0;
    while (done < n) {
        // Gather only bytes that continue the pending run.
        if (!dirty_ || pos_ != bufStart_ + bufLen_ || bufLen_ == buf_.size()) {
            if (!flush())
                return done;
            bufStart_ = pos_;
            dirty_ = true;
        }
        const std::size_t k = std::min(n - done, buf_.size() - bufLen_);
        std::memcpy(buf_.data() + bufLen_, in + done, k);
        bufLen_ += k;
        done += k;
        pos_ += k;
        size_ = std::max(size_, pos_);
    }
    return done;
}

bool FileDevice::seek(std::uint64_t pos) {
    if (pos > size_ && !writable_)
        return false;
    // Past the end, size_ stays as it is until a write.
    pos_ = pos;
    return true;
}

Result<void> FileDevice::close() {
    if (!file_.isOpen())
        return {};
    const bool ok = flush();
    auto r = file_.close();
    if (!ok)
        return fail("write failed");
    return r;
}

} // namespace platform::bids
