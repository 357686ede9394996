#pragma once
// The index of a keyed record file: a collection of entries, each giving a
// record's key, position (from the file's origin) and size. Both are stored
// classes ("TResourceCollection", "TResourceItem", version 1).

#include "platform/bids/objstrm.h"

#include <memory>
#include <string>
#include <vector>

class TResourceItem : public TStreamableBase {
public:
    TResourceItem() = default;
    TResourceItem(std::string key, std::int32_t position = 0, std::int32_t size = 0)
        : key(std::move(key)), position(position), size(size) {}

    std::string key;
    std::int32_t position = 0;
    std::int32_t size = 0;

    const char* streamableName() const override { return "TResourceItem"; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;
    static TStreamableBase* build() { return new TResourceItem; }
};

class TResourceCollection : public TStreamableBase {
public:
    // The stored count is 16 bits wide.
    static constexpr int kMaxEntries = 0x7FFF;

    int count() const { return static_cast<int>(items_.size()); }
    // The first entry whose key equals `key` exactly.
    bool searchKey(const char* key, int& index) const;
    TResourceItem* Get(int i) const;
    const char* keyAt(int i) const;
    // Takes ownership; false (and the item deleted) when the index is full.
    bool Add(std::unique_ptr<TResourceItem> item);

    const char* streamableName() const override { return "TResourceCollection"; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;
    static TStreamableBase* build() { return new TResourceCollection; }

private:
    std::vector<std::unique_ptr<TResourceItem>> items_;
};
