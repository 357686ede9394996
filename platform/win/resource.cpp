// Module registry and resource look-up.

#include "platform/win/resource.h"

#include <cstring>
#include <mutex>

namespace platform::win {

namespace {

// Maps instance handles to modules and finds their strings, dialogs, cursors, icons and
// accelerators by id. Each look-up goes from the handle through moduleResources to the module's
// set and then through lookUp into one map, giving null when either step fails. The results point
// into the borrowed set, so they last only as long as it does.
struct Module {
    std::string name;
    const ResourceSet* resources;
};

struct Registry {
    std::map<std::uintptr_t, Module> modules;
    std::uintptr_t next = 0x1000;
};

Registry& registry() {
    static Registry r;
    return r;
}

std::uintptr_t key(HINSTANCE h) {
    return reinterpret_cast<std::uintptr_t>(h);
}

} // namespace

HINSTANCE registerModule(const char* name, const ResourceSet* resources) {
    Registry& r = registry();
    // The handle is a running number, not an address. Numbers are not reused, so a handle kept
    // after unregisterModule finds nothing instead of another module.
    std::uintptr_t id = r.next++;
    r.modules[id] = Module{name ? name : "", resources};
    return reinterpret_cast<HINSTANCE>(id);
}

void unregisterModule(HINSTANCE instance) {
    registry().modules.erase(key(instance));
}

const ResourceSet* moduleResources(HINSTANCE instance) {
    auto& m = registry().modules;
    auto it = m.find(key(instance));
    return it == m.end() ? nullptr : it->second.resources;
}

// Returns a copy, which outlives the registration; an unknown handle gives the same empty string
// as a module registered without a name.
std::string moduleName(HINSTANCE instance) {
    auto& m = registry().modules;
    auto it = m.find(key(instance));
    return it == m.end() ? std::string() : it->second.name;
}

namespace {
template <typename T> const T* lookUp(const std::map<UINT, T>* table, UINT id) {
    if (!table)
        return nullptr;
    auto it = table->find(id);
    return it == table->end() ? nullptr : &it->second;
}
} // namespace

const DialogTemplate* findDialog(HINSTANCE instance, UINT id) {
    const ResourceSet* r = moduleResources(instance);
    return r ? lookUp(&r->dialogs, id) : nullptr;
}

const CursorResource* findCursor(HINSTANCE instance, UINT id) {
    const ResourceSet* r = moduleResources(instance);
    return r ? lookUp(&r->cursors, id) : nullptr;
}

const IconResource* findIcon(HINSTANCE instance, UINT id) {
    const ResourceSet* r = moduleResources(instance);
    return r ? lookUp(&r->icons, id) : nullptr;
}

RECT dialogUnitsToPixels(int x, int y, int cx, int cy, DialogBase base) {
    auto px = [&](int v) { return v * base.x / 4; };
    auto py = [&](int v) { return v * base.y / 8; };
    // Position and size are rounded down separately, so an item keeps its pixel size wherever it
    // stands. With base.x = 6, x = 1 and cx = 1 give 1 + 1 = 2, whereas converting the right edge
    // 2 directly would give 3.
    return RECT{px(x), py(y), px(x) + px(cx), py(y) + py(cy)};
}

} // namespace platform::win

using namespace platform::win;

int LoadString(HINSTANCE instance, UINT id, char* buf, int size) {
    if (!buf || size <= 0)
        return 0;
    buf[0] = '\0';
    const ResourceSet* r = moduleResources(instance);
    const std::string* s = r ? lookUp(&r->strings, id) : nullptr;
    if (!s)
        return 0;
    // One byte is kept for the NUL: "Cancel" with size 5 gives "Canc" and returns 4.
    const int n = std::min<int>(static_cast<int>(s->size()), size - 1);
    std::memcpy(buf, s->data(), static_cast<std::size_t>(n));
    buf[n] = '\0';
    return n;
}

const AcceleratorTable* LoadAccelerators(HINSTANCE instance, UINT id) {
    const ResourceSet* r = moduleResources(instance);
    return r ? lookUp(&r->accelerators, id) : nullptr;
}

HICON LoadIcon(HINSTANCE instance, UINT id) {
    // Icons are named by their module and id: handle = the icon's address.
    const IconResource* icon = findIcon(instance, id);
    // Null when the module or id is unknown. The cast drops const only to fit the handle type; the
    // icon still belongs to the resource set.
    return reinterpret_cast<HICON>(const_cast<IconResource*>(icon));
}
