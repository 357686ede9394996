/*
 * Encodes primitives, strings, object records and object pointers onto a byte device. All output
 * funnels into writeBytes, so once a write comes up short or a value does not fit, the failed flag
 * turns later writes into no-ops. A record calls the object's own Write, which calls back into
 * this stream for nested objects. Objects are known by address for the length of a run, so they
 * must stay alive until it ends: another object at a reused address would be written as a
 * reference to the old one.
 */
#include "platform/bids/objstrm.h"

#include "platform/debug.h"

#include <cstring>

using platform::bids::ByteDevice;

opstream::opstream(ByteDevice& dev) {
    open(&dev);
}

opstream::opstream(ByteDevice& dev, std::uint32_t version, bool writeMarker) {
    attach(&dev);
    version_ = version;
    newRun();
    if (writeMarker) {
        writeByte(kStreamMarker);
        writeWord32(version);
    }
}

void opstream::open(ByteDevice* dev) {
    attach(dev);
    failed_ = dev == nullptr;
    version_ = kStreamVersion;
    newRun();
    writeByte(kStreamMarker);
    writeWord32(kStreamVersion);
}

void opstream::newRun() {
    written_.clear();
    next_ = 1;
}

void opstream::writeBytes(const void* src, std::size_t n) {
    if (failed_ || !dev_) {
        failed_ = true;
        return;
    }
    // A count of 0 skips the device, so an empty string is its length field alone.
    if (n && dev_->write(src, n) != n)
        failed_ = true;
}

void opstream::writeByte(std::uint8_t v) {
    writeBytes(&v, 1);
}

void opstream::writeWord16(std::uint16_t v) {
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
    writeBytes(b, 2);
}

// Low byte first whatever the host's byte order: 0x101 goes out as 01 01 00 00.
void opstream::writeWord32(std::uint32_t v) {
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                               static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    writeBytes(b, 4);
}

void opstream::writeString(const char* s) {
    if (!s) {
        if (longStrings())
            writeWord32(0xFFFFFFFFu);
        else
            writeByte(0xFF);
        return;
    }
    writeString(std::string_view(s));
}

void opstream::writeString(std::string_view s) {
    if (longStrings()) {
        if (s.size() >= 0xFFFFFFFFu) {
            failed_ = true;
            return;
        }
        writeWord32(static_cast<std::uint32_t>(s.size()));
    } else {
        // 0xFF is the null string: longer texts cannot be written in this form.
        if (s.size() >= 0xFF) {
            failed_ = true;
            return;
        }
        writeByte(static_cast<std::uint8_t>(s.size()));
    }
    writeBytes(s.data(), s.size());
}

void opstream::writeString(const std::optional<std::string>& s) {
    if (s)
        writeString(std::string_view(*s));
    else
        writeString(static_cast<const char*>(nullptr));
}

void opstream::writeObjectPointer(const TStreamableBase* obj) {
    if (!obj) {
        writeByte(0);
        return;
    }
    auto it = written_.find(obj);
    if (it != written_.end()) {
        writeByte(1);
        if (version_ == 0) {
            // A version 0 reference can name numbers up to 65535; object 65536 fails the stream
            // rather than being cut to 0.
            if (it->second > 0xFFFF) {
                failed_ = true;
                return;
            }
            writeWord16(static_cast<std::uint16_t>(it->second));
        } else {
            writeWord32(it->second);
        }
        return;
    }
    writeByte(2);
    writeRecord(*obj);
}

void opstream::writeObject(const TStreamableBase& obj) {
    writeRecord(obj);
}

void opstream::writeRecord(const TStreamableBase& obj) {
    const char* name = obj.streamableName();
    if (!name || !*name || std::strlen(name) > 127) {
        failed_ = true;
        return;
    }
    writeByte('[');
    writeString(name);
    // The number is given before Write runs, so a pointer back to this object from inside its own
    // data becomes a back-reference instead of endless recursion. For an object already in the
    // run, emplace keeps the first number while next_ still advances.
    written_.emplace(&obj, next_++);
    if (version_ != 0)
        writeWord32(obj.classVersion());
    if (!failed_)
        obj.Write(*this);
    writeByte(']');
}

void opstream::seekp(std::uint64_t pos) {
    // The numbering restarts even when the seek then fails.
    newRun();
    if (failed_ || !dev_ || !dev_->seek(pos))
        failed_ = true;
}

bool opstream::flush() {
    if (failed_ || !dev_)
        return false;
    if (!dev_->flush())
        failed_ = true;
    return !failed_;
}

opstream& operator<<(opstream& os, const TResId& id) {
    if (id.IsString()) {
        os.writeWord32(0);
        os.writeString(id.GetString());
    } else {
        os.writeWord32(1);
        os.writeWord32(id.GetInt());
    }
    return os;
}

opstream& operator<<(opstream& os, const TRect& r) {
    // Keeps the low 16 bits and extends their sign: 40000 (0x9C40) is written as 0xFFFF9C40, which
    // is -25536.
    auto put = [&os](LONG v) {
        os.writeWord32(static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(v))));
    };
    put(r.left);
    put(r.top);
    put(r.right);
    put(r.bottom);
    return os;
}
