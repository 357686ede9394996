#include "screenlib/base/resindex.h"

#include <cstring>

void TResourceItem::Read(ipstream& is, std::uint32_t) {
    position = static_cast<std::int32_t>(is.readWord32());
    size = static_cast<std::int32_t>(is.readWord32());
    TResId id;
    is >> id;
    // A number key cannot name a record: it is kept as an empty key.
    key = id.IsString() ? id.GetString() : "";
}

void TResourceItem::Write(opstream& os) const {
    os.writeWord32(static_cast<std::uint32_t>(position));
    os.writeWord32(static_cast<std::uint32_t>(size));
    os << TResId(key);
}

// A null key or a miss leaves index untouched, so the result has to be tested before index is
// used.
bool TResourceCollection::searchKey(const char* key, int& index) const {
    if (!key)
        return false;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->key == key) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

TResourceItem* TResourceCollection::Get(int i) const {
    return i >= 0 && i < count() ? items_[static_cast<std::size_t>(i)].get() : nullptr;
}

const char* TResourceCollection::keyAt(int i) const {
    const TResourceItem* item = Get(i);
    return item ? item->key.c_str() : nullptr;
}

bool TResourceCollection::Add(std::unique_ptr<TResourceItem> item) {
    if (!item || count() >= kMaxEntries)
        return false;
    items_.push_back(std::move(item));
    return true;
}

void TResourceCollection::Read(ipstream& is, std::uint32_t) {
    items_.clear();
    // Only the low 16 bits count, taken as signed: a stored 0x8000 becomes -32768 and is refused
    // below.
    const auto n = static_cast<std::int16_t>(is.readWord32() & 0xFFFF);
    // Each entry takes at least a tag byte: a larger count is a broken index.
    if (n < 0 || static_cast<std::uint64_t>(n) > is.remaining()) {
        is.setFailed();
        return;
    }
    items_.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n && is.good(); ++i) {
        bool isNew = false;
        TStreamableBase* p = is.readObjectPointer(&isNew);
        auto* item = dynamic_cast<TResourceItem*>(p);
        if (!isNew || !item) {
            // Entries are records of their own; a reference or another class
            // would share or mistake ownership.
            if (isNew)
                delete p;
            is.setFailed();
            return;
        }
        // Ownership passes to the collection here. Entries taken before a later failure stay in
        // it, so only the stream's state tells whether the index is whole.
        items_.emplace_back(item);
    }
}

void TResourceCollection::Write(opstream& os) const {
    os.writeWord32(static_cast<std::uint32_t>(items_.size()));
    for (const auto& item : items_)
        os.writeObjectPointer(item.get());
}
