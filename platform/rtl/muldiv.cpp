#include "platform/rtl/muldiv.h"

#include <cstdlib>
#include <limits>

namespace platform::rtl {

std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
    if (c == 0)
        return -1;
    std::int64_t p = static_cast<std::int64_t>(a) * b;
    std::int64_t num = p < 0 ? -p : p;
    std::int64_t den = c < 0 ? -static_cast<std::int64_t>(c) : c;
    // Half away from zero: add half the divisor to the magnitude.
    std::int64_t q = (num + den / 2) / den;
    if ((p < 0) != (c < 0))
        q = -q;
    if (q > std::numeric_limits<std::int32_t>::max() || q < std::numeric_limits<std::int32_t>::min())
        return -1;
    return static_cast<std::int32_t>(q);
}

} // namespace platform::rtl
