#pragma once
// The table entry of a stored window class with a text form: the class's
// import reads the parameters and the window is written with putObject.

#include "tools/korvbase/classtable.h"

#include <memory>

namespace korvbase {

template <class W> ImportFn windowImport(const char* what) {
    return [what](ImportContext& c) -> std::optional<ImportFailure> {
        int pos = 0;
        std::unique_ptr<W> w(W::import(c.st.name.c_str(), c.st.params.c_str(), pos, nullptr));
        if (!w)
            return ImportFailure{pos, std::string("expected ") + what};
        if (auto e = expectEnd(c.st, pos))
            return e;
        if (!c.base.putObject(w.get(), c.st.name.c_str()))
            return ImportFailure{0, "the window could not be written"};
        return std::nullopt;
    };
}

} // namespace korvbase
