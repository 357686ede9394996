#pragma once
// The window file of the object base: a keyed record file whose records are
// a stream-top placeholder "TWindow" written in place, then the stored
// window as an object pointer whose parent is that placeholder.

#include "platform/owl/winstream.h"
#include "screenlib/base/resfile.h"

#include <memory>

class TResourceWindowFile : public TResourceFile {
public:
    using TResourceFile::TResourceFile;
    // A new window without a parent (the caller owns it), or null when the key
    // is missing or the record cannot be read.
    std::unique_ptr<TWindow> getWindow(const char* key);
    // Writes the window, which must be a stored window class; its parent is
    // the same afterwards.
    bool putWindow(TWindow* window, const char* key);
};
