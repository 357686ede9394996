#pragma once
// The class library's view of resources: ids (TResId) and the resource data
// types that modules carry.

#include "platform/resid.h"
#include "platform/win/resource.h"

using platform::win::CursorResource;
using platform::win::DialogItem;
using platform::win::DialogTemplate;
using platform::win::IconResource;
using platform::win::ResourceSet;

// Resource id 32512 and up name system cursors; MAKEINTRESOURCE keeps the
// old spelling of a numbered id.
inline TResId MAKEINTRESOURCE(int id) {
    return TResId(id);
}
