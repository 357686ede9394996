#pragma once
// MulDiv: a * b / c with a 64-bit product, rounded half away from zero; -1
// when c is 0 or the result does not fit in 32 bits.

#include <cstdint>

namespace platform::rtl {

std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c);

} // namespace platform::rtl

// The old platform's API name, unqualified as its callers spell it.
using platform::rtl::MulDiv;
