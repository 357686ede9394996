#include "screenlib/base/resfile.h"

#include "platform/debug.h"

#include <cstring>

namespace {

constexpr char kSignature[4] = {'F', 'B', 'P', 'R'};

std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

} // namespace

TResourceFile::TResourceFile(const char* name, RESOPEN mode) {
    if (!name || !*name || (mode != RESREAD && mode != RESWRITE))
        return;
    name_ = name;
    mode_ = mode;

    openReader(kReadBuffer);
    // Every writing stream puts its marker at 0: only a new or empty file, or
    // one that begins with that very marker, takes records. Any other start
    // (an image holding the header, a stream of another version) would be
    // overwritten, or read back in the wrong widths.
    const bool fresh = !in_->is_open() || (in_->tellg() == 0 && in_->remaining() == 0);
    writable_ = fresh || (in_->good() && in_->tellg() == 5 && in_->getVersion() == kStreamVersion);
    if (mode == RESWRITE && fresh) {
        // Makes a missing file and puts the marker at 0. A file that cannot be
        // made is read as it is.
        out_ = std::make_unique<ofpstream>(name_);
        out_.reset();
        openReader(kReadBuffer);
    }
    // 5 after a marker, else 0.
    const std::uint64_t candidate = in_->good() ? in_->tellg() : mode == RESWRITE ? 5 : 0;
    findHeader(candidate);
    if (!index_)
        index_ = std::make_unique<TResourceCollection>();
    if (mode == RESWRITE && writable_) {
        in_.reset();
        openWriter();
    }
}

TResourceFile::~TResourceFile() {
    flush();
}

bool TResourceFile::openReader(std::size_t bufferSize) {
    // Closing the writer writes what it still holds; when that fails, records
    // the index already names are not in the file.
    if (out_ && !out_->close())
        lost_ = true;
    out_.reset();
    in_ = std::make_unique<ifpstream>(name_, bufferSize);
    return in_->good();
}

bool TResourceFile::openWriter() {
    if (!writable_)
        return false;
    in_.reset();
    out_ = std::make_unique<ofpstream>(name_);
    return out_->good();
}

void TResourceFile::findHeader(std::uint64_t candidate) {
    // These values stand on the early returns below: without a header, the origin is the candidate
    // and the first record goes to 12.
    origin_ = static_cast<std::int32_t>(candidate);
    end_ = 12;
    if (!in_ || !in_->good())
        return;
    ipstream& is = *in_;
    std::uint64_t pos = candidate;
    while (true) {
        is.seekg(pos);
        if (!is.good() || is.remaining() < 8)
            return;
        std::uint8_t head[8];
        if (!is.readBytes(head, sizeof head))
            return;
        std::int64_t length = 0;
        if (head[0] == 'M' && head[1] == 'Z') {
            // Image length from its header, computed as the 16-bit program did.
            const std::int64_t lastPage = le16(head + 2), pages = le16(head + 4);
            // With 3 pages and 100 bytes in the last, this is 1536 - 412 = 1124, that is two full
            // pages and 100 bytes. The remainder makes a last-page value of 0 mean a full page:
            // 1536 - 0.
            length = 512 * pages - (512 - lastPage) % 512;
        } else if (head[0] == 'F' && head[1] == 'B') {
            // Leaving the loop here puts the stream 8 bytes past the origin, just where the index
            // position is stored.
            if (std::memcmp(head, kSignature, 4) == 0)
                break;
            // A length field of 100 gives 96 + 16 = 112. The sum is made in 64 bits, so a huge
            // field cannot wrap round before the range check below.
            length = static_cast<std::int64_t>(le32(head + 4) & ~0xFu) + 16;
        } else {
            return;
        }
        // A step of zero or less would search the same place for ever or go backwards.
        if (length <= 0)
            return;
        pos += static_cast<std::uint64_t>(length);
        if (pos > 0x7FFFFFFF)
            return;
    }
    // Found at pos: the header's index position names the index.
    const std::uint32_t indexPos = is.readWord32();
    if (!is.good())
        return;
    // The found origin is kept even if the index position proves bad. end_ is then still 12, so a
    // later write starts again at the first record's place.
    origin_ = static_cast<std::int32_t>(pos);
    if (indexPos < 12 || indexPos > 0x7FFFFFFF) {
        platform::warning("record file %s: bad index position", name_.c_str());
        return;
    }
    is.seekg(pos + indexPos);
    if (!is.good()) {
        // Past the end: records written later must not land far beyond it.
        platform::warning("record file %s: index position past the end", name_.c_str());
        return;
    }
    // Set before the index is read: if that fails, later records start at the index's place and
    // leave the bytes before it alone.
    end_ = static_cast<std::int32_t>(indexPos);
    bool isNew = false;
    TStreamableBase* p = is.readObjectPointer(&isNew);
    // Only an object created by this read may be owned here. It goes to index_ when it has the
    // right type and was read whole, and is deleted below otherwise.
    auto* found = isNew ? dynamic_cast<TResourceCollection*>(p) : nullptr;
    if (found && is.good()) {
        index_.reset(found);
        return;
    }
    if (isNew)
        delete p;
    platform::warning("record file %s: the index cannot be read", name_.c_str());
}

ipstream* TResourceFile::seekRecord(const char* key) {
    int i = 0;
    if (mode_ == RESNONE || !index_ || !index_->searchKey(key, i))
        return nullptr;
    if (out_)
        openReader(kSwitchBuffer); // closing the writer flushes it
    else if (!in_)
        openReader(kReadBuffer);
    if (!in_->is_open())
        return nullptr;
    // A broken record read before must not stop this one.
    in_->clear();
    in_->seekg(0);
    // Stored positions count from the origin: with origin 5, position 12 is byte 17 of the file.
    in_->seekg(static_cast<std::uint64_t>(origin_) + static_cast<std::uint32_t>(index_->Get(i)->position));
    return in_->good() ? in_.get() : nullptr;
}

bool TResourceFile::writeRecord(const char* key, const std::function<void(opstream&)>& write) {
    if (mode_ == RESNONE || !key || !index_ || lost_)
        return false;
    // The marker at 0 would overwrite a header that starts the file, or the
    // start of a file that does not begin with it.
    if (origin_ < 5 || !writable_) {
        platform::warning("record file %s: not a file this writer can add to, not written", name_.c_str());
        return false;
    }
    if (!out_ && !openWriter())
        return false;
    if (!out_->is_open())
        return false;
    out_->clear();
    int i = 0;
    TResourceItem* item = index_->searchKey(key, i) ? index_->Get(i) : nullptr;
    const std::int32_t position = end_;
    out_->seekp(static_cast<std::uint64_t>(origin_) + static_cast<std::uint32_t>(position));
    write(*out_);
    const std::uint64_t at = out_->tellp();
    if (!out_->good() || at - static_cast<std::uint64_t>(origin_) > 0x7FFFFFFF) {
        // The index still names the old record (if any); what was written past
        // the end of the records is overwritten by the next record or the index.
        changed_ = 1;
        return false;
    }
    if (!item) {
        auto fresh = std::make_unique<TResourceItem>(key);
        item = fresh.get();
        if (!index_->Add(std::move(fresh)))
            return false;
    }
    end_ = static_cast<std::int32_t>(at - static_cast<std::uint64_t>(origin_));
    item->position = position;
    item->size = end_ - position;
    changed_ = 1;
    return true;
}

bool TResourceFile::flush() {
    if (!changed_ || mode_ == RESNONE)
        return true;
    if (lost_)
        return false; // an index naming lost records is not written
    if (!out_ && !openWriter())
        return false;
    opstream& os = *out_;
    os.seekp(static_cast<std::uint64_t>(origin_) + static_cast<std::uint32_t>(end_));
    os.writeObjectPointer(index_.get());
    const std::uint64_t size = os.tellp() - static_cast<std::uint64_t>(origin_) - 8;
    os.seekp(static_cast<std::uint64_t>(origin_));
    os.writeBytes(kSignature, 4);
    os.writeWord32(static_cast<std::uint32_t>(size));
    os.writeWord32(static_cast<std::uint32_t>(end_));
    if (!os.flush())
        return false;
    changed_ = 0;
    return true;
}

std::optional<std::string> TResourceStringFile::getString(int n) {
    ipstream* is = seekRecord(std::to_string(n).c_str());
    if (!is)
        return std::nullopt;
    const std::uint32_t len = is->readWord32();
    if (!is->good() || len > is->remaining())
        return std::nullopt;
    std::string text(len, '\0');
    if (!is->readBytes(text.data(), len))
        return std::nullopt;
    // The text ends at its first NUL, as a C string would.
    text.resize(std::strlen(text.c_str()));
    return text;
}

bool TResourceStringFile::putString(const char* text, int n) {
    if (!text)
        return false;
    const std::size_t len = std::strlen(text);
    // The terminator is not stored; getString adds it back. The lambda may capture by reference
    // because writeRecord runs it before returning.
    return writeRecord(std::to_string(n).c_str(), [&](opstream& os) {
        os.writeWord32(static_cast<std::uint32_t>(len));
        os.writeBytes(text, len);
    });
}
