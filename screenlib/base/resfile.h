#pragma once
// Keyed record files: one persistent stream holding a header, records one
// after another and, at the end, an index from key to record position.
//
//   0          3A 01 01 00 00     version marker
//   origin     "FBPR"             header; positions count from here
//   origin+4   u32                bytes from origin+8 to the end of the index
//   origin+8   u32                index position
//   origin+12  records...         the first record written goes to 12
//   index      object pointer to a TResourceCollection
//
// The header may come after an "MZ" image or other "FB" blocks; the first
// "FBPR" is the origin. Records are read and written by the subclasses;
// the index reaches the file on flush (and on destruction).

#include "platform/bids/fpstream.h"
#include "screenlib/base/resindex.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

enum RESOPEN { RESNONE = 0, RESREAD = 1, RESWRITE = 2 };

class TResourceFile {
public:
    static constexpr std::size_t kReadBuffer = 32766;
    static constexpr std::size_t kSwitchBuffer = 4096; // after a switch from writing

    // Opens the file. Reading opens it read-only and never makes or changes
    // it; writing makes a missing file. Records are only added to a new or
    // empty file or to one that begins with the writing stream's own marker;
    // any other file is left as it is and every put fails. A null or empty
    // name, or RESNONE, opens nothing.
    TResourceFile(const char* name, RESOPEN mode);
    virtual ~TResourceFile();
    TResourceFile(const TResourceFile&) = delete;
    TResourceFile& operator=(const TResourceFile&) = delete;

    int count() const { return index_ ? index_->count() : 0; }
    const char* keyAt(int i) const { return index_ ? index_->keyAt(i) : nullptr; }
    const TResourceCollection* index() const { return index_.get(); }
    // Writes the index and the header when a record was written; false when
    // that failed (the file is then still marked changed), and from then on
    // when bytes of a record written before never reached the file.
    bool flush();

    bool isOpen() const { return mode_ != RESNONE; }
    bool changed() const { return changed_ != 0; }
    std::int32_t origin() const { return origin_; }
    std::int32_t recordsEnd() const { return end_; }

protected:
    // The reading stream positioned at the record of `key` in a new numbering
    // run, or null when the key is missing or the file cannot be read.
    ipstream* seekRecord(const char* key);
    // Writes a record for `key` at the end of the records through `write`;
    // the entry then points at it. False when nothing usable was written.
    bool writeRecord(const char* key, const std::function<void(opstream&)>& write);

private:
    void findHeader(std::uint64_t candidate);
    bool openReader(std::size_t bufferSize);
    bool openWriter();

    std::unique_ptr<ifpstream> in_;
    std::unique_ptr<ofpstream> out_;
    std::string name_;
    RESOPEN mode_ = RESNONE;
    std::int16_t changed_ = 0;
    bool writable_ = false; // new, empty, or beginning with this writer's marker
    bool lost_ = false;     // a record's bytes failed to reach the file
    std::int32_t origin_ = 5;
    std::int32_t end_ = 12;
    std::unique_ptr<TResourceCollection> index_;
};

// Plain texts under decimal keys: u32 length and the bytes.
class TResourceStringFile : public TResourceFile {
public:
    using TResourceFile::TResourceFile;
    // A new text, or null when the key is missing or the record is broken.
    std::optional<std::string> getString(int n);
    bool putString(const char* text, int n);
};
