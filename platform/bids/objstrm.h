#pragma once
// The persistent streams: ipstream reads and opstream writes the primitives,
// object records and object pointers of the stored-object encoding on a byte
// device. The stream version decides three widths:
//
//   version            string length          back-reference  class version
//   0 (no marker)      1 byte, 0xFF = null    u16             absent (0)
//   1 .. 0x100         1 byte, 0xFF = null    u32             u32
//   above 0x100        u32, 0xFFFFFFFF = null u32             u32
//
// Object records are numbered from 1 in each run; every seek starts a run.
// A stream that fails stays failed: reads give 0, null strings and null
// pointers, writes do nothing.

#include "platform/bids/device.h"
#include "platform/bids/streamable.h"
#include "platform/geometry.h"
#include "platform/resid.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class ipstream;
namespace platform::bids {
// Clears `obj` from the numbering runs of this thread's reading streams.
void forgetStreamed(const TStreamableBase* obj) noexcept;
} // namespace platform::bids

constexpr std::uint8_t kStreamMarker = ':';
constexpr std::uint32_t kStreamVersion = 0x101;

class pstream {
public:
    pstream(const pstream&) = delete;
    pstream& operator=(const pstream&) = delete;
    virtual ~pstream() = default;

    bool good() const { return !failed_; }
    bool fail() const { return failed_; }
    bool bad() const { return failed_; }
    bool operator!() const { return failed_; }
    void setFailed() { failed_ = true; }
    // Back to the good state, for a caller that repositions after a failure.
    void clear() { failed_ = dev_ == nullptr; }

    std::uint32_t getVersion() const { return version_; }
    bool longStrings() const { return version_ > 0x100; }

    // Free for stored classes that must know how they are being streamed
    // (the window section's sibling rule); the stream never touches it.
    int& context() { return context_; }

protected:
    pstream() = default;
    void attach(platform::bids::ByteDevice* dev) { dev_ = dev; }

    platform::bids::ByteDevice* dev_ = nullptr; // borrowed
    std::uint32_t version_ = 0;
    bool failed_ = false;
    int context_ = 0;
};

class ipstream : public pstream {
public:
    // Reads on `dev` from its current position, consuming a version marker
    // when one is there (version 0 otherwise).
    explicit ipstream(platform::bids::ByteDevice& dev);
    // Reads bytes known to be of `version`, without a marker.
    ipstream(platform::bids::ByteDevice& dev, std::uint32_t version);
    ~ipstream() override;

    std::uint8_t readByte();
    std::uint16_t readWord16();
    std::uint32_t readWord32();
    // Fills dst completely or fails the stream (dst then zeroed).
    bool readBytes(void* dst, std::size_t n);
    // Passes over n bytes without starting a numbering run.
    bool skip(std::uint64_t n);

    // A string as a new text, or null for a null string (or a failure).
    std::unique_ptr<char[]> readString();
    // The same as a std::string; nullopt for a null string.
    std::optional<std::string> readStdString();
    // Into a caller's buffer of `size` bytes (terminator included). A string
    // that does not fit gives "" and its bytes are passed over, so the fields
    // after it are still read in step. Returns buf.
    char* readString(char* buf, std::size_t size);

    // An object pointer: a new object (owned by the caller), an object read
    // earlier in this run (borrowed), or null. A record of an unregistered
    // class, a bad tag or number, or a broken record gives null and fails the
    // stream.
    // `isNew`, when given, tells whether the result was built from a record.
    TStreamableBase* readObjectPointer(bool* isNew = nullptr);
    // The same, converted to T; an object of another class counts as missing
    // (a new one is deleted).
    template <class T> T* readPointer() {
        bool isNew = false;
        TStreamableBase* p = readObjectPointer(&isNew);
        T* t = dynamic_cast<T*>(p);
        if (!t && isNew)
            delete p;
        return t;
    }
    // An object record read into `obj`, which must be of the record's class.
    bool readObject(TStreamableBase& obj);

    // Absolute position; starts a new numbering run.
    void seekg(std::uint64_t pos);
    std::uint64_t tellg() const { return dev_ ? dev_->tell() : 0; }
    // Bytes left before the end of the device.
    std::uint64_t remaining() const { return dev_ ? dev_->remaining() : 0; }

protected:
    ipstream();
    // For derived streams whose device comes later.
    void open(platform::bids::ByteDevice* dev);

private:
    bool readLength(std::uint64_t& len, bool& isNull);
    TStreamableBase* readRecord(TStreamableBase* inPlace);
    void newRun();

    void link();
    friend void platform::bids::forgetStreamed(const TStreamableBase* obj) noexcept;

    std::vector<TStreamableBase*> objects_; // index 0 is the null object
    // Each object of the run and its number, to clear its slot when it is deleted.
    std::unordered_map<const TStreamableBase*, std::size_t> numbers_;
    int depth_ = 0;
    // The live reading streams of this thread.
    ipstream* prevLive_ = nullptr;
    ipstream* nextLive_ = nullptr;
};

class opstream : public pstream {
public:
    // Writes the version marker ':' 0x101 at the device's position at once.
    explicit opstream(platform::bids::ByteDevice& dev);
    // Encodes as `version`, writing the marker only when asked; for fixtures
    // of older streams.
    opstream(platform::bids::ByteDevice& dev, std::uint32_t version, bool writeMarker);

    void writeByte(std::uint8_t v);
    void writeWord16(std::uint16_t v);
    void writeWord32(std::uint32_t v);
    void writeBytes(const void* src, std::size_t n);
    // Null writes the null string. A string too long for the stream's length
    // field fails the stream.
    void writeString(const char* s);
    void writeString(std::string_view s);
    void writeString(const std::string& s) { writeString(std::string_view(s)); }
    void writeString(const std::optional<std::string>& s);

    // Null, a back-reference to an object already written in this run, or a
    // new record.
    void writeObjectPointer(const TStreamableBase* obj);
    // The object's record in place (it still gets the run's next number).
    void writeObject(const TStreamableBase& obj);

    // Absolute position; starts a new numbering run.
    void seekp(std::uint64_t pos);
    std::uint64_t tellp() const { return dev_ ? dev_->tell() : 0; }
    bool flush();

protected:
    opstream() = default;
    void open(platform::bids::ByteDevice* dev);

private:
    void writeRecord(const TStreamableBase& obj);
    void newRun();

    std::unordered_map<const TStreamableBase*, std::uint32_t> written_;
    std::uint32_t next_ = 1;
};

// Name-or-number: u32 kind (1 number, 0 string), then four bytes holding the
// number or a string. The null id is written as the number 0.
ipstream& operator>>(ipstream& is, TResId& id);
opstream& operator<<(opstream& os, const TResId& id);
// Rectangle: four 32-bit words, each a 16-bit value sign-extended.
ipstream& operator>>(ipstream& is, TRect& r);
opstream& operator<<(opstream& os, const TRect& r);

// Pointers to and references of stored classes, through the object-pointer
// encoding. Reading a pointer gives an object of another class as missing;
// reading a reference fills the object in place from a new record.
template <class T>
requires std::derived_from<T, TStreamableBase> ipstream& operator>>(ipstream& is, T*& p) {
    p = is.readPointer<T>();
    return is;
}
template <class T>
requires std::derived_from<T, TStreamableBase> ipstream& operator>>(ipstream& is, T& obj) {
    if (is.readByte() != 2 || !is.readObject(obj))
        is.setFailed();
    return is;
}
template <class T>
requires std::derived_from<T, TStreamableBase> opstream& operator<<(opstream& os, const T* p) {
    os.writeObjectPointer(p);
    return os;
}
template <class T>
requires std::derived_from<T, TStreamableBase> opstream& operator<<(opstream& os, const T& obj) {
    os.writeObjectPointer(&obj);
    return os;
}
