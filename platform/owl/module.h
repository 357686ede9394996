#pragma once
// TModule: a program or library with its resources. Resources are C++ data
// (platform/win/resource.h) registered under the module's instance handle.

#include "platform/resid.h"
#include "platform/win/cursor.h"
#include "platform/win/resource.h"

#include <string>

class TModule {
public:
    // The resources are borrowed and must outlive the module (static data).
    explicit TModule(const char* name, const platform::win::ResourceSet* resources = nullptr);
    virtual ~TModule();
    TModule(const TModule&) = delete;
    TModule& operator=(const TModule&) = delete;

    HINSTANCE GetInstance() const { return instance_; }
    operator HINSTANCE() const { return instance_; }
    const char* GetName() const { return name_.c_str(); }
    void SetResources(const platform::win::ResourceSet* resources);
    const platform::win::ResourceSet* GetResources() const { return resources_; }

    // At most size - 1 bytes; 0 and "" when the string is missing.
    int LoadString(UINT id, char* buf, int size) const;
    std::string LoadString(UINT id) const;
    // A cursor resource; system ids (32512-32516, 32641-32645) come from the
    // system when the module has no resource of that id.
    HCURSOR LoadCursor(TResId id) const;
    HICON LoadIcon(TResId id) const;
    const AcceleratorTable* LoadAccelerators(TResId id) const;
    const platform::win::DialogTemplate* FindDialog(TResId id) const;

private:
    std::string name_;
    const platform::win::ResourceSet* resources_;
    HINSTANCE instance_;
};
