#pragma once
// Field helpers shared by the stored classes' readers and writers.
//
// Reading owned members through object pointers. A container of this library
// owns what it holds, so a member must come from a record of its own: a
// back-reference (which would share the object) or a record of another class
// fails the stream, and the member counts as missing. Also the plain fields
// the records of this library share: counted texts, names, 16-bit values.

#include "platform/bids/objstrm.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// A new T built from a record, or null (a null pointer, or a failure that has
// put the stream into the failed state).
template <class T> std::unique_ptr<T> readOwned(ipstream& is) {
    bool isNew = false;
    TStreamableBase* p = is.readObjectPointer(&isNew);
    if (!p)
        return nullptr;
    if (!isNew) {
        is.setFailed();
        return nullptr;
    }
    T* t = dynamic_cast<T*>(p);
    if (!t) {
        delete p;
        is.setFailed();
        return nullptr;
    }
    return std::unique_ptr<T>(t);
}

// A count of object pointers is refused when the bytes left cannot hold even
// their tag bytes.
inline bool countFits(ipstream& is, std::uint64_t count, std::uint64_t bytesEach = 1) {
    if (!is.good() || count * bytesEach > is.remaining()) {
        is.setFailed();
        return false;
    }
    return true;
}

// A u32 byte count and that many bytes of text, which ends at its first NUL
// as the drawing code sees it; empty when the bytes are not all there.
inline void readCountedText(ipstream& is, std::string& text) {
    text.clear();
    const std::uint32_t n = is.readWord32();
    if (!countFits(is, n))
        return;
    text.resize(n);
    if (!is.readBytes(text.data(), n)) {
        text.clear();
        return;
    }
    text.resize(std::strlen(text.c_str()));
}

inline void writeCountedText(opstream& os, const std::string& text) {
    os.writeWord32(static_cast<std::uint32_t>(text.size()));
    os.writeBytes(text.data(), text.size());
}

// A u32 count (a 16-bit count, sign-extended) and that many object pointers
// into an owning vector; null entries are skipped. On a failure the vector
// keeps what was read before it.
template <class T> void readOwnedItems(ipstream& is, std::vector<std::unique_ptr<T>>& items) {
    items.clear();
    const std::uint16_t n = static_cast<std::uint16_t>(is.readWord32());
    if (!countFits(is, n))
        return;
    for (std::uint16_t i = 0; i < n && is.good(); ++i)
        if (auto t = readOwned<T>(is))
            items.push_back(std::move(t));
}

template <class T> void writeOwnedItems(opstream& os, const std::vector<std::unique_ptr<T>>& items) {
    const auto n = static_cast<std::uint16_t>(items.size());
    os.writeWord32(static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(n))));
    for (std::uint16_t i = 0; i < n; ++i)
        os.writeObjectPointer(items[i].get());
}

// An owned text where none and the empty text are one: the pointer that
// interfaces taking "null for none" expect.
inline const char* textOrNull(const std::string& s) {
    return s.empty() ? nullptr : s.c_str();
}

// The owned copy of a text that may be null: empty for none.
inline std::string textOf(const char* s) {
    return s ? std::string(s) : std::string();
}

// A name-or-number field holding a text: a number, a null or an empty name
// all read as the empty text, which is written as the null name.
inline std::string readNameText(ipstream& is) {
    TResId id;
    is >> id;
    const char* s = id.GetString();
    return s ? std::string(s) : std::string();
}
inline void writeNameText(opstream& os, const std::string& s) {
    os << (s.empty() ? TResId() : TResId(s));
}

// A 16-bit value stored as a 32-bit word: sign-extended on writing, the low
// 16 bits kept on reading.
inline std::int16_t readShort32(ipstream& is) {
    return static_cast<std::int16_t>(is.readWord32());
}
inline void writeShort32(opstream& os, std::int16_t v) {
    os.writeWord32(static_cast<std::uint32_t>(static_cast<std::int32_t>(v)));
}
