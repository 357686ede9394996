#pragma once
// Byte strings for the expected layouts of stream and file tests.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace testbytes {

using Bytes = std::vector<std::uint8_t>;

// The characters of s, without its NUL.
inline Bytes str(const char* s) {
    return Bytes(s, s + std::strlen(s));
}

inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace testbytes
