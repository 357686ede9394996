#include "platform/bids/objstrm.h"

#include "platform/debug.h"

#include <cstring>

using platform::bids::ByteDevice;

namespace {
// Nested records deeper than this are taken as a broken file, not a real object.
constexpr int kMaxDepth = 200;
// A longer name makes readString() leave the buffer empty, which readRecord() rejects.
constexpr std::size_t kMaxClassName = 127;
} // namespace

// Trivially destructible, so objects deleted late at exit can still look.
static thread_local ipstream* liveStreams = nullptr;

void platform::bids::forgetStreamed(const TStreamableBase* obj) noexcept {
    for (ipstream* s = liveStreams; s; s = s->nextLive_) {
        auto it = s->numbers_.find(obj);
        if (it == s->numbers_.end())
            continue;
        // The slot is emptied, not removed, so the numbers of later objects stay right and a
        // back-reference to this one gives null.
        if (it->second < s->objects_.size() && s->objects_[it->second] == obj)
            s->objects_[it->second] = nullptr;
        s->numbers_.erase(it);
    }
}

TStreamableBase::~TStreamableBase() {
    platform::bids::forgetStreamed(this);
}

ipstream::ipstream() {
    link();
}

ipstream::ipstream(ByteDevice& dev) {
    link();
    open(&dev);
}

// Does not look for a marker: the caller gives the version, and reading starts at the device's
// present position.
ipstream::ipstream(ByteDevice& dev, std::uint32_t version) {
    link();
    attach(&dev);
    version_ = version;
    newRun();
}

void ipstream::open(ByteDevice* dev) {
    attach(dev);
    failed_ = false;
    version_ = 0;
    newRun();
    if (!dev_) {
        failed_ = true;
        return;
    }
    const std::uint64_t start = dev_->tell();
    std::uint8_t mark = 0;
    if (dev_->read(&mark, 1) == 1 && mark == kStreamMarker) {
        version_ = readWord32();
        return;
    }
    // Without a marker the byte belongs to the data, so it is given back and the version stays 0.
    dev_->seek(start);
}

// forgetStreamed() would walk into freed memory if the stream stayed linked. The list is per
// thread, so a stream has to end on the thread that made it.
ipstream::~ipstream() {
    (prevLive_ ? prevLive_->nextLive_ : liveStreams) = nextLive_;
    if (nextLive_)
        nextLive_->prevLive_ = prevLive_;
}

void ipstream::link() {
    nextLive_ = liveStreams;
    if (nextLive_)
        nextLive_->prevLive_ = this;
    liveStreams = this;
}

void ipstream::newRun() {
    // Slot 0 is a null placeholder, so the first object read gets number 1.
    objects_.assign(1, nullptr);
    numbers_.clear();
}

std::uint8_t ipstream::readByte() {
    std::uint8_t b = 0;
    readBytes(&b, 1);
    return b;
}

std::uint16_t ipstream::readWord16() {
    std::uint8_t b[2];
    readBytes(b, 2);
    // Low byte first: bytes 0x34, 0x12 give 0x1234.
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t ipstream::readWord32() {
    std::uint8_t b[4];
    readBytes(b, 4);
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

bool ipstream::readBytes(void* dst, std::size_t n) {
    if (failed_ || !dev_) {
        failed_ = true;
        std::memset(dst, 0, n);
        return false;
    }
    const std::size_t got = dev_->read(dst, n);
    if (got != n) {
        failed_ = true;
        // A short read leaves no partial bytes behind, so readWord16() and the like return 0 on
        // failure.
        std::memset(dst, 0, n);
        return false;
    }
    return true;
}

bool ipstream::skip(std::uint64_t n) {
    if (failed_ || !dev_ || n > dev_->remaining() || !dev_->seek(dev_->tell() + n)) {
        failed_ = true;
        return false;
    }
    return true;
}

void ipstream::seekg(std::uint64_t pos) {
    // Object numbers start over after a jump, so earlier objects can no longer be referred to; a
    // failure set before stays.
    newRun();
    if (failed_ || !dev_ || !dev_->seek(pos))
        failed_ = true;
}

bool ipstream::readLength(std::uint64_t& len, bool& isNull) {
    isNull = false;
    if (longStrings()) {
        const std::uint32_t n = readWord32();
        // All bits set means a null string, while 0 is an empty one.
        isNull = n == 0xFFFFFFFFu;
        len = isNull ? 0 : n;
    } else {
        const std::uint8_t n = readByte();
        isNull = n == 0xFF;
        len = isNull ? 0 : n;
    }
    if (failed_) {
        isNull = true;
        return false;
    }
    // A length beyond the bytes left is a broken stream, not a huge allocation.
    if (len > remaining()) {
        failed_ = true;
        isNull = true;
        return false;
    }
    return true;
}

std::optional<std::string> ipstream::readStdString() {
    std::uint64_t len = 0;
    bool isNull = false;
    if (!readLength(len, isNull) || isNull)
        return std::nullopt;
    std::string s(static_cast<std::size_t>(len), '\0');
    if (!readBytes(s.data(), s.size()))
        return std::nullopt;
    return s;
}

std::unique_ptr<char[]> ipstream::readString() {
    std::uint64_t len = 0;
    bool isNull = false;
    if (!readLength(len, isNull) || isNull)
        return nullptr;
    auto s = std::make_unique<char[]>(static_cast<std::size_t>(len) + 1);
    if (!readBytes(s.get(), static_cast<std::size_t>(len)))
        return nullptr;
    s[len] = '\0';
    return s;
}

char* ipstream::readString(char* buf, std::size_t size) {
    if (!buf || size == 0)
        return buf;
    buf[0] = '\0';
    std::uint64_t len = 0;
    bool isNull = false;
    if (!readLength(len, isNull) || isNull)
        return buf;
    if (len >= size) {
        // A string that does not fit is passed over whole, not cut, and the stream stays good: a
        // buffer of 8 takes at most 7 characters.
        skip(len);
        return buf;
    }
    if (readBytes(buf, static_cast<std::size_t>(len)))
        buf[len] = '\0';
    else
        buf[0] = '\0';
    return buf;
}

TStreamableBase* ipstream::readObjectPointer(bool* isNew) {
    if (isNew)
        *isNew = false;
    const std::uint8_t tag = readByte();
    if (failed_)
        return nullptr;
    switch (tag) {
    case 0:
        return nullptr;
    case 1: {
        const std::uint32_t n = version_ == 0 ? readWord16() : readWord32();
        if (failed_)
            return nullptr;
        // After two objects the table has three slots, so 0 to 2 are valid.
        if (n >= objects_.size()) {
            platform::warning("stream: back-reference to unknown object %u", n);
            failed_ = true;
            return nullptr;
        }
        return objects_[n];
    }
    case 2: {
        TStreamableBase* obj = readRecord(nullptr);
        if (isNew)
            *isNew = obj != nullptr;
        return obj;
    }
    default:
        failed_ = true;
        return nullptr;
    }
}

bool ipstream::readObject(TStreamableBase& obj) {
    return readRecord(&obj) != nullptr;
}

TStreamableBase* ipstream::readRecord(TStreamableBase* inPlace) {
    if (readByte() != '[' || failed_) {
        failed_ = true;
        return nullptr;
    }
    char name[kMaxClassName + 1];
    readString(name, sizeof name);
    if (failed_ || name[0] == '\0') {
        failed_ = true;
        return nullptr;
    }
    if (depth_ >= kMaxDepth) {
        failed_ = true;
        return nullptr;
    }

    TStreamableBase* obj = inPlace;
    if (inPlace) {
        if (std::strcmp(inPlace->streamableName(), name) != 0) {
            failed_ = true;
            return nullptr;
        }
    } else {
        TBuildFn build = findStreamable(name);
        if (!build) {
            platform::warning("Attempt to stream unregistered type '%s'", name);
            failed_ = true;
            return nullptr;
        }
        try {
            obj = build();
        } catch (...) {
            obj = nullptr;
        }
        if (!obj) {
            failed_ = true;
            return nullptr;
        }
    }

    const std::size_t number = objects_.size();
    objects_.push_back(obj);
    numbers_[obj] = number;
    const std::uint32_t classVersion = version_ == 0 ? 0 : readWord32();
    ++depth_;
    try {
        if (!failed_)
            obj->Read(*this, classVersion);
    } catch (...) {
        platform::warning("stream: reading a '%s' record failed", name);
        failed_ = true;
    }
    --depth_;
    if (readByte() != ']')
        failed_ = true;
    if (!failed_) {
        obj->readFinished();
        return obj;
    }

    // A broken record is a missing object. A seek inside Read may have
    // started a new run, so the slot is only cleared when it is still ours.
    if (number < objects_.size() && objects_[number] == obj)
        objects_[number] = nullptr;
    if (!inPlace)
        delete obj;
    return nullptr;
}

ipstream& operator>>(ipstream& is, TResId& id) {
    const std::uint32_t kind = is.readWord32();
    // A nonzero low half means a numeric id follows, otherwise a string: 0x00010000 selects the
    // string.
    if (kind & 0xFFFF) {
        id = TResId(static_cast<int>(is.readWord32() & 0xFFFF));
    } else {
        auto s = is.readStdString();
        id = s ? TResId(std::move(*s)) : TResId();
    }
    if (is.fail())
        id = TResId();
    return is;
}

ipstream& operator>>(ipstream& is, TRect& r) {
    // Coordinates take 32 bits in the stream but only the low 16 count, with sign: 0x0000FFFF
    // becomes -1.
    auto low = [&is] { return static_cast<LONG>(static_cast<std::int16_t>(is.readWord32() & 0xFFFF)); };
    r.left = low();
    r.top = low();
    r.right = low();
    r.bottom = low();
    return is;
}
