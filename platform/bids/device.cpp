#include "platform/bids/device.h"

#include <algorithm>
#include <cstring>

namespace platform::bids {

std::size_t MemoryDevice::read(void* dst, std::size_t n) {
    const std::size_t avail = pos_ < buf_->size() ? buf_->size() - pos_ : 0;
    const std::size_t k = std::min(n, avail);
    if (k)
        std::memcpy(dst, buf_->data() + pos_, k);
    pos_ += k;
    return k;
}

std::size_t MemoryDevice::write(const void* src, std::size_t n) {
    if (n == 0)
        return 0;
    if (buf_->size() < pos_ + n)
        buf_->resize(pos_ + n);
    std::memcpy(buf_->data() + pos_, src, n);
    pos_ += n;
    return n;
}

bool MemoryDevice::seek(std::uint64_t pos) {
    // Seeking past the end is allowed: a later write fills the gap with zeros.
    if (pos > (std::uint64_t{1} << 40))
        return false;
    pos_ = static_cast<std::size_t>(pos);
    return true;
}

} // namespace platform::bids
