#include "screenlib/base/storedclass.h"

#include "screenlib/base/parser.h"

std::optional<TTextFormFailure> textFormEnd(const std::string& params, int pos) {
    const char* text = params.c_str();
    if (pos < 0 || static_cast<std::size_t>(pos) > params.size())
        return std::nullopt;
    int p = pos;
    // A trailing ',' is harmless.
    while (skipWhite(text, p) == ',')
        ++p;
    if (text[p] != '\0')
        return TTextFormFailure{p, "unexpected text after the parameters: '" + params.substr(p, 20) + "'"};
    return std::nullopt;
}

bool registerStoredClasses(std::span<const TStoredClass> list) {
    bool all = true;
    for (const TStoredClass& c : list)
        // Taken already by this very class (a second call) is fine.
        all &= registerStreamable(c.name, c.build) || findStreamable(c.name) == c.build;
    return all;
}
