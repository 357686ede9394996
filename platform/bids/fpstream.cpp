/*
 * Ties a FileDevice held in file_ to the object streams. open() first drops the previous file,
 * then lets the base class handle the version marker through the new device; close() detaches the
 * device and leaves the stream failed.
 */
#include "platform/bids/fpstream.h"

using platform::bids::FileDevice;
namespace rtl = platform::rtl;

bool ifpstream::open(std::string_view dosPath, std::size_t bufferSize) {
    close();
    auto dev = FileDevice::open(dosPath, rtl::OpenMode::Read, bufferSize);
    if (!dev) {
        ipstream::open(nullptr);
        return false;
    }
    file_.emplace(std::move(*dev));
    ipstream::open(&*file_);
    return true;
}

void ifpstream::close() {
    if (file_) {
        (void)file_->close();
        file_.reset();
    }
    attach(nullptr);
    setFailed();
}

bool ofpstream::open(std::string_view dosPath) {
    close();
    auto dev = FileDevice::open(dosPath, rtl::OpenMode::ReadWrite);
    if (!dev) {
        opstream::open(nullptr);
        return false;
    }
    file_.emplace(std::move(*dev));
    opstream::open(&*file_);
    return good();
}

bool ofpstream::close() {
    bool ok = true;
    if (file_) {
        // A stream that already failed skips the explicit close; reset() then flushes through the
        // device's destructor.
        ok = good() && file_->close().ok();
        file_.reset();
    }
    attach(nullptr);
    setFailed();
    return ok;
}
