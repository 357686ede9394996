// Fuzzes the text-description parser: every parameter kind in turn over the
// input text; positions must stay inside the text and always move on.
#include "screenlib/base/parser.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    text.resize(std::strlen(text.c_str())); // up to the first NUL
    const char* t = text.c_str();
    const int len = static_cast<int>(text.size());
    int pos = 0;
    for (int i = 0; pos < len && i < 4 * len + 8; ++i) {
        const int before = pos;
        int err = 0;
        switch (i % 9) {
        case 0:
            getParStr(t, pos, err);
            break;
        case 1:
            getParInt(t, pos, err);
            break;
        case 2:
            getParLong(t, pos, err);
            break;
        case 3:
            getParCoord(t, pos, err);
            break;
        case 4:
            getParStringList(t, pos, err, "GR");
            break;
        case 5:
            getWord(t, pos, true);
            break;
        case 6:
            getStrBefore(t, pos, '"');
            break;
        case 7:
            skipParam(t, pos);
            break;
        case 8:
            skipWhite(t, pos);
            break;
        }
        if (pos < before || pos > len)
            std::abort();
        if (err != 0 && err != 1)
            std::abort();
        if (pos == before)
            ++pos; // parameters that refuse do not move; take the next character
    }
    replaceExt(t, ".OF");
    isNumberWord(t);
    std::string copy = text;
    setPTuNull(copy.data());
    if (copy.find(' ') != std::string::npos)
        std::abort();
    return 0;
}
