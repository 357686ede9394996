/*
 * Ties a set of resource data to an instance handle and looks up strings, cursors, icons,
 * accelerators and dialog templates through it. The constructor registers the set and the
 * destructor withdraws it, so a handle is good only in between. A named id is turned away before
 * the lookup and gives null.
 */
#include "platform/owl/module.h"

#include "platform/debug.h"

namespace {
// Resources here are numbered; a named id finds nothing.
bool numbered(const TResId& id) {
    return id.IsInt();
}
} // namespace

TModule::TModule(const char* name, const platform::win::ResourceSet* resources)
    : name_(name ? name : ""), resources_(resources),
      instance_(platform::win::registerModule(name_.c_str(), resources)) {}

TModule::~TModule() {
    platform::win::unregisterModule(instance_);
}

// Replaces instance_ as well, so a handle copied from GetInstance() earlier must be fetched again.
void TModule::SetResources(const platform::win::ResourceSet* resources) {
    platform::win::unregisterModule(instance_);
    resources_ = resources;
    instance_ = platform::win::registerModule(name_.c_str(), resources);
}

int TModule::LoadString(UINT id, char* buf, int size) const {
    return ::LoadString(instance_, id, buf, size);
}

// Reads the map itself, so no buffer limits the length; without a resource set the result is empty
// too.
std::string TModule::LoadString(UINT id) const {
    if (!resources_)
        return std::string();
    auto it = resources_->strings.find(id);
    return it == resources_->strings.end() ? std::string() : it->second;
}

HCURSOR TModule::LoadCursor(TResId id) const {
    if (!numbered(id))
        return nullptr;
    return ::LoadCursor(instance_, id.GetInt());
}

HICON TModule::LoadIcon(TResId id) const {
    return numbered(id) ? ::LoadIcon(instance_, id.GetInt()) : nullptr;
}

const AcceleratorTable* TModule::LoadAccelerators(TResId id) const {
    return numbered(id) ? ::LoadAccelerators(instance_, id.GetInt()) : nullptr;
}

const platform::win::DialogTemplate* TModule::FindDialog(TResId id) const {
    return numbered(id) ? platform::win::findDialog(instance_, id.GetInt()) : nullptr;
}
