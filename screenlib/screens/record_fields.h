#pragma once
// Field helpers shared by the stored window classes' readers and writers.

#include "platform/bids/objstrm.h"
#include "platform/bids/resid.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace record_fields {

// An owned copy of a text; none for null or empty.
inline std::unique_ptr<char[]> copyText(const char* s) {
    if (!s || !*s)
        return nullptr;
    const std::size_t n = std::strlen(s);
    auto c = std::make_unique<char[]>(n + 1);
    std::memcpy(c.get(), s, n + 1);
    return c;
}

// A 16-bit field stored as a 32-bit word: the low half, and sign extension.
inline std::int16_t low16(std::uint32_t v) {
    return static_cast<std::int16_t>(v & 0xFFFF);
}
inline std::uint32_t ext16(std::int32_t v) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(v)));
}

// A name field: a string id, empty and numbers giving none.
inline std::unique_ptr<char[]> readName(ipstream& is) {
    TResId id;
    is >> id;
    return copyText(id.GetString());
}

} // namespace record_fields
