/*
 * Stores a window under a key and builds it again from the record. Both ways use a local
 * TStreamableWindow as its parent: putWindow hangs the window there only while writing, and
 * getWindow detaches it before returning it. The placeholder comes first in the record and the
 * window pointer second, and both methods must keep that order.
 */
#include "screenlib/base/winfile.h"

#include <algorithm>

std::unique_ptr<TWindow> TResourceWindowFile::getWindow(const char* key) {
    ipstream* is = seekRecord(key);
    if (!is)
        return nullptr;
    TStreamableWindow top;
    if (!is->readObject(top))
        return nullptr;
    bool isNew = false;
    TStreamableBase* p = is->readObjectPointer(&isNew);
    auto* window = isNew ? dynamic_cast<TWindow*>(p) : nullptr;
    if (!window) {
        // Only an object made by this read may be deleted here.
        if (isNew)
            delete p;
        return nullptr;
    }
    std::unique_ptr<TWindow> owned(window);
    // The placeholder ends with this function and takes its children along, so the window must
    // leave it first.
    window->SetParent(nullptr);
    if (!is->good())
        return nullptr;
    return owned; // anything else left under the placeholder goes with it
}

bool TResourceWindowFile::putWindow(TWindow* window, const char* key) {
    auto* stored = dynamic_cast<TStreamableBase*>(window);
    if (!stored)
        return false;
    TStreamableWindow top;
    top.streamTop = true;
    TWindow* parent = window->Parent;
    // The siblings after the window, to put it back in its place afterwards.
    std::vector<TWindow*> after;
    if (parent) {
        const auto& s = parent->Children();
        after.assign(std::find(s.begin(), s.end(), window) + 1, s.end());
    }
    window->SetParent(&top);
    const bool ok = writeRecord(key, [&](opstream& os) {
        os.writeObject(top);
        os.writeObjectPointer(stored);
    });
    window->SetParent(parent);
    // SetParent puts a window last among its siblings. With A, B, C, D and B stored, the order is
    // now A, C, D, B; attaching C and then D again restores A, B, C, D.
    for (TWindow* s : after) {
        s->SetParent(nullptr);
        s->SetParent(parent);
    }
    return ok;
}
