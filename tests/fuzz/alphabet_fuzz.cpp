// The collation alphabet on arbitrary bytes: the input up to its first 0x01
// is the alphabet file, the rest three names (cut at 0x02). The ranks must be
// the first positions in the line read, and the order a strict total order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "screenlib/base/alphabet.h"

namespace {

// The comparisons are judged by sign alone, so compstring may return values of any size.
int sign(int v) {
    return (v > 0) - (v < 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = bytes.find('\x01');
    // Without a 0x01, cut is npos and the whole input is the alphabet; the names then stay empty.
    const std::string_view file = bytes.substr(0, cut);
    const TAlphabetical a = TAlphabetical::fromText(file);

    const std::string& line = a.alphabet();
    // The zero byte has to be searched for too, so the set is given with its length of 2; as a
    // plain C string it would end after the CR.
    if (line.find_first_of(std::string_view("\r\0", 2)) != std::string::npos ||
        file.substr(0, line.size()) != line || a.hasAlphabet() != !line.empty() || a.length() != line.size())
        __builtin_trap();
    for (int c = 0; c < 256; ++c) {
        const std::size_t at = line.find(static_cast<char>(c));
        // For the line "aba" the ranks are a = 0, b = 1 and -1 for all other bytes. Positions past
        // 0x7FFF are held at that value.
        const int want = at == std::string::npos ? -1 : static_cast<int>(at < 0x7FFF ? at : 0x7FFF);
        if (a.getSmeSymbol(static_cast<char>(c)) != want)
            __builtin_trap();
    }

    std::string names[3];
    if (cut != std::string_view::npos) {
        std::string_view rest = bytes.substr(cut + 1);
        for (std::string& name : names) {
            const std::size_t end = rest.find('\x02');
            name = std::string(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
    }
    for (const std::string& x : names) {
        if (a.compstring(x.c_str(), x.c_str()) != 0)
            __builtin_trap();
        for (const std::string& y : names) {
            const int xy = sign(a.compstring(x.c_str(), y.c_str()));
            // Swapping the names must flip the sign, and a tie is allowed just for names equal up
            // to their first zero byte.
            if (xy != -sign(a.compstring(y.c_str(), x.c_str())) ||
                (xy == 0 && std::string(x.c_str()) != y.c_str()))
                __builtin_trap();
            for (const std::string& z : names)
                if (xy < 0 && sign(a.compstring(y.c_str(), z.c_str())) < 0 &&
                    sign(a.compstring(x.c_str(), z.c_str())) >= 0)
                    __builtin_trap();
        }
    }
    // Null ranks as the empty string, and no name may sort before it.
    if (a.compstring(nullptr, "") != 0 || a.compstring(names[0].c_str(), nullptr) < 0)
        __builtin_trap();
    return 0;
}
