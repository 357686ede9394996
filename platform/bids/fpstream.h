#pragma once
// File streams. ifpstream reads a file opened read-only and consumes its
// version marker; ofpstream opens a file for writing without shortening it
// (making it when missing), starts at offset 0 and writes the marker at once.
// A file that cannot be opened gives a stream that is failed from the start.

#include "platform/bids/filedevice.h"
#include "platform/bids/objstrm.h"

#include <optional>
#include <string_view>

class ifpstream : public ipstream {
public:
    ifpstream() { setFailed(); }
    explicit ifpstream(std::string_view dosPath,
                       std::size_t bufferSize = platform::bids::FileDevice::kDefaultBuffer) {
        open(dosPath, bufferSize);
    }
    bool open(std::string_view dosPath, std::size_t bufferSize = platform::bids::FileDevice::kDefaultBuffer);
    bool is_open() const { return file_.has_value(); }
    void close();

private:
    std::optional<platform::bids::FileDevice> file_;
};

class ofpstream : public opstream {
public:
    ofpstream() { setFailed(); }
    explicit ofpstream(std::string_view dosPath) { open(dosPath); }
    ~ofpstream() override { close(); }
    bool open(std::string_view dosPath);
    bool is_open() const { return file_.has_value(); }
    // Flushes and closes; false when a write failed.
    bool close();

private:
    std::optional<platform::bids::FileDevice> file_;
};
